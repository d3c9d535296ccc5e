/*
 * Describes the quick-game menus and their parts to the layout registry. Each entry pairs a type
 * name with the members a layout may set. The names are plain strings that layout documents rely
 * on, so renaming a class does not rename its entry, and changing a string breaks documents that
 * use it.
 */
#include "menus/QuickGameLayoutTypes.h"

#include "menus/KitChooser.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuGameSettings.h"
#include "menus/MenuLayoutTypes.h"
#include "menus/MenuSelectSide.h"
#include "menus/PanelSeasonSmallPreviewNode.h"
#include "menus/PanelTeamNode.h"
#include "menus/PanelTeamSelectJoystick.h"
#include "menus/PlayerControllerSelect.h"
#include "menus/TeamNode.h"
#include "menus/layout/UiLayoutRegistry.h"
#include "platform/ui/Graphic.h"

void RegisterQuickGameLayoutTypes(UiLayoutRegistry& registry) {
  using Q = MenuGameModeQuickGame;
  // The two templates are bound with Object, unlike the plain values elsewhere that use Field.
  registry.Register(MenuLayoutTypes::MenuType<Q>("MenuGameModeQuickGame")
                        .Object("seasonNodeTemplate", &Q::seasonNodeTemplate)
                        .Object("teamNodeTemplate", &Q::teamNodeTemplate));
  using S = MenuGameSettings;
  registry.Register(MenuLayoutTypes::MenuType<S>("MenuGameSettings")
                        .Field("colorInactiveSettingsButton", &S::colorInactiveSettingsButton)
                        .Field("colorActiveSettingsButton", &S::colorActiveSettingsButton));
  // No fields are added here beyond what MenuType itself provides.
  registry.Register(MenuLayoutTypes::MenuType<MenuSelectSide>("MenuSelectSide"));
  // This type and the next two are registered by name alone, so they expose no settings of their
  // own here.
  registry.Register(UiLayoutType<PanelSeasonSmallPreviewNode>("PanelSeasonSmallPreviewNode"));
  registry.Register(UiLayoutType<PanelTeamNode>("PanelTeamNode"));
  registry.Register(UiLayoutType<TeamNode>("TeamNode"));
  using J = PanelTeamSelectJoystick;
  registry.Register(UiLayoutType<J>("PanelTeamSelectJoystick")
                        .Field("left", &J::left)
                        .Ref<Graphic>("targetGraphic", &J::targetGraphic));
  using P = PlayerControllerSelect;
  // Only the set-up is exposed; team, didConfirm and the delays are running state. Markers left
  // out of the layout are looked up by name in Awake. Slots need different playerIndex values,
  // since the default 0 would make them read the same player's input.
  registry.Register(UiLayoutType<P>("PlayerControllerSelect")
                        .Field("playerIndex", &P::playerIndex)
                        .Ref<Image>("markerLeft", &P::markerLeft)
                        .Ref<Image>("markerCentre", &P::markerCentre)
                        .Ref<Image>("markerRight", &P::markerRight));
  using K = KitChooser;
  // The dots are a list of images, so their number is up to the layout.
  registry.Register(UiLayoutType<K>("KitChooser")
                        .Field("fastSwipeThreshold", &K::fastSwipeThreshold)
                        .RefList<Image>("dots", &K::dots)
                        .Field("colorDot", &K::colorDot)
                        .Field("colorDotActive", &K::colorDotActive));
}
