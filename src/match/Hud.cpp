/*
 * Keeps what the overlay is to show as flags, texts and penalty marks; nothing is drawn here.
 */
#include "match/Hud.h"

#include "match/MatchView.h"
#include "platform/io/Log.h"

void Hud::ShowPenaltyScore(bool show) {
  penaltyScoreShown = show;
}

void Hud::SetPenaltyResult(int32_t team, bool goal, int32_t index) {
  // The team number indexes the mark rows directly, so anything but 1 or 2 is dropped before it
  // reaches them.
  if (team < 1 || team > 2 || index < 0) return;
  penaltyResults.push_back({team, goal, index});
  if (index >= kPairs) {
    // Sudden death: each new pair gets a clean row of marks.
    const int slot = index % kPairs;
    // Team 1's kick at slot 0 wipes both rows, so it must be reported before team 2's, whose mark
    // would otherwise be lost.
    if (slot == 0 && team == 1) penaltyMarks[1].fill(0), penaltyMarks[2].fill(0);
    penaltyMarks[team][slot] = goal ? 1 : 2;
    return;
  }
  // A mark is 1 for a goal and 2 for a miss; 0 is empty.
  penaltyMarks[team][index] = goal ? 1 : 2;
}

void Hud::ShowStatsAfterGame() {
  if (match) statsAfterGame = match->Result();
  statsAfterGameShown = true;
  Log::Info("Hud: statistics after the game");
}

void Hud::ShowTutorDialog(const std::string& title, const std::string& text, bool) {
  tutorDialogTitle = title;
  tutorDialogText = text;
  tutorDialogShown = true;
  Log::Info("Hud: dialog " + title);
}

void Hud::ShowPauseMenu(bool withoutLocation) {
  pauseMenuShown = true;
  pauseMenuWithoutLocation = withoutLocation;
}

void Hud::ShowWarning(const std::string& text) {
  warningText = text;
  Log::Info("Hud: warning " + text);
}

void Hud::HideWarning() {
  warningText.clear();
}

void Hud::ShowSkillgameMenu() {
  skillgameMenuShown = true;
  Log::Info("Hud: skill game result");
}
