// The application from its splash to the menus, a match and back, as a
// player meets it: real layouts and content, scripted input, short waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AppRunFixture.h"
#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineDevice.h"
#include "hud/MenuSkillgame.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "menus/Dialog.h"
#include "menus/GameEngineMenu.h"
#include "menus/LinkOpener.h"
#include "menus/MenuGameMode.h"
#include "menus/MenuLoading.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MenuOptions.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputBackend.h"
#include "platform/input/sdl/InputScript.h"
#include "platform/io/Paths.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"
#include "scenes/AppScenes.h"
#include "scenes/GameServices.h"
#include "services/GameEngineAudio.h"
#include "services/GameEnginePatch.h"
#include "services/GameEngineQuality.h"
#include "services/GameSounds.h"
#include "skillgame/Skillgame.h"
#include "storage/GameEngineStorage.h"

namespace {
// Starts the application at a chosen scene and finds and presses things in its running world. The
// helpers go through app, so Launch has to come first; a test may call Launch again to start over.
class AppShellTest : public AppRunFixture {
 protected:
  AppShellTest() : AppRunFixture("bq_shell") {}

  // The opener is set on the class and is not part of the application, so a recording one would
  // stay in place for the tests that follow.
  void TearDown() override {
    AppRunFixture::TearDown();
    LinkOpener::SetOpenerForTests(nullptr);
  }

  // A fresh run from the splash (or straight into `scene`) of version `version`, with
  // the sound setting and patch downloads (there is no download address).
  void Launch(const char* scene = AppScenes::kSplash, const std::string& version = "1.9") {
    auto build = TestBuild();
    build.gameVersion = version;
    build.IsAudioSettingSupported = true;
    build.IsPatchDownloadSupported = true;
    // Takes the delay a default GameConfiguration has instead of the one TestBuild set; the quick
    // game test times the loading overlay by it.
    build.gameConfiguration.teamSelectionOverlayDelay =
        GameConfiguration().teamSelectionOverlayDelay;
    AppRunFixture::Launch(scene, build);
  }
  // Also used for menus that are not open, such as MenuOptions after the restart; gives null when
  // there is none, so tests check the result where it may be missing.
  template <class T>
  T* Find() {
    return app->world().FindObjectOfType<T>(true);
  }
  MenuManager* manager() { return MenuManager::Get(); }
  // Submits the button directly, so neither its place on the screen nor anything covering it
  // matters, then runs one frame. A failed ASSERT leaves just this helper, and the calling test
  // goes on.
  void Click(const char* buttonName) {
    GameObject* o = GameObject::Find(buttonName);
    ASSERT_NE(o, nullptr) << buttonName;
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << buttonName;
    b->OnSubmit();
    app->Step();
  }
  // Null both when nothing is open and when the current menu is not a Dialog, so tests use it to
  // ask whether a dialog is showing.
  Dialog* TopDialog() { return dynamic_cast<Dialog*>(current()); }
};

TEST_F(AppShellTest, SplashThenLoadingThenTheModeMenu) {
  Launch();
  ASSERT_TRUE(InScene(AppScenes::kSplash));
  Seconds(0.9f);
  EXPECT_TRUE(InScene(AppScenes::kSplash));  // the wait is the build's 1 s
  // Together with the 0.9 s above this puts the change of scene between 0.9 s and about 1.4 s.
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kLoading); }, 0.5f));
  // The patch has no address: the loading menu goes on at once.
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kMenu); }, 2.0f));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  EXPECT_EQ(GameEngine::Instance()->location, "MenuGameMode");
}

