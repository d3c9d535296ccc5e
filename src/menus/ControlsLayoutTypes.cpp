/*
 * Makes the controls page known to the layout registry under the name "MenuControls".
 */
#include "menus/ControlsLayoutTypes.h"

#include "menus/MenuControls.h"
#include "menus/MenuLayoutTypes.h"
#include "menus/layout/UiLayoutRegistry.h"

void RegisterControlsLayoutTypes(UiLayoutRegistry& registry) {
  registry.Register(MenuLayoutTypes::MenuType<MenuControls>("MenuControls"));
}
