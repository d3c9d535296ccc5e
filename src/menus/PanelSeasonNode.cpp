/*
 * Shows one season with its logo, texts and trophy counts. Awake finds the elements, SetSeason
 * stores the season, and Refresh reads its data afresh each time. Awake does not refresh by
 * itself, so a season set before it has to be shown again afterwards.
 */
#include "menus/PanelSeasonNode.h"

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

// The place picks the icon: 1 for gold, 2 for silver, 3 for bronze. A count of 0 writes "0" and
// gives an alpha of 60/255, about 0.24; a count of 2 gives full alpha. Label and icon are handled
// separately, so either may be absent.
void Count(Text* label, Image* icon, int place, int32_t n) {
  if (label) label->text = std::to_string(n);
  if (!icon) return;
  icon->sprite = SeasonPictures::TrophyIcon(place);
  // A trophy not yet won shows faintly.
  icon->color = {1.0f, 1.0f, 1.0f, n >= 1 ? 1.0f : 60.0f / 255.0f};
}
}  // namespace

void PanelSeasonNode::Awake() {
  GameObject* o = gameObject();
  imageLogo = Named<Image>(o, "imageLogo");
  labelSeasonName = Named<Text>(o, "labelSeasonName");
  labelSeasonInfo = Named<Text>(o, "labelSeasonInfo");
  trophyGold = Named<Text>(o, "trophyGold");
  trophySilver = Named<Text>(o, "trophySilver");
  trophyBronze = Named<Text>(o, "trophyBronze");
  imageTrophyGold = Named<Image>(o, "imageTrophyGold");
  imageTrophySilver = Named<Image>(o, "imageTrophySilver");
  imageTrophyBronze = Named<Image>(o, "imageTrophyBronze");
}

void PanelSeasonNode::SetSeason(SeasonDefinition* season) {
  seasonDefinition = season;
  Refresh();
}

void PanelSeasonNode::Refresh() {
  // Clearing the season leaves the last content on the page.
  if (!seasonDefinition) return;
  if (imageLogo) {
    TexturePtr logo = SeasonPictures::SeasonLogo(seasonDefinition);
    imageLogo->gameObject()->SetActive(logo != nullptr);
    imageLogo->sprite = logo;
  }
  if (labelSeasonName) labelSeasonName->text = SeasonTexts::Upper(seasonDefinition->seasonName);
  if (labelSeasonInfo) labelSeasonInfo->text = SeasonTexts::Upper(seasonDefinition->info);
  // Without a season manager these stay 0, and the page shows three faint trophies.
  int32_t gold = 0, silver = 0, bronze = 0;
  if (SeasonManager* sm = SeasonManager::Instance())
    sm->getTrophiesCount(*seasonDefinition, gold, silver, bronze);
  Count(trophyGold, imageTrophyGold, 1, gold);
  Count(trophySilver, imageTrophySilver, 2, silver);
  Count(trophyBronze, imageTrophyBronze, 3, bronze);
}