TEST_F(AppShellTest, EscapeQuitsOnTheSplashAndLoadingButAsksInTheMenus) {
  for (const char* scene : {AppScenes::kSplash, AppScenes::kLoading}) {
    SCOPED_TRACE(scene);
    // Each scene needs its own start, since the Escape before it has already asked the application
    // to quit.
    Launch(scene);
    Tap(Key::Escape);
    EXPECT_TRUE(app->quitRequested());
  }
  Launch(AppScenes::kSplash);
  const int pad = input->ConnectController();
  app->Step();
  // On the splash the controller's Back does the same as Escape. The frame run after connecting
  // keeps the press apart from the connection.
  input->SetButton(pad, PadButton::Back, true);
  app->Step();
  EXPECT_TRUE(app->quitRequested());
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  // The first Escape only steps back from the modes to the main menu; the second one, pressed
  // there, brings up the dialog instead of quitting.
  Tap(Key::Escape);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuMain"); }, 2.0f));
  Tap(Key::Escape);
  EXPECT_FALSE(app->quitRequested());
  EXPECT_NE(TopDialog(), nullptr);
}

TEST_F(AppShellTest, APatchThatNeverFinishesStillReachesTheMenusAfterFiveSeconds) {
  Launch(AppScenes::kLoading);
  auto* loading = Find<MenuLoading>();
  ASSERT_NE(loading, nullptr);
  // Stuck downloading for ever.
  auto stuck = [&] {
    // Set again before every frame, so the download looks unfinished whatever the patch service
    // does with the flag in between.
    if (auto* p = GameEnginePatch::Instance()) p->isDownloading = true;
  };
  int frames = 0;
  // The limit of 600 frames, 10 s at 60 a second, turns a loading screen that never ends into a
  // failed test instead of an endless loop.
  while (InScene(AppScenes::kLoading) && frames < 600) {
    stuck();
    app->Step();
    ++frames;
  }
  EXPECT_TRUE(InScene(AppScenes::kMenu));
  // More than 5 s in DownloadPatch, entered on the first frames.
  EXPECT_GT(frames, 5 * 60);
  // With the check above, the change must come after 301 to 309 frames: the five seconds plus a
  // few frames for the scene to start and to switch.
  EXPECT_LT(frames, 5 * 60 + 10);
}

TEST_F(AppShellTest, TheQuitDialogAsksAndEitherButtonClosesIt) {
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  Tap(Key::Escape);  // back from the modes to the main menu
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuMain"); }, 2.0f));
  auto* main = Find<MenuMain>();

  Tap(Key::Escape);  // asks, does not quit
  // Waits for IsOpen as well, because a dialog can be the current menu before it has finished
  // opening.
  ASSERT_TRUE(Until([&] { return TopDialog() && TopDialog()->IsOpen(); }, 2.0f));
  Dialog* d = TopDialog();
  EXPECT_EQ(d->labelTitle->text, "Exit Brasquell?");
  EXPECT_EQ(d->labelText->text, "Are you sure you want to close Brasquell?");
  EXPECT_EQ(d->labelButtonLeft->text, "QUIT");
  EXPECT_EQ(d->labelButtonRight->text, "ABORT");
  EXPECT_TRUE(main->quitDialogOpen);
  Tap(Key::Escape);  // a second Escape opens no second dialog
  EXPECT_EQ(app->world().FindObjectsOfType<Dialog>(false).size(), 1u);

  d->OnRightButtonClicked();  // ABORT
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuMain"); }, 2.0f));
  // The flag has to fall when the dialog is refused: the same menu is asked again below and must
  // show a second dialog.
  EXPECT_FALSE(main->quitDialogOpen);
  EXPECT_FALSE(app->quitRequested());

  // Asks through the menu's own method this time, so the dialog is reached without a key.
  main->OnAskQuit();
  ASSERT_TRUE(Until([&] { return TopDialog() && TopDialog()->IsOpen(); }, 2.0f));
  TopDialog()->OnLeftButtonClicked();  // QUIT
  EXPECT_FALSE(main->quitDialogOpen);
  EXPECT_TRUE(app->quitRequested());
}

