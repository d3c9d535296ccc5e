/*
 * Starts the tutorial match straight from the menu, with the two teams set on this entry. The
 * profile is filled before StartGame is called.
 */
#include "menus/MenuButtonGameModeTutorial.h"

#include "menus/GameEngineMenu.h"
#include "menus/MenuManager.h"
#include "platform/io/Log.h"
#include "profile/PlayerProfile.h"
#include "services/GameEngineAudio.h"

void MenuButtonGameModeTutorial::OnClicked() {
  Log::Info("+++ MenuButtonGameModeTutorial click");
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->Click();
  if (!playerProfile || !menuManager) return;
  PlayerProfile& pp = *playerProfile;
  pp.selectedGameModeDefinition = gameModeDefinition;
  pp.demo = false;
  pp.selectedTeam1 = team1;
  pp.selectedTeam2 = team2;
  pp.teamColors = {0, 0};
  pp.level = 0;
  pp.autoRun = false;
  GameEngineMenu* current = menuManager->CurrentMenu;
  // Remembers the current menu by name; the string is empty when there is none.
  pp.returnToMenuAfterGame = current ? current->gameObject()->name() : std::string();
  pp.players = 1;
  // The three unused slots are cleared of earlier choices.
  pp.playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  menuManager->StartGame(current);
}
