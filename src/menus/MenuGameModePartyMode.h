#pragma once
// Party mode: up to four people on one device take turns at the same fixture
// (a left team played by the user against a right team played by the
// computer), one match each per round, ranked within the round and over all
// rounds. The participants, the rounds and the fixture live in the store;
// the fixture is chosen in the quick-game set-up, under the "PartyMode_" keys.
//
// A development run (--editor-mode) may press F9 here to record a random
// result for the participant whose turn it is (SimulateWin).
#include <string>
#include <vector>

#include "menus/Menu.h"

class Button;
class Image;
class MenuManager;
class PartyModePlayer;
class PartyPlayer;
struct SeasonDefinition;
struct TeamDefinition;
class Text;

class MenuGameModePartyMode : public Menu {
 public:
  static constexpr const char* kMenuName = "MenuGameModePartyMode";
  static constexpr const char* kCurrentRoundKey = "PartyMode_CurrentRound";
  static constexpr const char* kLastPlayedPlayerKey = "PartyMode_LastPlayedPlayer";
  static constexpr const char* kLeftSeasonKey = "PartyMode_LeftSeason";
  static constexpr const char* kRightSeasonKey = "PartyMode_RightSeason";
  static constexpr const char* kLeftTeamKey = "PartyMode_LeftTeam";
  static constexpr const char* kRightTeamKey = "PartyMode_RightTeam";
  // The menus it leads to, by name, when the scene has not set them.
  static constexpr const char* kQuickGameMenuName = "MenuGameModeQuickGame";
  static constexpr const char* kGameModeMenuName = "MenuGameMode";
  static constexpr const char* kSelectSideMenuName = "MenuSelectSide";
  // How many goals against a participant who leaves a match early is charged.
  static constexpr int kQuitPenaltyGoals = 5;

  MenuManager* menuManager = nullptr;
  GameEngineMenu* menuQuickGameMode = nullptr;
  GameEngineMenu* menuGameModeSelect = nullptr;
  GameEngineMenu* menuSelectSide = nullptr;
  GameObject* panelOverview = nullptr;
  GameObject* panelInfo = nullptr;
  GameObject* panelFixture = nullptr;  // team names and logos, shown with a valid fixture
  Text* labelRound = nullptr;
  Text* labelConfigure = nullptr;
  Text* labelNotConfigured = nullptr;
  Text* labelTeamLeft = nullptr;
  Text* labelTeamRight = nullptr;
  Image* imageLogoTeamLeft = nullptr;
  Image* imageLogoTeamRight = nullptr;
  Button* buttonStart = nullptr;
  Button* buttonConfigure = nullptr;
  Button* buttonReset = nullptr;
  Button* buttonBack = nullptr;
  std::string dialogTemplate = "Dialog";
  std::vector<PartyModePlayer*> players;  // the rows, in row order

  TeamDefinition* leftTeamSelected = nullptr;
  TeamDefinition* rightTeamSelected = nullptr;
  SeasonDefinition* leftSeasonSelected = nullptr;
  SeasonDefinition* rightSeasonSelected = nullptr;
  int currentRound = 1;
  int lastPlayedPlayer = -1;
  PartyModePlayer* activePlayer = nullptr;
  bool clearRoundOnStart = false;  // a finished round's results are shown

  // Charges the participant who leaves a match before its end (the pause
  // menu's Back to menu): 5 goals against, in the round and the total; saved.
  static void ChargeEarlyExit(PartyPlayer& player);

  bool FixtureValid() const;
  bool InfoShown() const;
  bool StartEnabled() const;
  // Reads the round, the last player and the fixture, picks whose turn it is
  // and refreshes the rows.
  void Open();
  void SelectFirstPlayer();
  void SelectNext();
  void UpdateUI();

  void OnStartClicked();
  void OnStateClicked(PartyModePlayer& row);
  void OnSelectClicked(PartyModePlayer& row);
  void OnConfigureClicked();
  void OnResetClicked();
  void OnResetConfirmed();
  void OnBackClicked();
  // A test action: a random result for the participant whose turn it is.
  void SimulateWin();

  void Awake() override;
  void Update() override;
  void OnMenuShow() override;

 private:
  std::vector<PartyPlayer*> Participants() const;
  int PositionOf(const PartyModePlayer* row) const;
  bool EditingName() const;
  PartyModePlayer* RowOfIndex(int index) const;
  void ReadFixture();
  // A round's state that lives only in memory, taken again from the store
  // (so a restart between turns loses nothing).
  void DeriveRoundState();
  void ClearRoundIfShown();
  GameEngineMenu* MenuNamed(GameEngineMenu* set, const char* name) const;
  void ShowPanels(bool overview);
  bool infoShown_ = false;
  const TeamDefinition* logoLeft_ = nullptr;
  const TeamDefinition* logoRight_ = nullptr;
};
