/*
 * Runs the loading scene as a small state machine. Awake makes the menu visible and enters
 * Initializing, Update asks the manager to show it, and OnMenuOpen moves on to Welcome, after
 * which the patch is started and polled. The wait ends when the patch is no longer downloading or
 * kPatchTimeout has passed; either way leads to LoadGame, so a failed download does not hold the
 * player back.
 */
#include "menus/MenuLoading.h"

#include "menus/MenuManager.h"
#include "platform/io/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "services/Patch.h"

void MenuLoading::Awake() {
  GameEngineMenu::Awake();
  dontShowNewsFeed = true;
  labelText = Element<Text>("labelText");
  menuManager = MenuManager::Get();
  MakeVisible();
  Enter(State::Initializing, "Initializing...", "StateInitializing");
}

void MenuLoading::Enter(State s, const char* status, const char* log) {
  state = s;
  stateTime = 0.0f;
  if (labelText) labelText->text = status;
  Log::Info(log);
}

void MenuLoading::OnMenuOpen() {
  GameEngineMenu::OnMenuOpen();
  // Only the first opening advances the state; a later one must not throw a running download wait
  // back to Welcome.
  if (state == State::Initializing) {
    state = State::Welcome;
    stateTime = 0.0f;
  }
}

void MenuLoading::Update() {
  // Set by LoadGame, so the scene is requested only once.
  if (loading_) return;
  stateTime += Time::unscaledDeltaTime();
  if (state == State::Initializing) {
    if (menuManager && menuManager->CurrentMenu != this) menuManager->ShowMenu(this, false, -1);
    // Without a manager nothing would open the menu: go on regardless.
    if (!menuManager) OnMenuOpen();
  }
  // Not an else: without a manager OnMenuOpen has just set Welcome, and the same frame goes on.
  if (state == State::Welcome) {
    Enter(State::DownloadPatch, "Downloading updates...", "StateDownloadPatch");
    Patch::Instance();
    return;
  }
  if (state != State::DownloadPatch) return;
  Patch* patch = Patch::Instance();
  if (stateTime > kPatchTimeout) {
    Log::Info("MenuLoading: Download Patch timed out");
    LoadGame();
  } else if (!patch || !patch->isDownloading()) {
    Log::Info(patch && patch->hasDownloaded() ? "MenuLoading: Patch downloaded"
                                              : "MenuLoading: Patch failed to download");
    LoadGame();
  }
}

void MenuLoading::LoadGame() {
  loading_ = true;
  if (!SceneManager::LoadScene(kMenuScene)) Log::Error("MenuLoading: no scene named Menu");
}
