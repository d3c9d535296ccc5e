/*
 * Lets a caller such as the HUD read and steer a running match through the MatchView interface,
 * with a Game behind it.
 */
#pragma once
// The match controller seen through MatchView.
#include "match/MatchView.h"

class Game;

class GameMatchView final : public MatchView {
 public:
  explicit GameMatchView(Game& game) : game_(game) {}

  std::array<int32_t, 3> Score() const override;
  std::string ClockText() const override;
  int32_t Period() const override;
  bool InShootout() const override;
  bool Ended() const override;
  MatchResult Result() const override;
  bool Paused() const override;
  bool ReplaySupported() const override;
  bool ReplayActive() const override;
  int32_t RecordedFrames() const override;
  int32_t BallHolderTeam() const override;

  void Pause() override;
  void Resume() override;
  void ResumeAfterLesson() override;
  void StartReplay() override;
  void EndReplay() override;

 private:
  // Held by reference, so answers follow the running match and the Game must outlive this view.
  Game& game_;
};
