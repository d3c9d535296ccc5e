/*
 * Fills a page with a team's logo, name, strength values and trophies. Awake must have found the
 * elements before Set is called, as Set skips those it lacks and Awake does not fill them later.
 * The season is used only for the trophy lookup and is not stored, so newly won trophies appear
 * only after another Set.
 */
#include "menus/PanelSeasonTeamNode.h"

#include "competitions/SeasonManager.h"
#include "menus/SeasonPictures.h"
#include "menus/SeasonTexts.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {
template <class T>
T* Named(GameObject* root, const char* name) {
  GameObject* o = root->FindDescendant(name);
  return o ? o->GetComponent<T>() : nullptr;
}

// The trophy value runs against the place: 3 gives 4 - 3 = 1, and 1 gives 4 - 1 = 3. For None the
// image's object is switched off, so its sprite does not matter.
void ShowTrophy(Image* image, SeasonManager::Trophy t) {
  if (!image) return;
  image->gameObject()->SetActive(t != SeasonManager::Trophy::None);
  // Gold 3 is place 1, silver place 2, bronze place 3.
  image->sprite = SeasonPictures::TrophyIcon(4 - static_cast<int>(t));
  image->color = glm::vec4{1.0f};
}
}  // namespace

void PanelSeasonTeamNode::Awake() {
  GameObject* o = gameObject();
  imageLogo = Named<Image>(o, "imageLogo");
  labelTeamName = Named<Text>(o, "labelTeamName");
  labelTeamValues = Named<Text>(o, "labelTeamValues");
  imageTrophy1 = Named<Image>(o, "imageTrophy1");
  imageTrophy2 = Named<Image>(o, "imageTrophy2");
  imageTrophy3 = Named<Image>(o, "imageTrophy3");
}

void PanelSeasonTeamNode::Set(const SeasonDefinition& season, TeamDefinition* team) {
  teamDefinition = team;
  // A null team is remembered, but the page keeps its earlier content.
  if (!team) return;
  if (imageLogo) imageLogo->sprite = SeasonPictures::TeamLogo(team);
  if (labelTeamName) labelTeamName->text = SeasonTexts::Upper(team->nameTeam);
  if (labelTeamValues)
    labelTeamValues->text = "OFF " + std::to_string(team->offense) + "   DEF " +
                            std::to_string(team->defense) + "   GK " + std::to_string(team->goal);
  SeasonManager::Trophy t1{}, t2{}, t3{};
  if (SeasonManager* sm = SeasonManager::Instance()) sm->getTrophies(season, *team, t1, t2, t3);
  ShowTrophy(imageTrophy1, t1);
  ShowTrophy(imageTrophy2, t2);
  ShowTrophy(imageTrophy3, t3);
}
