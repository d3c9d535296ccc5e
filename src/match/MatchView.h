#pragma once
// What a screen may see of the match under way and ask of it: the overlay,
// the pause and statistics menu and the replay menu read the score, the clock,
// the statistics and the mode here and send their requests through the named
// operations, so no screen writes the match's own fields. The interface uses
// only the result record and standard types: a lower layer could hold it.
#include <array>
#include <cstdint>
#include <string>

#include "competitions/records/MatchResult.h"

class MatchView {
 public:
  virtual ~MatchView() = default;

  // Goals, shoot-out goals included; index 1 team 1, 2 team 2.
  virtual std::array<int32_t, 3> Score() const = 0;
  // The clock as the overlay shows it: "9:05", "45:07 +3" once the stoppage
  // is drawn; in the skill game its seconds with hundredths.
  virtual std::string ClockText() const = 0;
  virtual int32_t Period() const = 0;
  virtual bool InShootout() const = 0;
  // The final whistle has gone.
  virtual bool Ended() const = 0;
  // Teams, statistics and mode, as the match would hand them over now.
  virtual MatchResult Result() const = 0;
  virtual bool Paused() const = 0;
  virtual bool ReplaySupported() const = 0;
  virtual bool ReplayActive() const = 0;
  // Frames the replay recorder holds (it starts over at each kick-off).
  virtual int32_t RecordedFrames() const = 0;
  // The team of the figure holding the ball: 1 or 2; 0 with nobody.
  virtual int32_t BallHolderTeam() const = 0;

  // Requests. Each is safe to repeat: pausing a paused match changes nothing.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // A lesson dialog's end: play resumes and the lesson timer starts again.
  virtual void ResumeAfterLesson() = 0;
  // The replay freezes the match (paused, live poses kept) and ends by restoring it.
  virtual void StartReplay() = 0;
  virtual void EndReplay() = 0;
};
