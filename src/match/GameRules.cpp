// The referee: goal and out detection, restart timing, penalty outcomes and
// the shoot-out decision.
#include <cmath>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/Joypad.h"
#include "match/MatchServices.h"
#include "match/Recorder.h"
#include "match/Stick.h"
#include "platform/audio/AudioSource.h"
#include "profile/Defs.h"

namespace {
constexpr float kGoalLine = 45.375f;  // ball over the goal line
constexpr float kTouchLine = 25.25f;  // ball over the touch line
constexpr float kGoalDepth = Game::HALFX + Game::GOALX;

int32_t Code(Game::Out o) {
  return static_cast<int32_t>(o);
}
}  // namespace

// Finds a goal or an out and records it once: while goal or out_ is set the block is skipped,
// until a prepare method clears them. A pending throw-in must be excluded too, because its ball
// lies at z 28.5, already over the touch line.
void Game::checkBall() {
  if (goal == 0 && out_ == 0 && end == 0 && throwin == 0) {
    // The last player on the ball is remembered, so a loose ball that rolls out still has a team
    // to charge it to.
    if (hadBall != -1)
      lastTouch = hadBall;
    else if (lastTouch == -1)
      lastTouch = 0;
    const float x = ball->x(), y = ball->y(), z = ball->z();
    const Team toucher = teamOf(lastTouch);
    if (std::fabs(x) > kGoalLine) {
      // Over the line counts as a goal only inside the box of the goal: not past its back, between
      // the posts and under the bar.
      if (std::fabs(x) <= kGoalDepth && std::fabs(z) <= GOALZ && y <= GOALY) {
        // In the shoot-out both teams aim at the same end, so the shooter's team decides and not
        // the side.
        if (shootout != 0)
          goal = penalty;
        else
          goal = (side == -1 && x > 0) || (side == 1 && x < 0) ? 1 : 2;
        timerSound = 0.0f;
      } else if (shootout == 0) {
        // The end x > 0 is team 2's while side is -1.
        const Team defender = (x > 0) == (side == -1) ? Team::Team2 : Team::Team1;
        // The attackers put it out: goal kick for the defending team. The defenders did: corner
        // for the other team, so Corner1 belongs to team 1.
        if (toucher != defender)
          out_ = Code(defender == Team::Team1 ? Out::Goalkick1 : Out::Goalkick2);
        else
          out_ = Code(defender == Team::Team1 ? Out::Corner2 : Out::Corner1);
      }
      if (out_ == Code(Out::Corner1) || out_ == Code(Out::Corner2)) PlayWhistle(Whistle::KickOff);
    }
    // Comes after the goal-line test and overwrites it, so a ball beyond both lines ends as a
    // throw-in for the team that did not touch it last.
    if (std::fabs(z) > kTouchLine && shootout == 0)
      out_ = Code(toucher == Team::Team1 ? Out::Throwin2 : Out::Throwin1);
    if (isSpace) out_ = 0;

    if (out_ != 0 || goal != 0) {
      // The waits in gameStarters count from this moment, and outPos keeps the spot the restart is
      // built around.
      timer = 0.0f;
      outPos = {x, 0.0f, z};
      for (Stick* s : stick)
        if (s) s->dontRun = true;
      if (goal != 0) {
        // While a penalty is running, the goal goes to the team that shoots it.
        const int32_t team = penalty != 0 ? penalty : goal;
        stat_score[team] += 1;
        if (countsForAchievements() && team == 1) {
          // A penalty goal takes precedence, so a first goal scored from the spot stores the
          // penalty achievement and not the first-goal one.
          if (penalty != 0)
            unlockAchievementAtNextKickoff = Defs::achievementPenaltyGoal;
          else if (stat_score[1] == 1)
            unlockAchievementAtNextKickoff = Defs::achievementFirstGoal;
          else if (stat_score[1] == 3)
            unlockAchievementAtNextKickoff = Defs::achievement3GoalsInGame;
          else if (stat_score[1] == 5)
            unlockAchievementAtNextKickoff = Defs::achievement5GoalsInGame;
        }
        // The party bookkeeping counts the goal for the player on the pitch.
        if (isParty) MatchServices::PartyGoal(CurrentResult(), team);
        if (isSpace) {
          PlayRecordableAudioClip(audioClipCrowdFew, {}, 1.0f);
        } else if (!isTutor) {
          PlayRecordableAudioClip(audioClipCrowdGoal, {}, 1.0f);
          if (!isShootout && shootout == 0 && audioSourceDance) {
            audioSourceDance->PlayDelayed(1.0f);
            if (isRecordingSupported) recorder->RecordAudioClip(audioSourceDance->clip, 1.0f);
          }
        }
      }
      if ((out_ == 1 || out_ == 2) && !isTutor && !isSpace)
        PlayRecordableAudioClip(audioClipCrowdAuuu, {}, 1.0f);
    }
  }
  if (ball->hitPole && !isSpecial() && out_ == 0 && goal == 0) {
    ball->hitPole = false;
    if (!isTutor && !isSpace) PlayRecordableAudioClip(audioClipCrowdAuuu, {}, 1.0f);
    // Saved before hadBall is wiped below, otherwise checkBall would not know who played a ball
    // that goes out off the post.
    if (hadBall != -1) lastTouch = hadBall;
    getBall = hasBall = hadBall = -1;
  }
}

