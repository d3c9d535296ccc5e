#include "menus/MenuButtonGameModeQuickGame.h"

#include "engine/GameEngine.h"
#include "menus/GameEngineMenu.h"
#include "menus/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

float MenuButtonGameModeQuickGame::OverlayDelay() {
  const GameConfiguration* c = GameEngine::gameConfiguration();
  return c ? c->menuOverlayDelay : GameConfiguration{}.menuOverlayDelay;
}

void MenuButtonGameModeQuickGame::OnClicked() {
  const bool party = gameModeDefinition && gameModeDefinition->partyMode;
  Log::Info(std::string("+++ MenuButtonGameModeQuickGame click: ") + (party ? "True" : "False"));
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (audio) audio->Click();
  if (audio && audioClipBackgroundMusic && audio->audioSourceBackground) {
    audio->audioSourceBackground->clip = audioClipBackgroundMusic;
    audio->PlayBackgroundMusic();
  }
  if (playerProfile) playerProfile->selectedGameModeDefinition = gameModeDefinition;
  if (loadingScreen) {
    loadingScreen->SetActive(true);
    loadingScreen->SetAsLastSibling();
  }
  // The overlay animates meanwhile: the frames go on.
  InvokeRealtime(
      [this] {
        if (loadingScreen) loadingScreen->SetActive(false);
        if (playerProfile) playerProfile->selectedGameModeDefinition = gameModeDefinition;
        if (menuManager && menuGameMode) menuManager->ShowMenu(menuGameMode, true, -1);
      },
      OverlayDelay());
}
