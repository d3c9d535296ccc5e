/*
 * Plays the click, changes the background music if the entry has a clip, and leaves the delayed
 * opening to the base class.
 */
#include "menus/MenuButtonGameModeQuickGame.h"

#include "menus/GameEngineMenu.h"
#include "menus/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

void MenuButtonGameModeQuickGame::OnClicked() {
  const bool party = gameModeDefinition && gameModeDefinition->partyMode;
  Log::Info(std::string("+++ MenuButtonGameModeQuickGame click: ") + (party ? "True" : "False"));
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (audio) audio->Click();
  // The clip is set before playback is requested; without a clip the music is left alone.
  if (audio && audioClipBackgroundMusic && audio->audioSourceBackground) {
    audio->audioSourceBackground->clip = audioClipBackgroundMusic;
    audio->PlayBackgroundMusic();
  }
  OpenAfterOverlay(gameModeDefinition, loadingScreen, menuGameMode);
}