// Turns a finished stop into its restart and then holds back the kick until the taker is ready.
// timer is shared by these waits, so the order of the blocks matters.
void Game::gameStarters() {
  HasCtrl(hasBall, true);
  auto push = [this](Team onlyTeam) {
    return joypad && joypad->ButtonPush(0, true, static_cast<GameTeam>(onlyTeam));
  };
  if (goal != 0 && end == 0 && shootout == 0) {
    // With players in both teams only those of the scoring team may cut the celebration short;
    // otherwise anyone can.
    const Team only =
        HasPlayers(Team::Team1) && HasPlayers(Team::Team2) ? static_cast<Team>(goal) : Team::NotSet;
    if (timer > 15.0f || (timer > 1.0f && push(only))) prepareKickoff();
  }
  if (out_ != 0 && end == 0) {
    const bool isThrowin = out_ == Code(Out::Throwin1) || out_ == Code(Out::Throwin2);
    // A throw-in comes after one second by itself. The other restarts take three, or a button
    // press by the entitled team after one.
    const float wait = isThrowin ? 1.0f : 3.0f;
    const bool forTeam1 =
        out_ == Code(Out::Goalkick1) || out_ == Code(Out::Corner1) || out_ == Code(Out::Throwin1);
    if (timer > wait || (timer > 1.0f && push(forTeam1 ? Team::Team1 : Team::Team2))) {
      switch (static_cast<Out>(out_)) {
        case Out::Goalkick1:
        case Out::Goalkick2:
          prepareGoalkick();
          break;
        case Out::Corner1:
        case Out::Corner2:
          prepareCorner();
          break;
        case Out::Throwin1:
        case Out::Throwin2:
          prepareThrowin();
          break;
        default:
          break;
      }
    }
  }
  if (foul != 0 && end == 0) {
    if (timer > 0.25f && timer < 0.75f) {
      // The jump leaves the window, so the whistle sounds once: 0.26 becomes 0.76.
      timer += 0.5f;
      PlayWhistle(Whistle::Intervention);
    }
    if (timer > 2.5f) {
      penalty = foul == 1 ? 2 : 1;
      preparePenalty();
    }
  }
  if (isTutor && teamOf(hadBall) == Team::Team2 && ball->x() < -15.0f) prepareKickoff();
  // The taker's distance check below sets timer back to 0 while he is still on his way, so this
  // second counts from his arrival. Moving on to 1.5 makes the whistle and the start happen once.
  if (kickoff != 0 && timer >= 1.0f && timer < 1.5f) {
    timer = 1.5f;
    start = 1;
    if (joypad) joypad->ButtonReset(0, true);
    PlayWhistle(Whistle::KickOff);
  }
  // From the second period on, a press before the whistle puts the figures on their spots instead
  // of letting them run.
  if (period >= 2 && kickoff != 0 && start == 0 && push(Team::NotSet))
    for (Stick* s : stick) s->pos3d = s->runTo;
  if (kickoff != 0 || goalkick != 0 || corner != 0 || throwin != 0 || penalty != 0) {
    if (distToRunTo(hasBall) > 0.5f) timer = 0.0f;
    const bool demo = settings->demo;
    const bool human = ControllingUser(hasBall) >= 0;
    // Input is thrown away until the kick may happen: half a second for a human, two seconds for a
    // computer taker, and not before the whistle unless it is a penalty.
    if ((!demo && timer <= 0.5f) || (!human && timer <= 2.0f) || (start == 0 && penalty == 0)) {
      if (joypad) joypad->ButtonReset(0, false);
      touchEndNodeSpace = glm::vec3(0.0f);
    } else if (demo || !human || timer > 10.0f) {
      // A released button is what triggers the kick, so it is faked for demo and computer takers,
      // and for a human who waits more than ten seconds.
      if (joypad) joypad->button1() = Joypad::PUSH_END;
    }
  }
  if (penalty != 0 && penaltyStep == 0) {
    if (joypad) joypad->ButtonReset(0, false);
    touchEndNodeSpace = glm::vec3(0.0f);
    const int b = penalty == 1 ? 0 : 11;
    if (distToRunTo(b) <= 0.5f && distToRunTo(b + 9) <= 0.5f) {
      penaltyStep = 1;
      PlayWhistle(Whistle::KickOff);
    }
    timer = 0.0f;
    out_ = 0;
  }
}

