// Team AI without the ball: the per-frame driver, positions by role,
// chasing a loose ball, pressing the holder and winning the ball. The AI only
// gives orders (runTo, flags, actions); the figures move themselves.
#include <algorithm>
#include <cmath>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Joypad.h"
#include "match/Stick.h"
#include "platform/scene/GameObject.h"
#include "platform/util/MathUtil.h"
#include "profile/PlayerProfile.h"

namespace {
bool IsKeeper(int32_t i) {
  return i == 0 || i == 11;
}
// Scaled by 0.1 in updateSticks, these shift the inactive figures by 0.1 to 0.9 so that their row
// is uneven.
constexpr int kJitter[22] = {4, 1, 8, 3, 6, 3, 7, 2, 9, 5, 4, 8, 3, 7, 1, 4, 6, 2, 9, 5, 2, 3};

// Callers compute with the result, as Intercept does in (3 - lvl), so it has to stay within 0 to
// 3. Without settings the level is 1.
int Level(const std::optional<MatchSettings>& s) {
  return s ? std::clamp(s->level, 0, 3) : 1;
}

// updateSticks keeps figures in these actions out of Intercept. A slide is not in the list,
// because Intercept is where a sliding figure wins the ball.
bool Busy(const Stick* s) {
  return s->faint || s->trip || s->standup || s->goaljump || s->pass || s->kick || s->throwin;
}
}  // namespace

// Multiplying a pitch x by this sign gives the progress toward the attacked goal. With side = 1,
// Team1 gets -1, so its figure at x = -30 has progress 30, 15 short of the goal line. Multiplying
// by the sign again turns progress back into pitch x.
float Game::attackSign(int32_t who) const {
  return static_cast<float>(teamOf(who) == Team::Team1 ? -side : side);
}

// A missing figure or ball gives 0, which reads like standing on the ball, so test for both first
// where that matters.
float Game::distToBall(int32_t who) const {
  const Stick* s = stickAt(who);
  if (!s || !ball) return 0.0f;
  return distance(s->pos3d.x, s->pos3d.z, ball->x(), ball->z());
}

float Game::dist2Sticks(int32_t who, int32_t other) const {
  const Stick* a = stickAt(who);
  const Stick* b = stickAt(other);
  if (!a || !b) return 0.0f;
  return distance(a->pos3d.x, a->pos3d.z, b->pos3d.x, b->pos3d.z);
}

float Game::distToPos(int32_t who, const glm::vec3& pos) const {
  const Stick* s = stickAt(who);
  if (!s) return 0.0f;
  return distance(s->pos3d.x, s->pos3d.z, pos.x, pos.z);
}