TEST_F(AppShellTest, TheNewVersionDialogComparesDottedVersions) {
  struct Case {
    const char* build;
    const char* latest;  // nullptr: the patch has none
    bool dialog;
  };
  // Parts compare as numbers, so 1.10 is newer than 1.9 because 10 > 9, though as text it would
  // sort first. An extra part counts as newer even when it is 0, and a latest version that is no
  // number opens nothing.
  const Case cases[] = {
      {"1.9", "1.10", true},  {"1.9", "1.9", false},   {"1.10", "1.9", false},
      {"1.9", "1.9.0", true}, {"1.9", nullptr, false}, {"1.9", "soon", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.build) + " against " + (c.latest ? c.latest : "none"));
    Launch(AppScenes::kMenu, c.build);
    if (c.latest) {
      // The entry's name ends in the platform's readable name, so it is asked for at run time and
      // the test holds on whichever platform it runs.
      const std::string key = GameEngineDevice::Instance()->platformReadableName;
      // Fills the patch's list from memory in place of a download. It happens before Back is
      // clicked, so the version is known by the time the main menu opens.
      ASSERT_TRUE(GameEnginePatch::Instance()->plist.LoadFromString(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
          "<key>Global</key><dict><key>LatestVersion_" +
          key + "</key><string>" + c.latest + "</string></dict></dict></plist>\n"));
    }
    ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
    Find<MenuGameMode>()->OnBackClicked();
    // A fixed wait, not Until: in the cases without a dialog there is no event to wait for, and
    // its absence means something only after the time it would have needed.
    Seconds(1.0f);
    Dialog* d = TopDialog();
    EXPECT_EQ(d != nullptr, c.dialog);
    // The remaining checks concern the dialog's texts and buttons, so the cases that rightly have
    // none stop here.
    if (!d) continue;
    EXPECT_EQ(d->labelHeader->text, "NEW VERSION AVAILABLE");
    EXPECT_EQ(d->labelTitle->text, "Please download the newest version from the store");
    EXPECT_EQ(d->labelButtonLeft->text, "Cancel");
    EXPECT_EQ(d->labelButtonRight->text, "Update");
    // No store address in this build: Update only closes the dialog.
    std::vector<std::string> opened;
    // Records each address instead of opening it; returning true reports success to the caller.
    LinkOpener::SetOpenerForTests([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    d->OnRightButtonClicked();
    Seconds(1.0f);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(MenuOpen("MenuMain"));
  }
}

TEST_F(AppShellTest, MutedAudioShowsTheOffImageAndPressingStartsTheMusic) {
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  GameEngineAudio* audio = GameEngineAudio::Instance();
  // Muted and stopped while the modes are still showing, so the main menu has to pick the right
  // image from the audio state as it opens, not from a press.
  audio->setMuteAllAudio(true);
  audio->StopBackgroundMusic();
  Find<MenuGameMode>()->OnBackClicked();
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuMain"); }, 2.0f));
  auto* main = Find<MenuMain>();
  EXPECT_TRUE(main->imageSoundOff->activeSelf());
  EXPECT_FALSE(main->imageSoundOn->activeSelf());

  // One button works both ways: unmuting also starts the music that was stopped above, and the
  // next press mutes and stops it again.
  Click("buttonAudio");
  EXPECT_FALSE(audio->muteAllAudio());
  EXPECT_TRUE(main->imageSoundOn->activeSelf());
  EXPECT_FALSE(main->imageSoundOff->activeSelf());
  EXPECT_TRUE(audio->IsBackgroundMusicPlaying());

  Click("buttonAudio");
  EXPECT_TRUE(audio->muteAllAudio());
  EXPECT_TRUE(main->imageSoundOff->activeSelf());
  EXPECT_FALSE(audio->IsBackgroundMusicPlaying());
}

TEST_F(AppShellTest, BackFromAMatchReopensTheStoredMenuOnce) {
  struct Case {
    const char* stored;
    const char* opens;
  };
  // A stored name that matches a menu opens that menu; an unknown name and an empty one both fall
  // back to the modes.
  const Case cases[] = {{"MenuGameModeQuickGame", "MenuGameModeQuickGame"},
                        {"MenuGameMode", "MenuGameMode"},
                        {"NoSuchMenu", "MenuGameMode"},
                        {"", "MenuGameMode"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Launch(AppScenes::kSplash);
    // Stored while the splash is showing, where the profile already exists, and before the menu
    // scene loads and uses it.
    PlayerProfile::Instance()->returnToMenuAfterGame = c.stored;
    ASSERT_TRUE(SceneManager::LoadScene(AppScenes::kMenu));
    ASSERT_TRUE(Until([&] { return MenuOpen(c.opens); }, 2.0f)) << currentName();
    // Waits on after the menu has opened, so that a second menu replacing it would be noticed.
    Seconds(0.5f);
    EXPECT_EQ(currentName(), c.opens);
    // Emptied once used; otherwise every later visit to the menu scene would open the same menu
    // again.
    EXPECT_TRUE(PlayerProfile::Instance()->returnToMenuAfterGame.empty());
    // The stored menu's way back leads to the modes.
    if (std::string(c.opens) == "MenuGameModeQuickGame") {
      Tap(Key::Escape);
      EXPECT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
    }
  }
}

TEST_F(AppShellTest, QuickGameShowsTheOverlayThenItsSetUpMenu) {
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  Click("buttonQuickGame");
  GameObject* overlay = manager()->canvasLoading;
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->activeSelf());
  ASSERT_NE(PlayerProfile::Instance()->selectedGameModeDefinition, nullptr);
  EXPECT_NE(PlayerProfile::Instance()->selectedGameModeDefinition->assetName.find("QuickGame"),
            std::string::npos);
  // Still short of the overlay's end, so the modes must be the open menu underneath it; the set-up
  // menu comes once the delay has passed.
  Seconds(0.4f);  // the build's overlay lasts 0.5 s
  EXPECT_TRUE(MenuOpen("MenuGameMode"));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameModeQuickGame"); }, 2.0f));
  EXPECT_FALSE(overlay->activeSelf());
  Tap(Key::Escape);
  EXPECT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
}

TEST_F(AppShellTest, TheTutorialStartsItsMatchAndComesBackToTheModes) {
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  Click("buttonTutorial");
  PlayerProfile* pp = PlayerProfile::Instance();
  ASSERT_NE(pp->selectedGameModeDefinition, nullptr);
  EXPECT_NE(pp->selectedGameModeDefinition->assetName.find("Tutorial"), std::string::npos);
  // The way back is checked here only as the stored menu name. The match is not played to its end;
  // opening a stored menu has its own test above.
  EXPECT_EQ(pp->returnToMenuAfterGame, "MenuGameMode");
  EXPECT_EQ(pp->players, 1);
  EXPECT_EQ(pp->playersTeam[0], GameTeam::Team1);
  EXPECT_FALSE(pp->demo);
  EXPECT_EQ(pp->selectedTeam1, pp->teamDefinitions[0]);
  EXPECT_EQ(pp->selectedTeam2, pp->teamDefinitions[1]);
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 1.0f));
}

