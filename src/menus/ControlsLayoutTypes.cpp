#include "menus/ControlsLayoutTypes.h"

#include "menus/MenuControls.h"
#include "menus/layout/UiLayoutRegistry.h"

void RegisterControlsLayoutTypes(UiLayoutRegistry& registry) {
  registry.Register(UiLayoutType<MenuControls>("MenuControls")
                        .Field("openDelayTime", &MenuControls::openDelayTime)
                        .Field("dontShowNewsFeed", &MenuControls::dontShowNewsFeed)
                        .Field("location", &MenuControls::location)
                        .Object("initialSelectedElement", &MenuControls::initialSelectedElement));
}
