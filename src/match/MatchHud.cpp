/*
 * Holds what the match last asked the display to show, as plain flags, texts and marks. Each call
 * only changes this state and a few also log, so nothing here draws.
 */
#include "match/MatchHud.h"

#include "match/MatchView.h"
#include "platform/io/Log.h"

// A negative value turns into a huge index in the cast, so the one range check rejects both ends.
bool MatchHud::ShowTutor(TutorInfo info) {
  const auto i = static_cast<std::size_t>(info);
  if (i >= shownInfo.size() || shownInfo[i]) return false;
  shownInfo[i] = true;
  return true;
}

void MatchHud::ShowPenaltyScore(bool show) {
  penaltyScoreShown = show;
}

// Kicks with index 5, 6 and 7 all land in slot 5, while penaltyResults keeps each real index. Team
// 1 must be reported first in a shared pair, or its kick wipes team 2's fresh mark.
void MatchHud::SetPenaltyResult(int32_t team, bool goal, int32_t index) {
  if (team < 1 || team > 2 || index < 0) return;
  penaltyResults.push_back({team, goal, index});
  penaltyScoreShown = true;
  const int slot = index < kMarks ? index : kMarks - 1;
  if (team == 1 && slot == kMarks - 1) penaltyMarks[2][slot] = 0;
  penaltyMarks[team][slot] = goal ? 1 : 2;
}

// Takes a copy, so later play doesn't alter the figures; with no match connected the previous copy
// stays.
void MatchHud::ShowStatsAfterGame() {
  if (match) statsAfterGame = match->Result();
  statsAfterGameShown = true;
  Log::Info("Hud: statistics after the game");
}

void MatchHud::ShowTutorDialog(const std::string& title, const std::string& text, bool) {
  tutorDialogTitle = title;
  tutorDialogText = text;
  tutorDialogShown = true;
  Log::Info("Hud: dialog " + title);
}

void MatchHud::ShowPauseMenu(bool withoutLocation) {
  pauseMenuShown = true;
  pauseMenuWithoutLocation = withoutLocation;
}

void MatchHud::ShowWarning(const std::string& text) {
  warningText = text;
  Log::Info("Hud: warning " + text);
}

void MatchHud::HideWarning() {
  warningText.clear();
}

void MatchHud::ShowSkillgameMenu() {
  skillgameMenuShown = true;
  Log::Info("Hud: skill game result");
}