// The skill game's card: its own settings, the course, the result screen,
// and Back to the modes.
TEST_F(AppShellTest, TheSkillGameRunsFromItsCardToTheResultAndBack) {
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  Click("buttonSkillGame");
  // Its own music from the click on.
  GameEngineAudio* audio = GameEngineAudio::Instance();
  ASSERT_NE(audio->audioSourceBackground, nullptr);
  // Comparing with the clip found by field name is not enough alone: if both were missing, two
  // nulls would be equal, hence the check for null that follows.
  EXPECT_EQ(audio->audioSourceBackground->clip,
            GameSounds::ForField("MenuButtonGameModeSkillgame.audioClipBackgroundMusic"));
  EXPECT_NE(audio->audioSourceBackground->clip, nullptr);
  // The values below are read straight after the click, before the wait for the game scene, so the
  // card itself must have set them all.
  PlayerProfile* pp = PlayerProfile::Instance();
  ASSERT_NE(pp->selectedGameModeDefinition, nullptr);
  EXPECT_EQ(pp->selectedGameModeDefinition->assetName, "GameModeSkillgame");
  EXPECT_EQ(pp->selectedTeam1, pp->teamDefinitions[2]);
  EXPECT_EQ(pp->selectedTeam2, pp->teamDefinitions[0]);
  EXPECT_EQ(pp->teamColors, (std::array<int32_t, 2>{0, 1}));
  EXPECT_EQ(pp->level, 2);
  EXPECT_FALSE(pp->demo);
  EXPECT_FALSE(pp->autoRun);
  EXPECT_EQ(pp->players, 1);
  EXPECT_EQ(pp->playersTeam[0], GameTeam::Team1);
  EXPECT_EQ(pp->returnToMenuAfterGame, "MenuGameMode");
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 1.0f));
  Seconds(0.5f);
  Game* game = Find<Game>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->isSkillgame);
  ASSERT_NE(game->skillgame, nullptr);
  // The course is over (its levels have their own cases): the result shows.
  Seconds(1.0f);
  // A dialog may be open over the course at its start; its left button closes it so that it does
  // not stay the current menu.
  if (auto* d = TopDialog()) d->OnLeftButtonClicked();
  // Ends the course by hand. With the object switched off and the pointer cleared while
  // isSkillgame stays set, the game takes the course as finished and opens the result menu.
  game->skillgame->gameObject()->SetActive(false);
  game->skillgame = nullptr;
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuSkillgame"); }, 2.0f)) << currentName();
  EXPECT_EQ(Find<MenuSkillgame>()->labelText->text, "YOUR TIME: " + game->getTimeAsString());
  Tap(Key::Escape);  // Back, as on the other menus
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kMenu); }, 2.0f));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 3.0f)) << currentName();
}

