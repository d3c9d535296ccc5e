#pragma once
// The team selection of a quick game (and of party mode): each side picks a
// competition from its list, then a team of it from a snapping list. The
// last selection is kept in the store under "QuickGame_..." or
// "PartyMode_..."; Next leads, after the overlay, to the game settings.
#include <string>
#include <vector>

#include "menus/GameEngineMenu.h"

class Button;
class GameEngineMenu;
class MenuManager;
class PanelSeasonSmallPreviewNode;
class PanelTeamNode;
class PanelTeamSelectJoystick;
class ScrollRect;
class SnappingPager;
class Text;
struct SeasonDefinition;
struct TeamDefinition;

class MenuGameModeQuickGame : public GameEngineMenu {
 public:
  static constexpr const char* kSeasonFirst = "Seasonnationalteam";

  GameEngineMenu* menuGameModeSelect = nullptr;  // back
  MenuManager* menuManager = nullptr;
  GameObject* panelSeasonNodesLeft = nullptr;
  GameObject* panelSeasonNodesRight = nullptr;
  ScrollRect* scrollViewSeasonsLeft = nullptr;
  ScrollRect* scrollViewSeasonsRight = nullptr;
  GameObject* panelTeamNodesLeft = nullptr;
  GameObject* panelTeamNodesRight = nullptr;
  SnappingPager* scrollViewTeamsLeft = nullptr;
  SnappingPager* scrollViewTeamsRight = nullptr;
  GameObject* seasonNodeTemplate = nullptr;
  GameObject* teamNodeTemplate = nullptr;
  SeasonDefinition* leftSeasonSelected = nullptr;
  SeasonDefinition* rightSeasonSelected = nullptr;
  TeamDefinition* leftTeamSelected = nullptr;
  TeamDefinition* rightTeamSelected = nullptr;
  Button* buttonNext = nullptr;
  GameObject* teamSelectBackgroundLeft = nullptr;
  GameObject* teamSelectBackgroundRight = nullptr;
  Text* labelQuickGame = nullptr;
  GameEngineMenu* menuGameSettings = nullptr;  // next
  std::string storageKey = "QuickGame";
  GameObject* LoadingScreen = nullptr;
  PanelTeamSelectJoystick* teamSelectLeft = nullptr;
  PanelTeamSelectJoystick* teamSelectRight = nullptr;

  // Seconds the overlay shows after Next (8 unless the build says otherwise).
  static float OverlayDelay();

  void OnMenuShow() override;
  void OnMenuOpened() override;
  void OnLeftSeasonSelected(PanelSeasonSmallPreviewNode* seasonNode);
  void OnRightSeasonSelected(PanelSeasonSmallPreviewNode* seasonNode);
  void OnLeftTeamChanged(int index, GameObject* node);
  void OnRightTeamChanged(int index, GameObject* node);
  void OnNextClicked();
  void OnBackClicked();
  void OnOptionsClicked();
  void SelectSeasonLeft(int delta);
  void SelectSeasonRight(int delta);
  void SaveSelection();
  void VerifySelection();

  // The entries of a side's lists, in order (tests and the benchmark look).
  const std::vector<PanelSeasonSmallPreviewNode*>& seasonNodes(bool left) const {
    return side_[left ? 0 : 1].seasons;
  }
  const std::vector<PanelTeamNode*>& teamNodes(bool left) const {
    return side_[left ? 0 : 1].teams;
  }
  // The "PartyMode" or "QuickGame" key of one stored value ("_LeftTeam" ...).
  std::string Key(const char* suffix) const { return storageKey + suffix; }

  void Awake() override;
  void Update() override;

 private:
  struct Side {
    std::vector<PanelSeasonSmallPreviewNode*> seasons;
    std::vector<PanelTeamNode*> teams;
    PanelSeasonSmallPreviewNode* selectedNode = nullptr;
    GameObject* reported = nullptr;  // the entry the list last settled on
  };
  Side& SideOf(bool left) { return side_[left ? 0 : 1]; }
  void SeasonSelected(bool left, PanelSeasonSmallPreviewNode* node);
  void TeamChanged(bool left, GameObject* node);
  void BuildTeamList(bool left);
  void SelectSeason(bool left, int delta);
  void ClearSeasonNodes(bool left);
  void MarkSelected(bool left);
  void ScrollSeasonList(bool left);
  void OpenGameSettings();
  Side side_[2];
  bool leaving_ = false;
};
