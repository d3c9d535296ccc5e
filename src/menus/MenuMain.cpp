/*
 * Drives the main menu from the start of the scene until a match or the exit. Awake finds and
 * wires the buttons; Begin then starts the music, hides what the build does not support and opens
 * either the menu stored in the player profile or the mode list. The show and close hooks switch
 * the background, and the opened hook looks for a newer version. Questions to the player are
 * dialogs pushed on the menu manager, while LoadDemo fills the profile with a match set-up and
 * hands over to MenuManager::StartGame.
 */
#include "menus/MenuMain.h"

#include "control/GameEngineInput.h"
#include "control/GameEngineKeyHandler.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineDevice.h"
#include "menus/Background.h"
#include "menus/Dialog.h"
#include "menus/GameVersion.h"
#include "menus/LinkOpener.h"
#include "menus/MenuManager.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/ui/Selectable.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"
#include "services/Patch.h"

namespace {
void Click() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
}

void SetText(Text* t, const char* s) {
  if (t) t->text = s;
}
}  // namespace

void MenuMain::Awake() {
  Menu::Awake();
  Log::Info("+++ menuMain awake");
  GameEngine::Instance();
  Patch::Instance();
  menuManager = MenuManager::Get();
  imageSoundOn = Element("imageSoundOn");
  imageSoundOff = Element("imageSoundOff");
  buttonPlay = Element<Button>("buttonPlay");
  buttonMoreGames = Element<Button>("buttonMoreGames");
  buttonAudio = Element<Button>("buttonAudio");
  // A layout may leave a button out: a null one is skipped, and its action is then not offered
  // there.
  auto bind = [](Button* b, std::function<void()> fn) {
    if (b) b->onClick.push_back(std::move(fn));
  };
  bind(buttonPlay, [this] { OnPlayClicked(); });
  bind(buttonMoreGames, [this] { OnMoreGamesClicked(); });
  bind(buttonAudio, [this] { OnAudioClicked(); });
  bind(Element<Button>("buttonDemo"), [this] { LoadDemo(); });
  bind(Element<Button>("buttonQuit"), [this] { OnAskQuit(); });
  // Escape or B asks before leaving rather than quitting outright.
  auto* back = gameObject()->AddComponent<GameEngineKeyHandler>();
  back->keys = {GameEngineInput::kUICancel};
  back->onlyIfSelected = false;
  back->onKeyDown.push_back([this] { OnAskQuit(); });
}

// Runs after Awake, which finds the buttons and the manager, and after the scene has set
// background, menuGameMode and backToMenus; a null among them skips the step that needs it.
void MenuMain::Begin() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) {
    audio->SetBackGroundMusicVolume(1.0f, 0.0f);
    audio->PlayBackgroundMusic();
  }
  if (background) background->ShowMain(true);
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  GameEngineDevice* device = GameEngineDevice::Instance();
  // Without a device object the build's flag decides alone. Without a build configuration both
  // optional buttons, more games and audio, are hidden.
  const bool moreGames =
      config && config->IsMoreGamesSupported && !(device && device->IsAndroidTV());
  if (buttonMoreGames && !moreGames) buttonMoreGames->gameObject()->SetActive(false);
  if (buttonAudio && !(config && config->IsAudioSettingSupported))
    buttonAudio->gameObject()->SetActive(false);
  // Back from a match the stored set-up menu opens instead of the mode list.
  if (!ReturnAfterGame()) OnPlayClicked();
}

void MenuMain::OnPlayClicked() {
  Click();
  if (menuManager && menuGameMode) menuManager->ShowMenu(menuGameMode, true, -1);
}

void MenuMain::OnMenuOpen() {
  if (GameEngine* engine = GameEngine::Instance()) engine->location = "MenuMain";
  Menu::OnMenuOpen();
}

void MenuMain::OnMenuShow() {
  if (background) background->ShowMain(true);
  Menu::OnMenuShow();
  // The sound may have been switched in another menu since this one was last shown, so the icons
  // are read afresh.
  UpdateOptions();
  // Does nothing when Begin has already used up the stored name.
  ReturnAfterGame();
}

bool MenuMain::ReturnAfterGame() {
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp || pp->returnToMenuAfterGame.empty()) return false;
  // Copied and cleared before the search, so the request is used once: a later OnMenuShow finds
  // nothing to do, even when no menu bore the name.
  const std::string name = pp->returnToMenuAfterGame;
  pp->returnToMenuAfterGame.clear();
  for (GameEngineMenu* m : backToMenus) {
    // The stored name is compared with the name of the menu's object; the first match wins and
    // null entries are passed over.
    if (!m || m->gameObject()->name() != name) continue;
    if (background) background->ShowMain(false);
    if (menuManager) menuManager->ShowMenu(m, true, -1);
    // Opened at scene start there is no menu before it: back leads to the modes.
    if (!m->previousMenu) m->previousMenu = menuGameMode ? menuGameMode : this;
    // Hidden only when the manager reports another current menu; without a manager this one stays,
    // as nothing has taken its place.
    if (menuManager && menuManager->CurrentMenu != this) gameObject()->SetActive(false);
    return true;
  }
  return false;
}

void MenuMain::OnMenuClosed() {
  Menu::OnMenuClosed();
  if (background) background->ShowMain(false);
}

void MenuMain::OnMenuOpened() {
  Menu::OnMenuOpened();
  // May push a dialog, so it runs after the base class has dealt with the opening. Each opening
  // checks again.
  CheckNewVersion();
}

