// Setting up restarts: ball placed, taker chosen, everybody sent to a spot.
#include <algorithm>
#include <cmath>

#include "match/Ball.h"
#include "match/CameraMove.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "match/MatchServices.h"
#include "match/Recorder.h"
#include "match/Stick.h"
#include "platform/audio/AudioSource.h"

namespace {
int32_t Code(Game::Out o) {
  return static_cast<int32_t>(o);
}
// The first index of each team of eleven is its keeper.
bool IsKeeper(int i) {
  return i == 0 || i == 11;
}
}  // namespace

// Sends both teams to their base spots, then overrides the targets of the taker, his partner and
// the waiting opponent. It reads goal to choose the kicking team and clears it only near the end,
// so that reset must stay below the tests.
void Game::prepareKickoff() {
  if (audioSourceDance) audioSourceDance->Stop();
  timeSincePrepareKickoff = 0.0f;
  // checkBall stores the achievement at the goal and it is unlocked here. Clearing the text keeps
  // it from being sent again at the next kick-off.
  if (!unlockAchievementAtNextKickoff.empty()) {
    MatchServices::UnlockAchievement(unlockAchievementAtNextKickoff);
    unlockAchievementAtNextKickoff.clear();
  }
  // The recording starts afresh with each kick-off, and FrameSequence adds frames again once
  // timeSincePrepareKickoff reaches one second.
  if (recorder) recorder->Reset();
  for (int i = 0; i < 22; ++i) {
    Stick* s = stick[i];
    s->doStand();
    s->dontRun = false;
    s->defend = 0.0f;
    RunToBase(i);
    // After a goal the figures are placed at their base at once. At other kick-offs they run
    // there.
    if (goal != 0) s->pos3d = {s->runTo.x, 0.0f, s->runTo.z};
  }
  // The sign that puts team 1 in its own half: side -1 gives a = 1, so stick 9 stands at x -1.25
  // and opponent 20 waits at 12.5.
  const float a = static_cast<float>(-side);
  // The team that conceded kicks off. Without a goal side decides, and in the tutorial it is team
  // 1 in either case.
  const bool team1 = goal == 2 || (goal == 0 && side == -1) || isTutor;
  if (team1) {
    stick[9]->runTo = {-1.25f * a, 0.0f, 0.0f};
    stick[8]->runTo = {-0.75f * a, 0.0f, -5.5f};
    stick[20]->runTo = {12.5f * a, 0.0f, 0.0f};
    if (isSpace) {
      stick[20]->runTo = {17.5f * a, 0.0f, 2.5f};
      stick[19]->runTo = {18.5f * a, 0.0f, -3.5f};
    }
    hasBall = hadBall = 9;
    getBall = -1;
    kickoff = 1;
    SetCtrl(9, true);
  } else {
    stick[20]->runTo = {1.25f * a, 0.0f, 0.0f};
    stick[19]->runTo = {0.75f * a, 0.0f, -5.5f};
    stick[9]->runTo = {-12.5f * a, 0.0f, 0.0f};
    if (isSpace) {
      stick[9]->runTo = {-17.5f * a, 0.0f, 2.5f};
      stick[8]->runTo = {-18.5f * a, 0.0f, -3.5f};
    }
    hasBall = hadBall = 20;
    getBall = -1;
    kickoff = 2;
    SetCtrl(20, true);
  }
  hasCtrl.fill(-1);
  SetCtrls({9, 8, 10, 7});
  SetCtrls({20, 21, 19, 18});
  ball->reset(0.0f, 0.0f, 0.0f);
  if (goal != 0 && cameraMove) cameraMove->Reset();
  goal = out_ = 0;
  timer = 0.0f;
  goalkick = corner = throwin = penalty = penaltyStep = 0;
  goalChearType = rnd(0, 4);
}

