/*
 * Tells the layout registry which component types a document may name and which of their members
 * it may set. Each entry joins a type name to a chain of settings, each pairing a key with a
 * member pointer. Types made through MenuType start with the settings shared by menus, while the
 * others list only their own. The skill game, quick game, party, season and controls groups are
 * added at the end by their own functions, into the same registry.
 */
#include "menus/MenuLayoutTypes.h"

#include "menus/Background.h"
#include "menus/ControlsLayoutTypes.h"
#include "menus/Dialog.h"
#include "menus/DialogImageAndText.h"
#include "menus/Finger.h"
#include "menus/GameEngineFocusable.h"
#include "menus/GlitterManager.h"
#include "menus/MenuButtonGameModeQuickGame.h"
#include "menus/MenuButtonGameModeTutorial.h"
#include "menus/MenuComingSoon.h"
#include "menus/MenuDemo.h"
#include "menus/MenuGameMode.h"
#include "menus/MenuHeader.h"
#include "menus/MenuLoading.h"
#include "menus/MenuLogo.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MenuOptions.h"
#include "menus/PartyLayoutTypes.h"
#include "menus/QuickGameLayoutTypes.h"
#include "menus/QuitOnEscapeOrBack.h"
#include "menus/SeasonLayoutTypes.h"
#include "menus/SkillgameLayoutTypes.h"
#include "menus/Spinner.h"
#include "menus/SplashScreen.h"
#include "menus/layout/UiLayoutRegistry.h"
#include "menus/layout/UiLayoutTheme.h"
#include "platform/ui/Graphic.h"

namespace MenuLayoutTypes {
// The quoted strings are what documents are written against. A C++ member can be renamed along
// with its pointer here, but changing a string breaks the layouts that use it.
void Register(UiLayoutRegistry& registry) {
  using F = GameEngineFocusable;
  // This type supplies its own Create step because its colours start from the theme and not from
  // the class defaults.
  registry.Register(UiLayoutType<F>("GameEngineFocusable")
                        .Create([](GameObject& o) -> Component* {
                          // An object that already has this component gets the existing one back,
                          // with its colours untouched, so no second one is added.
                          if (F* f = o.GetComponent<F>()) return f;
                          // Documents take the theme's focus colours unless they name others.
                          F* f = o.AddComponent<F>();
                          // The colours are assigned once, at creation, so a later change of theme
                          // does not reach components that already exist.
                          f->colorNormal = UiLayoutTheme::Current().focusNormal;
                          f->colorFocus = UiLayoutTheme::Current().focusHighlight;
                          return f;
                        })
                        .Field("highlightText", &F::highlightText)
                        .RefList<Text>("highlightTextObjects", &F::highlightTextObjects)
                        .Field("highlightImage", &F::highlightImage)
                        .RefList<Image>("highlightImageObjects", &F::highlightImageObjects)
                        .Field("activateFocusObject", &F::activateFocusObject)
                        .ObjectList("activableObjects", &F::activableObjects)
                        .Field("colorNormal", &F::colorNormal)
                        .Field("colorFocus", &F::colorFocus)
                        .Field("flashFocusText", &F::flashFocusText)
                        .Field("flashFocusImage", &F::flashFocusImage)
                        .Field("flashFocusObject", &F::flashFocusObject)
                        .Field("flashMin", &F::flashMin)
                        .Field("flashSpeed", &F::flashSpeed)
                        .Field("flashMultiplier", &F::flashMultiplier));
  // Registering the plain class lets a document make a menu that needs no class of its own, with
  // just the shared settings.
  registry.Register(MenuLayoutTypes::MenuType<Menu>("Menu"));
  // Settings chained after MenuType add to the shared ones. A Dialog therefore takes
  // openDelayTime, dontShowNewsFeed, location and initialSelectedElement as well as
  // dontCloseOnButtonClick.
  registry.Register(MenuLayoutTypes::MenuType<Dialog>("Dialog").Field(
      "dontCloseOnButtonClick", &Dialog::dontCloseOnButtonClick));
  registry.Register(
      MenuLayoutTypes::MenuType<DialogImageAndText>("DialogImageAndText")
          .Field("closeOnLeftButtonClicked", &DialogImageAndText::closeOnLeftButtonClicked)
          .Field("closeOnRightButtonClicked", &DialogImageAndText::closeOnRightButtonClicked));
  registry.Register(MenuLayoutTypes::MenuType<MenuDemo>("MenuDemo"));
  registry.Register(MenuLayoutTypes::MenuType<MenuLoading>("MenuLoading"));
  registry.Register(MenuLayoutTypes::MenuType<MenuMain>("MenuMain")
                        .Field("dialogTemplate", &MenuMain::dialogTemplate));
  registry.Register(MenuLayoutTypes::MenuType<MenuGameMode>("MenuGameMode"));
  registry.Register(MenuLayoutTypes::MenuType<MenuComingSoon>("MenuComingSoon"));
  registry.Register(
      MenuLayoutTypes::MenuType<MenuOptions>("MenuOptions")
          .Field("colorInactiveSettingsButton", &MenuOptions::colorInactiveSettingsButton)
          .Field("colorActiveSettingsButton", &MenuOptions::colorActiveSettingsButton));
  // From here the entries use UiLayoutType directly, because MenuType needs members such as
  // openDelayTime in the class and would put menu settings on parts that are not menus.
  registry.Register(UiLayoutType<Background>("Background"));
  registry.Register(UiLayoutType<MenuLogo>("MenuLogo"));
  registry.Register(UiLayoutType<QuitOnEscapeOrBack>("QuitOnEscapeOrBack"));
  registry.Register(
      UiLayoutType<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond));
  // The entry lists no settings, so menuOptions and LoadingScreen of the header are not filled
  // through it and have to be set elsewhere.
  registry.Register(UiLayoutType<MenuHeader>("MenuHeader"));
  registry.Register(UiLayoutType<MenuButtonGameModeQuickGame>("MenuButtonGameModeQuickGame"));
  registry.Register(UiLayoutType<MenuButtonGameModeTutorial>("MenuButtonGameModeTutorial"));
  registry.Register(
      UiLayoutType<SplashScreen>("SplashScreen").Field("sceneName", &SplashScreen::sceneName));
  registry.Register(UiLayoutType<GlitterManager>("GlitterManager")
                        .Object("glitterTemplate", &GlitterManager::glitterTemplate)
                        .Field("glitterChance", &GlitterManager::glitterChance)
                        .Field("activationDelta", &GlitterManager::activationDelta));
  registry.Register(UiLayoutType<Finger>("Finger"));
  // The keys intialMenu and initalMenuOpenDelayTime have to be spelled in documents exactly as
  // here. The first refers to a menu component, whereas canvasLoading refers to a whole object;
  // CreateMenuScene sets canvasLoading in code.
  registry.Register(UiLayoutType<MenuManager>("MenuManager")
                        .Ref<GameEngineMenu>("intialMenu", &MenuManager::intialMenu)
                        .Field("initalMenuOpenDelayTime", &MenuManager::initalMenuOpenDelayTime)
                        .Object("canvasLoading", &MenuManager::canvasLoading));
  RegisterSkillgameLayoutTypes(registry);
  RegisterQuickGameLayoutTypes(registry);
  RegisterPartyLayoutTypes(registry);
  RegisterSeasonLayoutTypes(registry);
  RegisterControlsLayoutTypes(registry);
}
}  // namespace MenuLayoutTypes
