/*
 * Adds one component type, with no settable fields, to the registry it is given.
 */
#include "menus/SkillgameLayoutTypes.h"

#include "menus/MenuButtonGameModeSkillgame.h"
#include "menus/layout/UiLayoutRegistry.h"

void RegisterSkillgameLayoutTypes(UiLayoutRegistry& registry) {
  registry.Register(UiLayoutType<MenuButtonGameModeSkillgame>("MenuButtonGameModeSkillgame"));
}