void Game::prepareGoalkick() {
  for (int i = 0; i < 22; ++i) {
    stick[i]->dontRun = false;
    stick[i]->defend = 0.0f;
    RunToBase(i);
  }
  const float a = static_cast<float>(-side);
  // The kick is taken on the half of the goal where the ball went out; z of exactly 0 counts as
  // the negative half.
  const float pz = outPos.z > 0 ? 6.0f : -6.0f;
  if (out_ == Code(Out::Goalkick2)) {
    ball->reset(40.0f * a, 0.0f, pz);
    // The keeper starts behind the ball. With side -1 and pz 6 the ball lies at (40, 6) and he
    // goes to (44.5, 5.4).
    stick[11]->runTo = {44.5f * a, 0.0f, 0.9f * pz};
    hasBall = hadBall = 11;
    SetCtrl(11, true);
  } else {
    ball->reset(-40.0f * a, 0.0f, pz);
    stick[0]->runTo = {-44.5f * a, 0.0f, 0.9f * pz};
    hasBall = hadBall = 0;
    SetCtrl(0, true);
  }
  // Takes over the code before out_ is cleared on the next line, so gameStarters sees a goal kick
  // pending and no longer an out.
  goalkick = out_;
  goal = out_ = 0;
  timer = 0.0f;
  chearer = -1;
}

void Game::prepareCorner() {
  const bool corner1 = out_ == Code(Out::Corner1);
  // Points to the end where the corner is taken: for Corner1 with side -1 it is +1, the end at x >
  // 0.
  const float b = static_cast<float>(corner1 ? -side : side);
  const Team attacking = corner1 ? Team::Team1 : Team::Team2;
  for (int i = 0; i < 22; ++i) {
    Stick* s = stick[i];
    s->dontRun = false;
    s->defend = 0.0f;
    if (IsKeeper(i)) {
      RunToBase(i);
      continue;
    }
    const bool att = s->team == attacking;
    // The shift from the base spot towards that end. With b = 1 an attacking Off figure based at x
    // -5 goes to about 35, and a defending Def figure based at 30 to about 40.
    float c = 0.0f;
    switch (s->role()) {
      case Role::Off:
        c = att ? 40.0f : 15.0f;
        break;
      case Role::Mid:
        c = att ? 47.5f : 15.0f;
        break;
      case Role::Def:
        c = att ? 42.5f : 10.0f;
        break;
      default:
        break;
    }
    const float r1 = CCRANDOM_MINUS1_1(), r2 = CCRANDOM_MINUS1_1();
    s->runTo = {s->basePos.x + 2 * r1 + c * b, 0.0f, s->basePos.z + 2 * r2};
  }
  const float pz = outPos.z > 0 ? 24.5f : -24.5f;
  // Keeps team 1's taker among the active figures: isSpace has no 5, 6 or 7, and the tutorial has
  // 6 but not 7.
  const int k = isSpace ? (pz > 0 ? 9 : 8) : pz <= 0 ? 5 : isTutor ? 6 : 7;
  const float fs = static_cast<float>(side);
  if (corner1) {
    ball->reset(-44.5f * fs, 0.0f, pz);
    // Outside the ball on both axes: 45.5 against 44.5 in x, and 26.95 against 24.5 in z.
    stick[k]->runTo = {-45.5f * fs, 0.0f, 1.1f * pz};
    hasBall = hadBall = k;
    SetCtrl(k, true);
    SetCtrl(pz < 0 ? 13 : 14, true);
  } else {
    ball->reset(44.5f * fs, 0.0f, pz);
    stick[k + 11]->runTo = {45.5f * fs, 0.0f, 1.1f * pz};
    hasBall = hadBall = k + 11;
    SetCtrl(k + 11, true);
    SetCtrl(pz < 0 ? 2 : 3, true);
  }
  corner = out_;
  goal = out_ = 0;
  timer = 0.0f;
  chearer = -1;
}