void MenuMain::UpdateOptions() {
  GameEngineAudio* audio = GameEngineAudio::Instance();
  // Without an audio service the sound counts as on, so exactly one of the two icons shows.
  const bool muted = audio && audio->muteAllAudio();
  if (imageSoundOn) imageSoundOn->SetActive(!muted);
  if (imageSoundOff) imageSoundOff->SetActive(muted);
}

void MenuMain::OnAudioClicked() {
  Click();
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (!audio) return;
  audio->setMuteAllAudio(!audio->muteAllAudio());
  UpdateOptions();
  // Icons and music both follow the state read back from the service, so they agree with each
  // other.
  if (audio->muteAllAudio())
    audio->StopBackgroundMusic();
  else
    audio->PlayBackgroundMusic();
}

void MenuMain::OnMoreGamesClicked() {
  Log::Info("+++ moregame");
  Click();
}

void MenuMain::OnBackClicked() {
  Click();
}

std::string MenuMain::LatestVersion() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  const std::string own = config ? config->gameVersion : std::string();
  GameEngineDevice* device = GameEngineDevice::Instance();
  Patch* patch = Patch::Instance();
  // Every gap in the data falls back to the build's own version, so CheckNewVersion then compares
  // that version with itself.
  if (!device || !patch) return own;
  return patch->plist().getString("Global/LatestVersion_" + device->platformReadableName, own);
}

void MenuMain::CheckNewVersion() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  // Zero or more means the build is at least as new as the patch's entry, so only an older build
  // gets the dialog.
  if (!config || GameVersion::Compare(config->gameVersion, LatestVersion()) >= 0) return;
  Dialog* d = Dialog::Create(dialogTemplate);
  if (!d) return;
  SetText(d->labelHeader, "NEW VERSION AVAILABLE");
  SetText(d->labelButtonLeft, "Cancel");
  SetText(d->labelButtonRight, "Update");
  SetText(d->labelTitle, "Please download the newest version from the store");
  SetText(d->labelText, "");
  // The selection starts on the right button, which is "Update" here.
  if (d->buttonImageRight) d->initialSelectedElement = d->buttonImageRight->gameObject();
  d->onRightButton = [this] { OnDownloadNewVersion(); };
  if (menuManager) menuManager->PushMenu(d);
}

void MenuMain::OnDownloadNewVersion() {
  Click();
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  if (!config || config->appStoreURL.empty()) return;
  GameEngine* engine = GameEngine::Instance();
  // Without an engine the store address is opened as it stands, so the link works either way.
  const std::string url =
      engine ? engine->MakeAffiliateLink(config->appStoreURL) : config->appStoreURL;
  LinkOpener::Open(url);
}

void MenuMain::OnAskQuit() {
  if (quitDialogOpen) return;  // one dialog is enough
  Log::Info("+++ game quit");
  Click();
  Dialog* d = Dialog::Create(dialogTemplate);
  if (!d) return;
  SetText(d->labelHeader, "QUIT");
  SetText(d->labelTitle, "Exit Brasquell?");
  SetText(d->labelText, "Are you sure you want to close Brasquell?");
  SetText(d->labelButtonLeft, "QUIT");
  SetText(d->labelButtonRight, "ABORT");
  d->onLeftButton = [this] { OnQuit(); };
  d->onRightButton = [this] { OnQuitCancel(); };
  // The right button is "ABORT", so confirming without moving the selection keeps the game open.
  if (d->buttonImageRight) d->initialSelectedElement = d->buttonImageRight->gameObject();
  // Raised only once the dialog exists: set before a failed Create, it would block every later
  // question. OnQuit and OnQuitCancel lower it again.
  quitDialogOpen = true;
  if (menuManager) menuManager->PushMenu(d);
}

void MenuMain::OnQuit() {
  quitDialogOpen = false;
  Application::current().Quit();
}

void MenuMain::OnQuitCancel() {
  quitDialogOpen = false;
}

// Picks the first mode whose asset name contains "QuickGame" and two different teams. The profile
// is written only after both are known to be available, so a refusal leaves the earlier selection
// as it was.
void MenuMain::LoadDemo() {
  Click();
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp || !menuManager) return;
  GameModeDefinition* mode = nullptr;
  for (GameModeDefinition* g : pp->gameModeDefinitions)
    if (g && g->assetName.find("QuickGame") != std::string::npos) {
      mode = g;
      break;
    }
  const int n = static_cast<int>(pp->teamDefinitions.size());
  if (!mode || n < 2) {
    Log::Warning("MenuMain: no quick-game entry or too few teams for a demonstration");
    return;
  }
  // Every team may be drawn; the second from the others, so no team plays itself.
  const int home = Random::Range(0, n);
  int away = Random::Range(0, n - 1);
  // Closes the gap left by the home team. With 4 teams and home = 1, the draws 0, 1 and 2 become
  // 0, 2 and 3.
  if (away >= home) ++away;
  pp->selectedGameModeDefinition = mode;
  pp->selectedTeam1 = pp->teamDefinitions[home];
  pp->selectedTeam2 = pp->teamDefinitions[away];
  pp->teamColors = {0, 1};
  pp->level = 2;
  // No player is counted and none of the four slots has a side.
  pp->players = 0;
  pp->playersTeam = {GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  pp->autoRun = false;
  pp->demo = true;
  // An earlier set-up menu must not reopen after the demonstration: with the name empty,
  // ReturnAfterGame declines and Begin opens the mode list.
  pp->returnToMenuAfterGame.clear();
  // Last, because the profile has to be complete before the match is on its way.
  menuManager->StartGame(this);
}