// Judges the shot once penaltyStep has reached 2, and from then on counts it up each frame. It
// runs after checkBall in the frame, so a goal is already known here.
void Game::handlePenalty() {
  if (penalty == 0 || penaltyStep < 2) return;
  ++penaltyStep;
  const int g = penalty == 1 ? 11 : 0;
  const glm::vec3 keeper = stick[g]->pos3d;
  const float x = ball->x();
  const bool holds = std::fabs(keeper.x - x) < 0.4f && std::fabs(keeper.z - ball->z()) < 1.25f;
  // Only a ball still moving outwards is stopped: 10 becomes -2. With the sign turned the test
  // fails in the next frame, so the rebound is applied once.
  if (holds && ((x > 0 && ball->accX() > 0) || (x < 0 && ball->accX() < 0))) {
    ball->setAccX(ball->accX() * -0.2f);
    if (chearer == -1)
      for (int i = 0; i < 2; ++i) PlayRecordableAudioClip(ball->audioClipBallStop, {}, 1.0f);
  }
  if (shootout != 0) {
    // chearer is -1 until the result is known and is set below, so one shot yields one result.
    // Testing x > 45.5 is enough because the shots go to the positive end.
    if (chearer == -1 && (holds || ball->flyTime >= 1.0f || goal != 0 || out_ != 0 || x > 45.5f)) {
      if (goal == 0) {
        PlayRecordableAudioClip(audioClipCrowdGoal, {}, 1.0f);
        out_ = Code(Out::PenaltyMiss);
      }
      // Two shots make a round counted from 0: shots 1 and 2 give 0, shots 3 and 4 give 1.
      if (hud) hud->SetPenaltyResult(penalty, goal != 0, (shootout - 1) / 2);
      const int shooter = penalty == 1 ? 9 : 20;
      chearer = goal != 0 ? shooter : g;
      timer = 0.0f;
      if (chearer != 0 && chearer != 11) RunToBase(chearer);
    }
    if (ball->flyTime > 2.8f) {
      // Must precede preparePenalty, which takes the shooting team from whether period is odd.
      ++period;
      preparePenalty();
      ++shootout;
    }
    return;
  }
  if (holds || ball->flyTime >= 1.0f || ball->hitPole) {
    // A penalty in normal play ends here and the match simply goes on; a rebound then counts as
    // open play.
    if (joypad) joypad->Reset();
    penalty = 0;
  }
}

bool Game::decideShootout() {
  const int s = shootout;
  bool decided = false;
  // shootout numbers the shots from 1, team 1 on the odd ones. A lead decides when it exceeds the
  // shots the other team has left. After shot 7 team 2 has 5 - 7 / 2 = 2 left, so team 1 wins at
  // 3:0, while team 1 has 5 - 8 / 2 = 1 left.
  if (s >= 6 && s <= 9)
    decided = stat_score[1] > stat_score[2] + 5 - s / 2 ||
              stat_score[2] > stat_score[1] + 5 - (s + 1) / 2;
  else if (s >= 10)
    decided = s % 2 == 0;
  // From shot 10 on the score is compared only after even shots, when both teams have had the same
  // number, and a draw goes on.
  bool over = false;
  if (decided && stat_score[1] != stat_score[2]) {
    PlayRecordableAudioClip(audioClipWhistleEnd, {}, 1.0f);
    penaltyStep = shootout = penalty = 0;
    timer = timerSound = 0.0f;
    end = 1;
    endMatch = 1;
    over = true;
  }
  ball->hitPole = false;
  return over;
}
