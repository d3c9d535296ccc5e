// The tutorial's lessons and the easy-difficulty hint, in the order the
// match shows them (each at most once per match; the overlay shows them).
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/Stick.h"

void Game::ShowTutor() {
  if (!hud) return;
  using T = MatchHud::TutorInfo;
  // Each lesson's end sets the timer back: the next follows after 0.5 s of play.
  if (timer > 0.5f) {
    if (tutorShown == 0) {
      hud->ShowTutor(T::welcome);
      tutorShown = 1;
    } else if (tutorShown == 1 && !IsPause()) {
      hud->ShowTutor(T::info1);
      tutorShown = 2;
    } else if (tutorShown == 2 && !IsPause()) {
      hud->ShowTutor(T::info2);
      tutorShown = 3;
    }
  }
  // Defending comes when the opponent first has the ball.
  if (tutorShown == 3 && !IsPause()) {
    const Stick* holder = stickAt(HasBall());
    if (holder && holder->team == Team::Team2) {
      hud->ShowTutor(T::info3);
      tutorShown = 4;
    }
  }
}

void Game::ShowEasyGameInfo() {
  // A demonstration has nobody to read the hint and press OK.
  if (!hud || easyShown != 0 || (settings && settings->demo)) return;
  if (timer > 0.5f) {
    hud->ShowTutor(MatchHud::TutorInfo::easyGame);
    easyShown = 1;
  }
}
