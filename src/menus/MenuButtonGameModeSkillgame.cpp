/*
 * Starts the skill game straight from the menu, without the overlay delay. A click sets the music,
 * fills the profile with fixed choices, and only then calls StartGame.
 */
#include "menus/MenuButtonGameModeSkillgame.h"

#include "menus/GameEngineMenu.h"
#include "menus/MenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Log.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

void MenuButtonGameModeSkillgame::OnClicked() {
  Log::Info("+++ MenuButtonGameModeSkillgame click");
  GameEngineAudio* audio = GameEngineAudio::Instance();
  if (audio) audio->Click();
  if (audio && audioClipBackgroundMusic && audio->audioSourceBackground) {
    audio->audioSourceBackground->clip = audioClipBackgroundMusic;
    audio->PlayBackgroundMusic();
  }
  if (!playerProfile || !menuManager) return;
  PlayerProfile& pp = *playerProfile;
  // Indexes 2 and 0 are read below, so at least three teams are needed.
  if (pp.teamDefinitions.size() < 3) {
    Log::Error("MenuButtonGameModeSkillgame: the content has fewer than three teams");
    return;
  }
  pp.selectedGameModeDefinition = gameModeDefinition;
  pp.selectedTeam1 = pp.teamDefinitions[2];
  pp.selectedTeam2 = pp.teamDefinitions[0];
  pp.teamColors = {0, 1};
  pp.level = 2;
  pp.demo = false;
  pp.autoRun = false;
  GameEngineMenu* current = menuManager->CurrentMenu;
  // Taken before the start, while the current menu is still known; empty when there is none.
  pp.returnToMenuAfterGame = current ? current->gameObject()->name() : std::string();
  pp.players = 1;
  // All four slots are written, so no team choice from an earlier match remains.
  pp.playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  menuManager->StartGame(current);
}