// Unsigned angle in degrees, 0 to 180, between the directions from the figure to p1 and to p2 on
// the ground. A point on the figure itself has no direction and gives 0.
float Game::angleDiff(int32_t who, const glm::vec3& p1, const glm::vec3& p2) const {
  const Stick* s = stickAt(who);
  if (!s) return 0.0f;
  const glm::vec2 a{p1.x - s->pos3d.x, p1.z - s->pos3d.z};
  const glm::vec2 b{p2.x - s->pos3d.x, p2.z - s->pos3d.z};
  const float la = glm::length(a), lb = glm::length(b);
  if (la == 0.0f || lb == 0.0f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * 180.0f / Mathf::PI;
}

// One AI pass per frame. Each figure gets its own orders first; GoForBall or Defend then
// overwrites runTo for the few that chase or press, so the loop has to come before them.
void Game::updateSticks() {
  if (updateSticksStep) {
    updateSticksStep(*this);
    return;
  }
  if (!ball) return;
  goalieDelayFresh = false;
  passTarget = -1;
  if (HasCtrl(hasBall, false) && penalty == 0) passTarget = StickOnUserPassline(hasBall);
  if (ball->isHeld() && (out_ != 0 || goal != 0))
    ball->setAcceleration(20.0f * ball->dir.x, 0.0f, 20.0f * ball->dir.z);
  // The hold is renewed each frame: RunWithBall and DribbelBall set it again further down while a
  // figure keeps the ball.
  ball->fixedPos = glm::vec3(0.0f);
  // A headed cross that came down and bounced is no longer one.
  if (header && ball->flyTime > 1.0f && ball->bounce) header = false;

  for (int32_t i = 0; i < 22; ++i) {
    Stick* s = stick[i];
    if (!s) continue;
    if (!s->active) {
      const float t = static_cast<float>(kJitter[i]);
      float z = 0.1f * t - 30.0f;
      if (isTutor) z += 1.75f;
      if (isSpace) z -= 1.75f;
      // A row beside the pitch, 1.75 apart: figure 0 stands at x = -18.6, z = -29.6 and figure 21
      // at x = 18.25.
      s->runTo = {1.75f * i - 18.2f - 0.1f * t, 0.0f, z};
      s->doStand();
      continue;
    }
    if (intro != 0) continue;
    // Called for its side effect: joypad->current() becomes the pad of the user steering figure i,
    // or the neutral one.
    HasCtrl(i, true);
    if (chearer != -1) {
      if (i == chearer && CCRANDOM_0_1() < 0.1f) s->doChear(0);
    } else if (goal != 0) {
      if (i == 0 && !isTutor && timerSound > 4.0f) {
        timerSound = 0.0f;
        PlayRecordableAudioClip(isSpace ? audioClipCrowdFew : audioClipCrowdExcite, {}, 1.0f);
      }
      s->dontRun = false;
      if (!isTutor && !IsKeeper(i) && static_cast<int32_t>(s->team) == goal) {
        if (s->life > 1.0f) {
          s->life = 0.0f;
          const float k = static_cast<float>(s->KI);
          const float sx = ball->x() >= 0.0f ? 37.5f : -37.5f;
          // KI gives each figure its own fixed spot in the group: x from 32.5 to 42.5 on the
          // ball's side, z from -12.5 to -7.5.
          s->runTo = {sx + 5.0f * std::sin(k), 0.0f, 2.5f * std::sin(1.2f * k) - 10.0f};
        }
        if (goalChearType == 0) {
          if (CCRANDOM_0_1() < 0.035f) s->doChear(0);
        } else if (distToRunTo(i) < 5.0f) {
          s->doChear(goalChearType);
        }
      } else {
        s->dontRun = true;
        s->defend = 0.0f;
        RunToBase(i);
      }
    } else if (end == 0) {
      // Asked afresh for each figure, since an Intercept earlier in this loop can set foul; the
      // later figures then go to SpecialAI.
      if (isSpecial())
        SpecialAI(i);
      else if (out_ == 0)
        GameAI(i);
      if (!isSpecial() && !Busy(s)) Intercept(i);
    }
  }
  // The state is tested again because the loop above may have led to a foul.
  if (!isSpecial() && out_ == 0 && goal == 0 && end == 0) {
    if (hasBall < 0)
      GoForBall();
    else
      Defend();
  }
  // Renew the dribble hold for the physics steps before the next frame.
  DribbelBall();
}

// One figure's turn in open play. hasBall and getBall are read again before each step because the
// steps change them: DoShotPass clears hasBall and may name a receiver in getBall, and the steps
// after it must already see the ball as played.
void Game::GameAI(int32_t who) {
  int32_t p = 0;
  if (who == hasBall) {
    p = RunWithBall(who);
  } else {
    if (who != getBall) RunNoBall(who);
    if (who == hasBall) p = RunWithBall(who);
  }
  if (who == hasBall) DoShotPass(who, p);
  // Runs in every figure's turn but acts for the receiver. DoHeaderShot clears header when it
  // shoots, so later turns don't shoot again.
  if (header && getBall != -1) DoHeaderShot(getBall);
  if (who == getBall && getBall != -1) RunReceive(who);
  if (getBall == -1 && IsKeeper(who)) CheckGoalLine(who);
}

// Sets where a figure without the ball runs. Targets are renewed on a timer, about every 0.15 for
// keepers and 0.3 for the others, while a user's joystick at the end overrides them on each call.
void Game::RunNoBall(int32_t who) {
  Stick* st = stick[who];
  if (hasBall < 0 || teamOf(hasBall) == st->team) st->defend = 0.0f;
  const float s = attackSign(who);
  const glm::vec3 b = ball->position();
  if (IsKeeper(who)) {
    if (st->timerEvalRun > 0.15f) {
      // Subtracting the interval instead of zeroing the timer keeps the remainder, so the renewals
      // don't drift with the frame rate.
      st->timerEvalRun -= 0.15f;
      if (!st->goaljump && !st->standup) {
        st->runTo.x = st->basePos.x;
        const float f = std::fabs(b.x) > 37.5f ? 0.6f : 0.3f;
        // The keeper shifts to the ball's side by 1.5, or by 3 once the ball is within 7.5 of a
        // goal line, and stands central while it is within 5 of the middle.
        st->runTo.z = b.z > 5.0f ? 5.0f * f : b.z < -5.0f ? -5.0f * f : 0.0f;
      }
    }
  } else if (st->timerEvalRun > 0.3f) {
    st->timerEvalRun -= 0.3f;
    // hadBall, unlike hasBall, still names the passer while a pass is on its way, so the team
    // keeps its attacking shape during the pass.
    const bool attacking = hadBall != -1 && teamOf(hadBall) == st->team;
    const bool defending = hadBall != -1 && teamOf(hadBall) != st->team;
    st->dontWalk = false;
    float r = 5.0f * CCRANDOM_0_1();
    float lo = 0.0f, hi = 0.0f;
    switch (st->role()) {
      case Role::Def:
        lo = -30.0f;
        hi = attacking ? 0.0f : -20.0f;
        break;
      case Role::Mid:
        if (attacking) {
          lo = -15.0f, hi = 15.0f, r += 5.0f;
        } else {
          lo = -20.0f, hi = -5.0f;
        }
        break;
      case Role::Off:
        if (attacking) {
          lo = -5.0f, hi = 25.0f, r += 10.0f;
        } else {
          lo = -10.0f, hi = 5.0f;
        }
        break;
      default:
        break;
    }
    if (defending) r = -r;
    if (attacking || defending) {
      // lo and hi bound the role's zone in attacking direction. For an attacking Mid with r = 7 at
      // progress 5 and the ball at 20, t = 7 + 5 + 1 * 30 = 42, which is over hi, so t becomes 15
      // + 7 = 22.
      float t = r + st->pos3d.x * s + (b.x * s / 20.0f) * (hi - lo);
      if (t > hi) t = hi + r;
      if (t < lo) t = lo + r;
      const float rx = st->runTo.x * s;
      // The old target stays while it lies in a window around t, here 17 to 42 for t = 22, so that
      // figures don't turn at each renewal.
      const bool outside =
          attacking ? (rx < t - 5.0f || rx > t + 20.0f) : (rx < t - 20.0f || rx > t + 5.0f);
      if (outside) st->runTo.x = t * s;
    }
    // Keeps forwards behind the last of the four opposing defenders, indices 12 to 15 or 1 to 4.
    // The line is at least 0, the halfway line; with the last defender at 28 the target is cut to
    // 27.5. A loose ball beyond the line lifts the limit, and a team-mate on the ball further up
    // moves it to himself.
    if (st->role() == Role::Off) {
      const int32_t first = st->team == Team::Team1 ? 12 : 1;
      float e = 0.0f;
      for (int32_t k = first; k < first + 4; ++k) e = std::max(e, stick[k]->pos3d.x * s);
      if (hasBall < 0 && e < b.x * s) e = 999.0f;
      if (hadBall != -1 && teamOf(hadBall) == st->team && stick[hadBall]->pos3d.x * s > e)
        e = stick[hadBall]->pos3d.x * s;
      if (st->runTo.x * s > e) st->runTo.x = (e - 0.5f) * s;
    }
    float zt = 0.0f;
    if (distToBall(who) < 20.0f)
      zt = std::clamp(st->pos3d.z + 0.3f * b.z, st->basePos.z - 7.5f, st->basePos.z + 7.5f);
    else
      zt = st->basePos.z + 2.5f * CCRANDOM_MINUS1_1();
    // Sideways corrections of 2.5 or less are dropped to avoid jitter.
    if (std::fabs(st->runTo.z - zt) > 2.5f) st->runTo.z = zt;
  }
  if (!IsKeeper(who) && HasCtrl(who, false) && kickoff == 0 && !(settings && settings->autoRun) &&
      joypad) {
    const int32_t pad = joypad->currentJoypad;
    const glm::vec2 j = joypad->current().joy;
    const glm::vec3 p = st->pos3d;
    // The stick steers toward the boards at most, as the computer's targets do.
    if (j != glm::vec2(0.0f)) {
      const glm::vec2 to = InBounds({p.x + 12.5f * j.x, p.z + 12.5f * j.y});
      st->runTo = {to.x, 0.0f, to.y};
      // Remembers a point 1.25 ahead at full stick, so that after the stick is let go the figure
      // runs out a short way. (0, 0) means no such point.
      joyRunTo[pad] = InBounds({p.x + 1.25f * j.x, p.z + 1.25f * j.y});
    } else if (joyRunTo[pad] != glm::vec2(0.0f)) {
      st->runTo = {joyRunTo[pad].x, 0.0f, joyRunTo[pad].y};
      st->dontWalk = false;
    } else {
      st->runTo = p;
    }
  }
}

// Sends the nearest able figure of each team to a loose ball. Slots 1 and 2 stand for the teams,
// with indices 0 to 10 in the first. All 22 entries of stick must be set, as they are read without
// a null test.
void Game::GoForBall() {
  const glm::vec3 bp = ball->preview[0];
  int32_t chaser[3] = {-1, -1, -1};
  float d[3] = {0.0f, 1e9f, 1e9f};
  for (int32_t i = 0; i < 22; ++i) {
    const Stick* s = stick[i];
    if (!s->canRun()) continue;
    const int t = i <= 10 ? 1 : 2;
    const float di = distToPos(i, bp);
    if (di < d[t]) {
      d[t] = di;
      chaser[t] = i;
    }
  }
  // A keeper leaves his place only if no opponent is nearer to the ball.
  if (chaser[1] >= 0 && IsKeeper(chaser[1]) && chaser[2] >= 0 && d[2] < d[1]) chaser[1] = -1;
  if (chaser[2] >= 0 && IsKeeper(chaser[2]) && chaser[1] >= 0 && d[1] < d[2]) chaser[2] = -1;
  for (int t = 1; t <= 2; ++t) {
    const int32_t c = chaser[t];
    if (c < 0) continue;
    // The expected receiver keeps the target RunReceive gave it earlier in the frame while it is
    // slow compared with the ball.
    if (c == getBall && !IsKeeper(c) && stick[c]->curSpeed < ball->speed / 70.0f) continue;
    if (std::fabs(ball->x()) < 45.9f) {
      stick[c]->runTo = {bp.x, 0.0f, bp.z};
      stick[c]->dontWalk = true;
    }
  }
}

// Picks one figure to press the holder: the nearest of those ahead of him by up to 15 in his
// attacking direction, else the nearest able one. It is then sent to a point in the holder's way
// that closes in on him the longer the pressing lasts.
void Game::Defend() {
  Stick* h = stick[hasBall];
  h->defend = 0.0f;
  // A keeper holding the ball near a goal line is left alone for five seconds.
  if (IsKeeper(hasBall) && std::fabs(h->pos3d.x) > 35.0f && timeBall < 5.0f) return;
  const float s = attackSign(hasBall);
  const float hx = h->pos3d.x * s;
  const int32_t base = h->team == Team::Team1 ? 11 : 0;  // the defending side's first index
  const bool keeperToo =
      !IsKeeper(hasBall) && std::fabs(hx) > 37.5f && std::fabs(h->pos3d.z) < 5.75f;
  int32_t def = -1;
  float best = 1e9f;
  for (int32_t k = keeperToo ? 0 : 1; k <= 10; ++k) {
    const int32_t i = base + k;
    const Stick* c = stick[i];
    if (!c->canRun()) continue;
    const float cx = c->pos3d.x * s;
    if (cx < hx || cx > hx + 15.0f) continue;
    const float di = dist2Sticks(i, hasBall);
    if (di < best) {
      best = di;
      def = i;
    }
  }
  if (def < 0) {
    for (int32_t k = keeperToo ? 0 : 1; k <= 10; ++k) {
      const int32_t i = base + k;
      if (!stick[i]->canRun()) continue;
      const float di = dist2Sticks(i, hasBall);
      if (di <= best) {
        best = di;
        def = i;
      }
    }
  }
  const int lvl = Level(settings);
  if (def >= 0 && HasCtrl(def, true)) {
    const bool pressing =
        (joypad && joypad->current().ButtonPush(1)) || (settings && settings->autoRun);
    if (!pressing) {
      for (int32_t i = 0; i <= 10; ++i) stick[i]->defend = 0.0f;
      return;
    }
  } else {
    if (def < 0) return;
    Stick* d = stick[def];
    // These draws apply only while defend is 0, so they delay the start of pressing and don't
    // interrupt it. With a pref_defense of 0.5 the last one lets a third of the frames through.
    if (d->defend == 0.0f) {
      for (Stick* f : stick) f->defend = 0.0f;
      if (!IsKeeper(def)) {
        if (lvl == 1 && CCRANDOM_0_1() < 0.5f) return;
        if (lvl == 0 && timeBall < 5.0f) return;
        if (1.5f * CCRANDOM_0_1() > pref_defense[static_cast<int>(d->team)]) return;
      }
    }
  }
  Stick* d = stick[def];
  const float dt = deltaTime();
  // A nonzero defend also lets Intercept take the ball without waiting for interceptCnt. It grows
  // by 1 a second at the lower levels and by up to 3 for Def and Mid at level 3.
  d->defend += (lvl == 3 ? 2.0f : 1.0f) * dt;
  if (lvl == 3) d->dontWalk = true;
  if (lvl >= 2 && d->role() == Role::Def) {
    d->defend += dt;
    d->dontWalk = true;
  } else if (lvl >= 2 && d->role() == Role::Mid) {
    d->defend += dt;
  }
  // With defend at 0.5 the target is 4 units in front of the holder; from about 2.5 on it is
  // practically at his feet.
  const float f = std::max(1.0f - d->defend / 2.5f, 0.01f);
  d->runTo = {std::clamp(h->pos3d.x + 5.0f * s * f, -42.75f, 42.75f), 0.0f, 0.98f * h->pos3d.z};
}

// Decides whether a figure wins, blocks or slides for a ball its team doesn't hold. Without
// contact it may only start a slide; with contact it brings down the holder, if any, and then
// takes, frees or deflects the ball.
void Game::Intercept(int32_t who) {
  if (who == hasBall) return;
  Stick* st = stick[who];
  if (hasBall >= 0 && teamOf(hasBall) == st->team) return;
  if (ball->flyTime <= 0.25f && ball->speed < 40.0f) return;
  const float dt = deltaTime();
  float reach = 1.0f;
  // A holder who waits too long is easier to rob by a figure already at its target: after 4
  // seconds the reach is 3 instead of 1.
  if (distToRunTo(who) < 0.5f && hasBall >= 0 && timeBall > 2.0f) reach = 1.0f + 0.5f * timeBall;
  const float db = distToBall(who);
  if (db < reach)
    st->interceptCnt += dt;
  else if (st->interceptCnt > 0.0f)
    st->interceptCnt -= dt;
  const bool user = HasCtrl(who, true);
  const bool contact =
      (db < 1.0f || (hasBall >= 0 && dist2Sticks(who, hasBall) < 1.0f)) && ball->y() < 3.375f;
  const int lvl = Level(settings);
  const int team = static_cast<int>(st->team);
  if (!contact) {
    if (hasBall < 0) return;
    const Stick* h = stick[hasBall];
    const glm::vec3 slideTo{h->pos3d.x + 1.5f * h->runDir.x, 0.0f, h->pos3d.z + 0.6f * h->runDir.y};
    if (!user) {
      // Drawn each frame, so the chance is small: a pref_defense of 0.5 gives 1.5 percent.
      if (IsKeeper(who) || CCRANDOM_0_1() >= pref_defense[team] / 33.3f) return;
      const float r2 = CCRANDOM_0_1();
      if (lvl == 0 || (lvl == 1 && r2 < 0.33f)) return;
      // Within 15 of a goal line most slides are dropped, and more so with each penalty in
      // stat_penalty: 80 percent at none, all of them from two on.
      if (std::fabs(st->pos3d.x) > 30.0f && r2 < 0.8f + 0.1f * stat_penalty[team]) return;
      const float dh = dist2Sticks(who, hasBall);
      if (!st->canRun() || dh <= 2.5f || dh >= 3.2f || ball->y() >= 2.7f) return;
      st->runTo = slideTo;
      st->doSlide();
    } else if (joypad && joypad->current().ButtonPush(2) && st->canRun()) {
      st->runTo = slideTo;
      st->doSlide();
      joypad->ButtonReset(0, false);
    }
    return;
  }
  if (hasBall >= 0 && IsKeeper(hasBall) && std::fabs(stick[hasBall]->pos3d.x) > 35.0f &&
      timeBall < 5.0f)
    return;
  if (hasBall < 0 && IsKeeper(hadBall) && ball->flyTime < 1.0f) return;
  const bool sliding = st->slide != 0;
  // Time near the ball needed before it can be taken: 0.1 s at level 0, 0.033 s at level 2, none
  // at level 3. Sliding, pressing, a loose ball or a fast one needs no wait.
  if (!sliding && st->defend == 0.0f && hasBall >= 0 && ball->speed < 40.0f &&
      st->interceptCnt < (3 - lvl) * 0.0333f)
    return;
  if (hasBall >= 0) {
    int ragdolls = 0;
    for (const Stick* f : stick) ragdolls += f->isPhysics();
    Stick* h = stick[hasBall];
    if (sliding && ragdolls < 3 && st->timer < 0.3f)
      h->doFaint();
    else
      h->doTrip(true);
    const float hs = attackSign(hasBall);
    // foul takes the number of the tackling team. From then on isSpecial() holds and open play
    // stops for the rest of the frame.
    if (sliding && !isSpace && !isTutor && std::fabs(h->pos3d.x) > 30.5f &&
        std::fabs(h->pos3d.z) < 14.5f && ball->x() * hs > 0.0f && CCRANDOM_0_1() < 0.9f) {
      timer = 0.0f;
      foul = team;
    }
    PlayRecordableAudioClip(ball->audioClipBallStop, {}, 1.0f);
  }
  const bool keeper = IsKeeper(who);
  if ((ball->speed < 40.0f && !st->receive) || keeper) {
    if (!sliding && !isSkillgame) st->doReceive(ball->y() > 3.0f && !keeper);
    ball->setAcceleration(0.0f, 0.0f, 0.0f);
    if (ball->x() >= HALFX) ball->setX(44.0f);
    if (ball->x() <= -HALFX) ball->setX(-44.0f);
    getBall = -1;
    // A slide only frees the ball: with no holder left, GoForBall sends both teams after it in the
    // same frame.
    if (sliding) {
      hasBall = hadBall = -1;
    } else {
      lastPass = -1;
      hasBall = hadBall = who;
      SetCtrl(who, false);
      PlayRecordableAudioClip(ball->audioClipBallStop, {}, 1.0f);
    }
    if (user && (sliding || keeper) && joypad) joypad->ButtonReset(0, false);
  } else if (!sliding && hadBall != -1 && teamOf(hadBall) != st->team) {
    int ragdolls = 0;
    for (const Stick* f : stick) ragdolls += f->isPhysics();
    if (ragdolls < 2)
      st->doFaint();
    else
      st->doTrip(true);
    const glm::vec3 v = ball->velocity();
    const float r = CCRANDOM_MINUS1_1();
    // The ball bounces off the body: the x factor lies between -0.3 and -0.1, so a speed of 50
    // comes back as 5 to 15.
    ball->setAcceleration(v.x * (r / 10.0f - 0.2f), v.y * 1.2f, v.z * 0.2f);
    getBall = -1;
    lastTouch = who;
    hasBall = hadBall = -1;
    PlayRecordableAudioClip(ball->audioClipBallStop, {}, 1.0f);
  }
  timeBall = 0.0f;
  evalRun = 0.0f;
  if (st->defend != 0.0f) {
    if (user && joypad) joypad->ButtonReset(0, false);
    st->defend = 0.0f;
  }
}
