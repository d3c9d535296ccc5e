#pragma once
// What the match asks of the heads-up display. This keeps the state the
// match sets (the shoot-out marks, the panels and dialogs asked for) so the
// match runs and can be checked without a screen; the drawn overlay of the
// match scene derives from it and adds its screens on top.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "competitions/records/MatchResult.h"
#include "platform/scene/Component.h"

class MatchView;

class MatchHud : public Component {
 public:
  // A shoot-out mark: 0 not taken, 1 scored, 2 missed.
  static constexpr int kMarks = 6;
  std::array<std::array<int32_t, kMarks>, 3> penaltyMarks{};  // [team][slot], teams 1 and 2
  struct PenaltyResult {
    int32_t team;
    bool goal;
    int32_t index;
  };
  std::vector<PenaltyResult> penaltyResults;  // every kick reported, in order
  bool penaltyScoreShown = false;
  bool statsAfterGameShown = false;
  bool pauseMenuShown = false;
  bool pauseMenuWithoutLocation = false;
  std::string tutorDialogTitle, tutorDialogText;
  bool tutorDialogShown = false;
  // The warning line over the pitch (the skill game's penalty); empty when hidden.
  std::string warningText;
  bool skillgameMenuShown = false;
  // The match as the overlay sees it; the match connects it at scene start.
  MatchView* match = nullptr;
  // What the statistics screen shows: the match's result when it was opened.
  MatchResult statsAfterGame;

  // The lessons, each shown at most once per match.
  enum class TutorInfo { welcome = 0, info1 = 1, info2 = 2, info3 = 3, easyGame = 4, end = 5 };
  std::array<bool, 6> shownInfo{};
  // Marks the lesson shown; false (and nothing) when it already was. The
  // overlay adds the dialog with the lesson's text.
  virtual bool ShowTutor(TutorInfo info);

  virtual void ShowPenaltyScore(bool show);
  // Pair index from 0. Pairs from the sixth on share the sixth slot: team 1's
  // kick clears team 2's mark there, so sudden death shows the current pair.
  virtual void SetPenaltyResult(int32_t team, bool goal, int32_t index);
  virtual void ShowStatsAfterGame();
  virtual void ShowTutorDialog(const std::string& title, const std::string& text, bool withLesson);
  virtual void ShowPauseMenu(bool withoutLocation);
  virtual void ShowWarning(const std::string& text);
  virtual void HideWarning();
  virtual void ShowSkillgameMenu();
};
