/*
 * Answers the HUD's questions about the match by reading Game's live fields on each call, and
 * passes its pause and replay commands back. Nothing is cached here. A replay is bracketed by
 * StartReplay and EndReplay, which pair the pause with Game::OnPlayback, and both do nothing when
 * called in the wrong state.
 */
#include "match/GameMatchView.h"

#include <cstdio>

#include "match/Game.h"
#include "match/Recorder.h"
#include "match/Stick.h"

std::array<int32_t, 3> GameMatchView::Score() const {
  return game_.stat_score;
}

std::string GameMatchView::ClockText() const {
  if (game_.isSkillgame) return game_.getTimeAsString();
  // For example, 5430 sixtieths give 5430 / 3600 = 1 minute and 1830 / 60 = 30 seconds, shown as
  // 1:30.
  const auto t = static_cast<int64_t>(Game::time);  // sixtieths of a game second
  if (t < 0) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(t / 3600),
                  static_cast<long long>(t % 3600 / 60));
    return buf;
  }
  // Made every frame for the HUD: no printf.
  const int seconds = static_cast<int>(t % 3600 / 60);
  std::string out = std::to_string(t / 3600);
  out += ':';
  out += static_cast<char>('0' + seconds / 10);
  out += static_cast<char>('0' + seconds % 10);
  if (game_.timeAdd > 0) {
    out += " +";
    out += std::to_string(game_.timeAdd);
  }
  return out;
}

int32_t GameMatchView::Period() const {
  return game_.period;
}

bool GameMatchView::InShootout() const {
  return game_.shootout != 0;
}

bool GameMatchView::Ended() const {
  return game_.endMatch != 0;
}

MatchResult GameMatchView::Result() const {
  return game_.CurrentResult();
}

bool GameMatchView::Paused() const {
  return Game::IsPause();
}

bool GameMatchView::ReplaySupported() const {
  return game_.isRecordingSupported;
}

bool GameMatchView::ReplayActive() const {
  return Game::playbackModeActive;
}

int32_t GameMatchView::RecordedFrames() const {
  return Game::recorder ? Game::recorder->RecordSize() : 0;
}

int32_t GameMatchView::BallHolderTeam() const {
  const Stick* s = game_.stickAt(game_.HasBall());
  // Without a ball holder there is no stick, and the answer is 0 instead of a team number.
  return s ? static_cast<int32_t>(s->team) : 0;
}

void GameMatchView::Pause() {
  Game::SetPause(true);
}

void GameMatchView::Resume() {
  Game::SetPause(false);
}

void GameMatchView::ResumeAfterLesson() {
  Game::SetPause(false);
  // Restarts the step timer, so waits measured with it begin anew after the lesson.
  game_.timer = 0.0f;
}

void GameMatchView::StartReplay() {
  // A second start would save the replay's poses over the live ones.
  if (!ReplaySupported() || ReplayActive()) return;
  Game::SetPause(true);
  game_.OnPlayback(true);
}

void GameMatchView::EndReplay() {
  if (!ReplayActive()) return;
  // The live state is put back before the pause ends, so the match does not go on from replay
  // poses.
  game_.OnPlayback(false);
  Game::SetPause(false);
}