void Game::prepareThrowin() {
  const bool throwin1 = out_ == Code(Out::Throwin1);
  const Team throwing = throwin1 ? Team::Team1 : Team::Team2;
  for (int i = 0; i < 22; ++i) {
    Stick* s = stick[i];
    s->dontRun = false;
    s->defend = 0.0f;
    if (IsKeeper(i)) {
      RunToBase(i);
      continue;
    }
    // The central midfielder stands for his team, and the team's field players shift by his
    // distance to the ball.
    const Stick* ref = stick[s->team == Team::Team1 ? 6 : 17];
    const bool sameSign =
        (outPos.x < 0 && ref->basePos.x < 0) || (outPos.x > 0 && ref->basePos.x > 0);
    const float L = sameSign ? 3.0f : 8.0f;
    // The limit is 15 when the ball is in the half where the midfielder is based, otherwise 40.
    // With him at x -15 and the ball out at 30, the distance 45 is cut to 40; Def figures then
    // move 28 and Mid figures 32.
    float shift = std::clamp(outPos.x - ref->basePos.x, -5 * L, 5 * L);
    if (s->role() == Role::Def) shift *= 0.7f;
    if (s->role() == Role::Mid) shift *= 0.8f;
    // The throwing team moves 5 towards the touch line in question, the other team 2.5 away from
    // it.
    float dz = s->team == throwing ? 5.0f : -2.5f;
    if (outPos.z < 0) dz = -dz;
    const float r1 = CCRANDOM_MINUS1_1(), r2 = CCRANDOM_MINUS1_1();
    float z = s->basePos.z + 2 * r2 + dz;
    if (z > 20)
      z -= 5;
    else if (z < -20)
      z += 5;
    s->runTo = {s->basePos.x + 2 * r1 + shift, 0.0f, z};
  }
  const float z1 = outPos.z > 0 ? 30.0f : -30.0f;
  // Defenders and midfielders only, 1 to 7 or 12 to 18, so neither a keeper nor a forward throws.
  // The nearest by present position is chosen.
  const int first = throwin1 ? 1 : 12;
  int taker = -1;
  float best = 9999.0f;
  for (int i = first; i < first + 7; ++i) {
    if (!stick[i]->active) continue;
    const float d = distance(stick[i]->pos3d.x, stick[i]->pos3d.z, outPos.x, z1);
    if (d < best) {
      best = d;
      taker = i;
    }
  }
  if (taker < 0) taker = first;  // no active field player: the first one throws
  stick[taker]->runTo = {outPos.x, 0.0f, z1};
  ball->reset(outPos.x, 0.0f, 0.95f * z1);
  hasBall = hadBall = taker;
  SetCtrl(taker, true);
  throwin = out_;
  goal = out_ = 0;
  timer = 0.0f;
}

void Game::preparePenalty() {
  float a = 1.0f;
  if (foul != 0) {
    // foul holds the team that committed it, so the other one shoots.
    penalty = foul == 2 ? 1 : 2;
    if (penalty == 1)
      a = side == 1 ? -1.0f : 1.0f;
    else
      a = side == -1 ? -1.0f : 1.0f;
    const Team shooting = static_cast<Team>(penalty);
    for (int i = 0; i < 22; ++i) {
      if (IsKeeper(i)) continue;
      Stick* s = stick[i];
      // Only x is changed here, and z stays from the earlier target. Figures in the middle lane
      // wait at about 25.5, wide ones at 29, and the shooter's own defenders at 20, further from
      // the ball at 35.
      const float d = s->team == shooting && s->role() == Role::Def ? 20.0f
                      : std::fabs(s->runTo.z) < 7.5f                ? 25.5f
                                                                    : 29.0f;
      s->runTo.x = a * (d + 0.45f * CCRANDOM_MINUS1_1());
    }
  } else {
    // Shoot-out shots alternate by period: 5 is odd and gives team 1, 6 gives team 2. They are all
    // taken at the end x > 0.
    penalty = period % 2 == 1 ? 1 : 2;
    a = 1.0f;
    for (int i = 0; i <= 10; ++i) {
      const float r1 = CCRANDOM_MINUS1_1(), r2 = CCRANDOM_MINUS1_1();
      stick[i]->runTo = {23.5f + 0.5f * i + 0.5f * r1, 0.0f, 3.75f + 0.95f * i + 0.25f * r2};
      const float r3 = CCRANDOM_MINUS1_1(), r4 = CCRANDOM_MINUS1_1();
      stick[i + 11]->runTo = {23.5f + 0.5f * i + 0.5f * r3, 0.0f, -3.75f - 0.95f * i + 0.25f * r4};
    }
  }
  const int s = penalty == 1 ? 9 : 20;
  const int g = penalty == 1 ? 11 : 0;
  // Shooter and keeper come after the loops, which gave them other targets. The shooter starts 4
  // units behind the ball.
  stick[s]->runTo = {31.0f * a, 0.0f, 0.0f};
  stick[g]->runTo = {44.0f * a, 0.0f, 0.0f};
  ball->reset(35.0f * a, 0.0f, 0.0f);
  for (Stick* f : stick) {
    f->dontRun = false;
    f->defend = 0.0f;
  }
  hasBall = hadBall = s;
  SetCtrl(s, true);
  SetCtrl(g, true);
  foul = goal = out_ = 0;
  timer = 0.0f;
  penaltyStep = 0;
  chearer = -1;
}
