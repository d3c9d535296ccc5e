#pragma once
// The competition menu of a competition game-mode entry. Three faces, chosen
// by RebuildSeason from the stored progress: team selection (not running),
// next match with table and tree (running), completed (finished).
#include <string>
#include <vector>

#include "menus/Menu.h"

class Button;
class Image;
class PanelSeasonNode;
class PanelSeasonTeamNode;
class SnappingPager;
class Text;
struct SeasonDefinition;
struct TeamDefinition;

class MenuGameModeSeason : public Menu {
 public:
  static constexpr const char* kLayout = "MenuGameModeSeason";
  static inline MenuGameModeSeason* instance = nullptr;

  SeasonDefinition* selectedSeason = nullptr;
  PanelSeasonNode* selectedSeasonNode = nullptr;
  TeamDefinition* selectedTeam = nullptr;
  PanelSeasonTeamNode* selectedTeamNode = nullptr;
  SnappingPager* scrollViewSeasons = nullptr;
  SnappingPager* scrollViewTeams = nullptr;
  SnappingPager* scrollViewSeasonInfo = nullptr;
  Button* buttonNext = nullptr;
  Text* buttonLabelNext = nullptr;
  Text* labelTitle = nullptr;
  Text* labelTeamOrStatsBig = nullptr;
  Text* labelTeamOrStatsSmall = nullptr;
  GameObject* panelTeamSelect = nullptr;
  GameObject* panelSeasonInfo = nullptr;
  GameObject* pabelSeasonStat = nullptr;
  GameObject* pabelRoundTable = nullptr;
  GameObject* panelKnockOut = nullptr;
  GameObject* panelSeasonOptions = nullptr;
  GameObject* panelSeasonComplete = nullptr;
  Text* labelSeasonInfoStat = nullptr;
  Text* labelSeasonInfoTeamLeftName = nullptr;
  Text* labelSeasonInfoTeamRightName = nullptr;
  Text* labelSeasonInfoTeamLeftStat = nullptr;
  Text* labelSeasonInfoTeamRightStat = nullptr;
  Image* imageSeasonInfoTeamLeftLogo = nullptr;
  Image* imageSeasonInfoTeamRightLogo = nullptr;
  Text* labelSeasonCompleteResult = nullptr;
  Image* imageSeasonCompleteTrophy = nullptr;
  Image* imageSeasonCompleteTeamLogo = nullptr;
  Text* labelSeasonCompleteTeamName = nullptr;
  GameObject* panelRoundTableContent = nullptr;
  Image* panelKnockoutNodeFinalLogo = nullptr;
  Button* buttonReset = nullptr;
  std::vector<Button*> simulateButtons;  // index 0 draw, 1 win, 2 loss

  GameEngineMenu* menuGameModeSelect = nullptr;
  // The match settings menu; without it a match starts at once.
  GameEngineMenu* menuGameSettings = nullptr;
  // Name of the match settings menu, looked up beside this one when not set.
  std::string menuGameSettingsName = "MenuGameSettings";

  // The table and tree colours.
  static constexpr glm::vec4 kHighlightUser{200 / 255.0f, 200 / 255.0f, 88 / 255.0f, 100 / 255.0f};
  static constexpr glm::vec4 kHighlightOpponent{206 / 255.0f, 88 / 255.0f, 90 / 255.0f,
                                                100 / 255.0f};
  static constexpr glm::vec4 kNodeUser{1.0f, 1.0f, 160 / 255.0f, 1.0f};
  static constexpr glm::vec4 kNodeEmpty{160 / 255.0f, 160 / 255.0f, 160 / 255.0f, 200 / 255.0f};

  void OnSeasonSelected(int index, GameObject* page);
  void OnTeamSelected(int index, GameObject* page);
  void OnNextClicked();
  void OnBackClicked();
  void OnResetSeason();
  void OnSeasonInfoSubmit();
  void OnSeasonInfoPanelSelected(int index, GameObject* page);
  void OnOptionsClicked();
  void Simulate(int index);

  void RebuildSeason();
  void VerifySelection();
  void BuildSeasonInfo();
  void BuildRoundTable();
  void BuildKnockout();
  // Where a competition match goes from here: the match settings menu when
  // there is one, else straight to the match with the stored options.
  void StartSeasonMatch();

  void Awake() override;
  void OnDestroy() override;
  void OnMenuShow() override;
  void OnMenuOpened() override;

 private:
  void RebuildSeasonPager();
  void RebuildTeamPager();
  void ShowCompletion();
  void ClearChildren(GameObject* content);
  void FocusInfoPager();
  bool rebuilding_ = false;
  int infoPage_ = 0;
};
