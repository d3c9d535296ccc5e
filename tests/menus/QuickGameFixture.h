// The quick-game set-up as the game builds it: the shipped layouts and
// content, a stand-in game-mode menu to go back to, scripted input.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "competitions/SeasonManager.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "menus/KitPreview.h"
#include "menus/Menu.h"
#include "menus/MenuGameModeQuickGame.h"
#include "menus/MenuGameSettings.h"
#include "menus/MenuLayouts.h"
#include "menus/MenuManager.h"
#include "menus/MenuPictures.h"
#include "menus/MenuSelectSide.h"
#include "menus/PanelSeasonSmallPreviewNode.h"
#include "menus/PanelTeamNode.h"
#include "menus/PanelTeamSelectJoystick.h"
#include "menus/TeamNode.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/input/InputBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SnappingPager.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"
#include "storage/GameEngineStorage.h"

// Drives the quick-game menus through a running app, so tests act by key taps, pad presses and
// stepped frames. SetUp clears the shared services and then calls Launch, which starts the app,
// builds the menus under one scene root and links them to each other. The helpers work on the
// pointers Launch fills in, so it must have succeeded before they are used. A test may call Launch
// again, and pointers it took from the earlier menus must then be dropped.
class QuickGameFixture : public GameTestFixture {
 protected:
  QuickGameFixture() : GameTestFixture("bq_quickgame") {}

  void SetUp() override {
    GameTestFixture::SetUp();
    Launch();
  }
  // These are statics that outlive a test, so a menu or renderer left by one test would otherwise
  // still be reachable in the next.
  void ResetServices() override {
    GameTestFixture::ResetServices();
    GameEngineInput::ResetForTests();
    GameEngineAudio::ResetForTests();
    PlayerProfile::ResetForTests();
    SeasonManager::ResetForTests();
    GameEngineKeyHandler::menuState = nullptr;
    GameEngineMenu::showNewsFeed = nullptr;
    GameEngineMenu::newsFeedShowing = nullptr;
    KitPreview::Install(nullptr);
    MenuPictures::Clear();
  }
  // A fresh start on the same store: the menus built again.
  void Launch() {
    // The unique_ptr handed to StartApp takes ownership. This raw pointer is kept only to script
    // keys and pads, so it must not be deleted here.
    input = new ScriptedInput();
    Screen::Set(1280, 720, 96, false);
    StartApp(Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
    Screen::Set(1280, 720, 96, false);
    pp = PlayerProfile::Instance();
    // A failed ASSERT returns from Launch only. A test body that called Launch itself carries on
    // with whatever pointers were there before.
    ASSERT_TRUE(pp->contentLoaded());
    manager = MenuLayouts::CreateMenuScene();
    GameObject* root = manager->gameObject();
    GameObject* modesObj = GameObject::Create("MenuGameMode", root);
    modesObj->AddComponent<RectTransform>();
    modes = modesObj->AddComponent<Menu>();
    // The cast gives null if the layout's menu has another type; the assertion below catches that
    // before the links are made.
    quick =
        dynamic_cast<MenuGameModeQuickGame*>(MenuLayouts::BuildMenu("MenuGameModeQuickGame", root));
    settings = dynamic_cast<MenuGameSettings*>(MenuLayouts::BuildMenu("MenuGameSettings", root));
    sides = dynamic_cast<MenuSelectSide*>(MenuLayouts::BuildMenu("MenuSelectSide", root));
    ASSERT_TRUE(quick && settings && sides);
    quick->menuGameModeSelect = modes;
    quick->menuGameSettings = settings;
    quick->LoadingScreen = manager->canvasLoading;
    settings->menuSelectSide = sides;
    app->Step();
  }
  // Returns the first match in profile order, or null if the content has none.
  GameModeDefinition* Mode(bool party) {
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->gameMode == GameMode::QuickGame && g->partyMode == party) return g;
    return nullptr;
  }
  // Opens the team selection for the quick game (or party mode) and lets it settle.
  void OpenTeamSelection(bool party = false) {
    pp->selectedGameModeDefinition = Mode(party);
    ASSERT_NE(pp->selectedGameModeDefinition, nullptr);
    manager->ShowMenu(quick, true, -1);
    Settle();
  }
  // At 60 frames a second this is 1.5 s. It is a fixed wait, not a check that movement has ended.
  void Settle() { app->StepFrames(90); }
  // Being open is not enough: input counts only once the canvas group is interactable. The group
  // is tested for null first, and the wait gives up after 120 frames.
  bool Opened(GameEngineMenu* m) {
    return app->StepUntil(
        [&] { return m->IsOpen() && m->_canvasGroup && m->_canvasGroup->interactable; }, 120);
  }
  // The eligible competitions in the order the lists show them.
  std::vector<SeasonDefinition*> Eligible() {
    std::vector<SeasonDefinition*> out;
    for (SeasonDefinition* s : pp->seasonDefinitions)
      if (s->isQuickGameEligible) out.push_back(s);
    // A stable sort keeps competitions with equal names in profile order, so the result is
    // repeatable.
    std::stable_sort(out.begin(), out.end(),
                     [](const SeasonDefinition* a, const SeasonDefinition* b) {
                       return SeasonManager::NameLess(a->seasonName, b->seasonName);
                     });
    auto first = std::find_if(out.begin(), out.end(), [](const SeasonDefinition* s) {
      return s->assetName == MenuGameModeQuickGame::kSeasonFirst;
    });
    // Moves one entry to the front and keeps the order of the others: A, B, F, C becomes F, A, B,
    // C.
    if (first != out.end()) std::rotate(out.begin(), first, first + 1);
    return out;
  }
  std::vector<TeamDefinition*> TeamsOf(SeasonDefinition* s) {
    // Sorts a copy, so the competition's own list keeps its order.
    std::vector<TeamDefinition*> t = s->teams;
    std::stable_sort(t.begin(), t.end(), [](const TeamDefinition* a, const TeamDefinition* b) {
      return SeasonManager::NameLess(a->nameTeam, b->nameTeam);
    });
    return t;
  }
  // One frame down and one frame up, so a second tap of the same key is a new press. Each tap
  // therefore advances the app by two frames.
  void Tap(Key k) {
    input->state.setKey(k, true);
    app->Step();
    input->state.setKey(k, false);
    app->Step();
  }
  void TapPad(int pad, PadButton b) {
    input->SetButton(pad, b, true);
    app->Step();
    input->SetButton(pad, b, false);
    app->Step();
  }
  bool NextEnabled() const { return quick->buttonNext && quick->buttonNext->interactable; }

  ScriptedInput* input = nullptr;
  PlayerProfile* pp = nullptr;
  MenuManager* manager = nullptr;
  Menu* modes = nullptr;
  MenuGameModeQuickGame* quick = nullptr;
  MenuGameSettings* settings = nullptr;
  MenuSelectSide* sides = nullptr;
};
