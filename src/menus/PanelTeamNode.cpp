/*
 * Fills one team entry and paints its logo only on request. Awake finds the elements, loads
 * missing medals and applies a team already held, as a copied entry has. setTeamDefinition writes
 * the texts and then looks up trophies through season or gameMode, so these must be set first. The
 * logo flag is kept apart from the team, so ShowLogo may be called before or after a team is set.
 */
#include "menus/PanelTeamNode.h"

#include <string>

#include "competitions/SeasonManager.h"
#include "menus/MenuPictures.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {
template <class T>
T* Below(const GameObject& root, const char* name) {
  GameObject* o = root.FindDescendant(name);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void PanelTeamNode::Awake() {
  // A copy holds the template's pointers: find its own elements again.
  const GameObject& o = *gameObject();
  imageLogo = Below<Image>(o, "imageLogo");
  labelTeamName = Below<Text>(o, "labelTeamName");
  labelTeamValueOff = Below<Text>(o, "labelTeamValueOff");
  labelTeamValueDef = Below<Text>(o, "labelTeamValueDef");
  labelTeamValueGoal = Below<Text>(o, "labelTeamValueGoal");
  imageTrophy1 = Below<Image>(o, "imageTrophy1");
  imageTrophy2 = Below<Image>(o, "imageTrophy2");
  imageTrophy3 = Below<Image>(o, "imageTrophy3");
  // Sprites already set are kept. The medal numbers match the trophy values in ShowTrophy: 3 is
  // gold, 2 silver and 1 bronze.
  if (!spriteGold) spriteGold = MenuPictures::Medal(3);
  if (!spriteSilver) spriteSilver = MenuPictures::Medal(2);
  if (!spriteBronze) spriteBronze = MenuPictures::Medal(1);
  if (team_) setTeamDefinition(team_);
}

void PanelTeamNode::setTeamDefinition(TeamDefinition* team) {
  team_ = team;
  if (!team) return;
  // Passing the current flag back in swaps a visible logo for the new team's, while an entry not
  // yet shown stays unpainted.
  ShowLogo(logoShown_);
  if (labelTeamName) labelTeamName->text = team->nameTeam;
  if (labelTeamValueDef) labelTeamValueDef->text = std::to_string(team->defense);
  if (labelTeamValueOff) labelTeamValueOff->text = std::to_string(team->offense);
  if (labelTeamValueGoal) labelTeamValueGoal->text = std::to_string(team->goal);
  SeasonManager* sm = SeasonManager::Instance();
  // With nothing to look the trophies up in, the three images are left untouched.
  if (!sm || (!season && !gameMode)) return;
  using T = SeasonManager::Trophy;
  T t1 = T::None, t2 = T::None, t3 = T::None;
  // A season takes precedence when both it and a game mode are set.
  if (season)
    sm->getTrophies(*season, *team, t1, t2, t3);
  else
    sm->getTrophies(*gameMode, *team, t1, t2, t3);
  ShowTrophy(imageTrophy1, static_cast<int>(t1));
  ShowTrophy(imageTrophy2, static_cast<int>(t2));
  ShowTrophy(imageTrophy3, static_cast<int>(t3));
}

void PanelTeamNode::ShowTrophy(Image* image, int trophy) const {
  if (!image) return;
  // Nothing won leaves the image as the layout made it.
  if (trophy == 1) image->sprite = spriteBronze;
  if (trophy == 2) image->sprite = spriteSilver;
  if (trophy == 3) image->sprite = spriteGold;
  // A won medal is drawn in its own colours, without the layout's tint. Value 2, for example, gets
  // the silver sprite and opaque white.
  if (trophy >= 1 && trophy <= 3) image->color = glm::vec4(1.0f);
}

void PanelTeamNode::ShowLogo(bool show) {
  logoShown_ = show;
  if (!imageLogo) return;
  TexturePtr logo = show && team_ ? MenuPictures::TeamLogo(*team_) : nullptr;
  imageLogo->sprite = logo;
  // An alpha of 0 keeps an image without a sprite from showing, while its object stays active.
  imageLogo->color.a = logo ? 1.0f : 0.0f;
}

// Switches only the objects, so the sprites are kept and the same medals return when shown again.
void PanelTeamNode::HideTrophies(bool hide) {
  for (Image* i : {imageTrophy1, imageTrophy2, imageTrophy3})
    if (i) i->gameObject()->SetActive(!hide);
}