TEST_F(AppShellTest, TheOptionsRowsSurviveARestart) {
  Launch(AppScenes::kMenu);
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  std::vector<bool> screens;
  // Stands in for the real switch of the window and notes each request, so the test can see that
  // one press makes exactly one call, with true.
  MenuOptions::applyFullScreen = [&](bool full) { screens.push_back(full); };
  Click("buttonOptions");  // the header's button: the overlay, then the options
  EXPECT_TRUE(manager()->canvasLoading->activeSelf());
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f));
  auto* options = Find<MenuOptions>();
  Click("buttonQualityLow");
  Click("buttonSoundOff");
  Click("buttonFullScreenOn");
  EXPECT_EQ(GameEngineQuality::Instance()->GetQualityLevel(), 0);
  EXPECT_TRUE(GameEngineAudio::Instance()->muteAllAudio());
  EXPECT_EQ(screens, std::vector<bool>{true});
  EXPECT_EQ(options->imageQualityLow->color, options->colorActiveSettingsButton);
  EXPECT_EQ(options->imageQualityMedium->color, options->colorInactiveSettingsButton);
  EXPECT_EQ(options->imageSoundOff->color, options->colorActiveSettingsButton);
  EXPECT_EQ(options->imageSoundOn->color, options->colorInactiveSettingsButton);
  Tap(Key::Escape);  // back to where it was opened from
  EXPECT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  // The hook refers to this test's local list, so it is taken away once the list has been checked;
  // after the restart the stored setting is read instead.
  MenuOptions::applyFullScreen = nullptr;

  Launch(AppScenes::kMenu);  // the next start
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  EXPECT_EQ(GameEngineQuality::Instance()->GetQualityLevel(), 0);
  EXPECT_TRUE(GameEngineAudio::Instance()->muteAllAudio());
  EXPECT_TRUE(MenuOptions::StoredFullScreen());
  // The menu found earlier belonged to the first run, so it has to be looked up again in the new
  // world.
  options = Find<MenuOptions>();
  // The colours are compared right after this call, with no frame in between, so the menu must set
  // them from the stored values while it is being shown.
  manager()->ShowMenu(options, true, -1);
  EXPECT_EQ(options->imageQualityLow->color, options->colorActiveSettingsButton);
  EXPECT_EQ(options->imageSoundOff->color, options->colorActiveSettingsButton);
  EXPECT_EQ(options->imageFullScreenOn->color, options->colorActiveSettingsButton);
  EXPECT_EQ(options->imageFullScreenOff->color, options->colorInactiveSettingsButton);
  // Sound on again: unmuted, the music plays.
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuOptions"); }, 2.0f));
  Click("buttonSoundOn");
  EXPECT_FALSE(GameEngineAudio::Instance()->muteAllAudio());
  EXPECT_TRUE(GameEngineAudio::Instance()->IsBackgroundMusicPlaying());
}

