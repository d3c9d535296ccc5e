#include "menus/SeasonLayoutTypes.h"

#include "menus/MenuButtonGameModeSeason.h"
#include "menus/MenuGameModeSeason.h"
#include "menus/MenuSeasonDone.h"
#include "menus/PanelKnockoutNode.h"
#include "menus/PanelRoundTableEntry.h"
#include "menus/PanelSeasonNode.h"
#include "menus/PanelSeasonTeamNode.h"
#include "menus/layout/UiLayoutRegistry.h"

namespace {
template <class T>
UiLayoutType<T> SeasonMenuType(const char* name) {
  UiLayoutType<T> t(name);
  t.Field("openDelayTime", &T::openDelayTime)
      .Field("dontShowNewsFeed", &T::dontShowNewsFeed)
      .Field("location", &T::location)
      .Object("initialSelectedElement", &T::initialSelectedElement);
  return t;
}
}  // namespace

void RegisterSeasonLayoutTypes(UiLayoutRegistry& registry) {
  registry.Register(SeasonMenuType<MenuGameModeSeason>("MenuGameModeSeason")
                        .Field("menuGameSettingsName", &MenuGameModeSeason::menuGameSettingsName));
  registry.Register(SeasonMenuType<MenuSeasonDone>("MenuSeasonDone"));
  registry.Register(UiLayoutType<MenuButtonGameModeSeason>("MenuButtonGameModeSeason"));
  registry.Register(UiLayoutType<PanelSeasonNode>("PanelSeasonNode"));
  registry.Register(UiLayoutType<PanelSeasonTeamNode>("PanelSeasonTeamNode"));
  registry.Register(UiLayoutType<PanelRoundTableEntry>("PanelRoundTableEntry"));
  registry.Register(UiLayoutType<PanelKnockoutNode>("PanelKnockoutNode"));
}
