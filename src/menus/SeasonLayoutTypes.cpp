/*
 * Describes the competition menus and their entries to the layout registry. The two full menus go
 * through MenuType, the buttons and panel nodes through the plain UiLayoutType.
 */
#include "menus/SeasonLayoutTypes.h"

#include "menus/MenuButtonGameModeSeason.h"
#include "menus/MenuGameModeSeason.h"
#include "menus/MenuLayoutTypes.h"
#include "menus/MenuSeasonDone.h"
#include "menus/PanelKnockoutNode.h"
#include "menus/PanelRoundTableEntry.h"
#include "menus/PanelSeasonNode.h"
#include "menus/PanelSeasonTeamNode.h"
#include "menus/layout/UiLayoutRegistry.h"

void RegisterSeasonLayoutTypes(UiLayoutRegistry& registry) {
  // The settings menu is given by name, as a value the layout can change.
  registry.Register(MenuLayoutTypes::MenuType<MenuGameModeSeason>("MenuGameModeSeason")
                        .Field("menuGameSettingsName", &MenuGameModeSeason::menuGameSettingsName));
  registry.Register(MenuLayoutTypes::MenuType<MenuSeasonDone>("MenuSeasonDone"));
  // This and the panel types below expose no fields here, so a layout can only name them.
  registry.Register(UiLayoutType<MenuButtonGameModeSeason>("MenuButtonGameModeSeason"));
  registry.Register(UiLayoutType<PanelSeasonNode>("PanelSeasonNode"));
  registry.Register(UiLayoutType<PanelSeasonTeamNode>("PanelSeasonTeamNode"));
  registry.Register(UiLayoutType<PanelRoundTableEntry>("PanelRoundTableEntry"));
  registry.Register(UiLayoutType<PanelKnockoutNode>("PanelKnockoutNode"));
}