// The whole application as a script drives it: splash, loading, the modes,
// back to the main menu, a demonstration, and back to the menus.
TEST_F(AppShellTest, AScriptedRunFromTheSplashThroughADemonstrationAndBack) {
  std::vector<std::string> errors;
  // Times are in seconds. The click is given as a screen position, so moving WATCH A MATCH in the
  // layout breaks this script even if the button still works.
  auto script = InputScript::Parse(
      "# to the main menu and a demonstration\n"
      "at 4 key tap Escape      # the modes: back to the main menu\n"
      "at 6 click 286 441       # WATCH A MATCH\n"
      "at 12 key tap Escape     # leave the demonstration\n",
      &errors);
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
  Launch();
  // Comes after Launch, which provides the input the script is fed to; no frame is stepped by the
  // test in between, so the script's times count from the splash.
  InputScript::Schedule(*input, *script);
  // The checks fall between the script's steps: 4.5 s is past the Escape at 4 and before the click
  // at 6.
  Seconds(4.5f);
  EXPECT_TRUE(MenuOpen("MenuMain")) << currentName();
  // Reaches 7.5 s, past the click at 6, so the match should be loading or loaded by now.
  Seconds(3.0f);
  ASSERT_TRUE(Until([&] { return InScene(MenuManager::kGameScene); }, 2.0f))
      << currentName() << " "
      << (GameEngineInput::Instance()->currentSelectedGameObject()
              ? GameEngineInput::Instance()->currentSelectedGameObject()->name()
              : "none");
  EXPECT_TRUE(PlayerProfile::Instance()->demo);
  Seconds(3.0f);
  ASSERT_NE(GameObject::Find("Game"), nullptr);
  // At least 10.5 s have passed, so the 6 s allowed here cover the Escape at 12 and the return to
  // the menus.
  ASSERT_TRUE(Until([&] { return InScene(AppScenes::kMenu); }, 6.0f));
  ASSERT_TRUE(Until([&] { return MenuOpen("MenuGameMode"); }, 2.0f));
  // Stays 1 although the menus were entered twice: it counts starts of the application, not
  // visits.
  EXPECT_EQ(GameEngineStorage::Instance()->plist.getInt("StartCount"), 1);
  // The start count is in the save file too.
  StopApp();
  // A separate list loaded after the application has stopped, so the count comes from the disk and
  // not from memory.
  GameEnginePropertyList saved;
  ASSERT_TRUE(
      saved.LoadFromFile(dataDir / GameEngineStorage::kStorageFileName, std::string(32, 'k')));
  EXPECT_EQ(saved.getInt("StartCount"), 1);
  // And the analytics file holds the match's start.
  std::ifstream analytics(dataDir / "analytics" / "events.jsonl");
  std::stringstream lines;
  lines << analytics.rdbuf();
  // A plain text search, so it depends on the exact spelling, with no space after the colon.
  EXPECT_NE(lines.str().find("\"name\":\"Game Play\""), std::string::npos) << lines.str();
}
// Seeded random keys, clicks and controller input from the splash: no crash
// and never stuck (no menu open and no match running) for more than 30 s.
// Quitting is refused at its dialog (and Escape kept off the splash and the
// loading screen, where it quits at once), so the run goes on to its end.
TEST_F(AppShellTest, RandomInputNeverCrashesNorGetsStuck) {
  Launch();
  // The fixed seed makes a failure repeatable. The generator's sequence is set by the C++ standard
  // and is reduced with %, since the library's distributions may differ between platforms. Adding
  // or removing a draw changes everything after it.
  std::mt19937 rng(20261225);
  const Key keys[] = {Key::Return, Key::Escape, Key::Up,  Key::Down, Key::Left,
                      Key::Right,  Key::Space,  Key::Tab, Key::A,    Key::F12};
  // The controller's Back is left out: on the splash it quits at once, as Escape does.
  const PadButton buttons[] = {PadButton::A,        PadButton::B,        PadButton::Start,
                               PadButton::DPadUp,   PadButton::DPadDown, PadButton::DPadLeft,
                               PadButton::DPadRight};
  // Below zero means no controller is connected.
  int pad = -1;
  float stuck = 0.0f, worst = 0.0f;
  int matches = 0;
  bool inMatch = false;
  // 9000 frames, which is 150 s of play at 60 a second.
  const int frames = 150 * 60;
  for (int f = 0; f < frames && !HasFatalFailure(); ++f) {
    // Everything is released first, so a press lasts one frame unless the same one is drawn again
    // in the next.
    input->state.keys.reset();
    input->state.mouseButtons = {};
    if (pad >= 0)
      for (PadButton b : buttons) input->SetButton(pad, b, false);
    // Of twelve equal draws two press a key, one clicks, one presses a controller button, one may
    // unplug the controller and seven do nothing.
    switch (rng() % 12) {
      case 0:
      case 1: {
        const Key k = keys[rng() % std::size(keys)];
        // Escape quits outright before the menus: that is no fault.
        const bool early = InScene(AppScenes::kSplash) || InScene(AppScenes::kLoading);
        if (!(early && k == Key::Escape)) input->state.setKey(k, true);
        break;
      }
      case 2:
        input->state.mousePosition = {float(rng() % 1280), float(rng() % 720)};
        input->state.mouseButtons[0] = true;
        break;
      case 3:
        // The controller is connected by its first press, and again by the next press after it was
        // unplugged.
        if (pad < 0) pad = input->ConnectController();
        input->SetButton(pad, buttons[rng() % std::size(buttons)], true);
        break;
      case 4:
        // While one is connected this comes to 1 in 12 times 1 in 20, so about once in 240 frames,
        // or every 4 s.
        if (pad >= 0 && rng() % 20 == 0) {
          input->DisconnectController(pad);
          pad = -1;
        }
        break;
      default:
        break;  // most frames nothing is pressed
    }
    app->Step();
    ASSERT_FALSE(app->quitRequested()) << "frame " << f;
    // Never quit: the dialog's ABORT instead.
    if (Dialog* d = TopDialog(); d && d->labelTitle && d->labelTitle->text == "Exit Brasquell?")
      d->OnRightButtonClicked();
    const bool match = InScene(MenuManager::kGameScene);
    // Counts entries into the game scene, not frames spent in it.
    if (match && !inMatch) ++matches;
    inMatch = match;
    // Being in the menu or loading scene is not enough: with no menu open there the player could
    // do nothing, and that time counts as stuck.
    const bool menu = (InScene(AppScenes::kMenu) || InScene(AppScenes::kLoading)) && current();
    // The whole || chain is the condition. A good frame sets the time back to zero, so the limit
    // of 30 s means about 1800 bad frames in a row, not in total.
    stuck = match || menu || InScene(AppScenes::kSplash) ? 0.0f : stuck + 1.0f / 60.0f;
    // A match ends in the menus: no demonstration runs longer than the clock allows.
    worst = std::max(worst, stuck);
  }
  EXPECT_LT(worst, 30.0f);
  // Random presses get from the menus into a match (or a skill game).
  EXPECT_GE(matches, 1) << app->world().activeSceneName() << " "
                        << currentName();  // random presses reach a match from the menus
}
}  // namespace
