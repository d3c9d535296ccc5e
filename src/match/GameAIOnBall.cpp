// Team AI around the ball in open play: the holder's dribble, shot and pass,
// the receiver meeting the ball, headed crosses and the goalkeeper's saves.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
int Level(const std::optional<MatchSettings>& s) {
  return s ? std::clamp(s->level, 0, 3) : 1;
}
// Directions to dribble in, x forward and z sideways, ordered from straight ahead to straight
// back; RunWithBall takes the first free one. The last pair ends the list.
constexpr std::array<std::pair<int, int>, 17> kFan{{{30, 0},
                                                    {29, 5},
                                                    {29, -5},
                                                    {26, 10},
                                                    {26, -10},
                                                    {22, 15},
                                                    {22, -15},
                                                    {17, 21},
                                                    {17, -21},
                                                    {10, 27},
                                                    {10, -27},
                                                    {0, 30},
                                                    {0, -30},
                                                    {-22, 15},
                                                    {-22, -15},
                                                    {-30, 0},
                                                    {999, 999}}};

// Mean position of both hands; the figure's chest when the model has none.
glm::vec3 Hands(const Stick* s) {
  const GameEngineAnimatedCharacter* c = s->animatedCharacter;
  if (c && c->transformLeftHand && c->transformRightHand)
    return 0.5f * (c->transformLeftHand->transform().position() +
                   c->transformRightHand->transform().position());
  return s->pos3d + glm::vec3(0.0f, 1.5f, 0.0f);
}
}  // namespace

// Steers the holder and returns PASS_, SHOT_ or 0 for GameAI to hand to DoShotPass, which drops
// the answer for a figure that a user steers. The computer's choice comes first; a user's joystick
// then overwrites runTo at the end.
int32_t Game::RunWithBall(int32_t who) {
  Stick* h = stick[who];
  const float s = attackSign(who);
  const float X = h->pos3d.x * s, Z = h->pos3d.z;
  const float dt = deltaTime();
  const int lvl = Level(settings);
  const int team = static_cast<int>(h->team);
  const bool keeper = IsKeeper(who);
  const bool user = HasCtrl(who, true);
  int32_t p = 0;
  if (!h->receive && !h->kick) {
    timeBall += dt;
    h->dontWalk = true;
    // Set to 0.333 when a dribble direction is looked for, so a new direction comes about three
    // times a second. Field players also wait for it before a shot or pass.
    evalRun -= dt;
    const float r1 = CCRANDOM_0_1(), r2 = CCRANDOM_0_1();
    const int32_t first = h->team == Team::Team1 ? 0 : 11;
    if (keeper) {
      // A keeper near his line may hold the ball for 1.5 s; further out he plays it at once.
      if (std::fabs(X) < 40.0f || timeBall > 1.5f) p = CCRANDOM_0_1() < 0.5f ? PASS_ : SHOT_;
    } else if (std::fabs(Z) < 15.0f && X < 42.5f &&
               X > 5.0f * (r2 + (r1 <= 0.25f * pref_offense[team] ? 3.5f : 5.0f)) &&
               evalRun <= 0.0f) {
      p = SHOT_;
    } else if (evalRun <= 0.0f &&
               timeBall > CCRANDOM_0_1() * static_cast<float>(static_cast<int>(h->role()))) {
      for (int32_t i = first + 1; i < first + 11; ++i)
        if (i != who && stick[i]->active && stick[i]->pos3d.x * s > X) p = PASS_;
      if (std::fabs(Z) > 15.0f && X >= 35.0f) p = PASS_;
    } else if (X > 30.0f && evalRun <= 0.0f) {
      p = PASS_;
    } else if (evalRun <= 0.0f) {
      evalRun = 0.333f;
      std::array<std::pair<int, int>, 17> fan = kFan;
      for (auto& [c, e] : fan) {
        // The end marker must stay unchanged, since the search below stops on its value.
        if (c == 999) break;
        if (X > 25.0f) {
          const float a = Z > 0.0f ? (X > 35.0f ? -1.0f : -0.5f) : (X > 35.0f ? 1.0f : 0.5f);
          const float fc = static_cast<float>(c), fe = static_cast<float>(e);
          c = static_cast<int>(std::cos(a) * fc + std::sin(a) * fe);
          e = static_cast<int>(std::sin(a) * fc + std::cos(a) * fe);
        } else {
          const int b = static_cast<int>(1.25f * h->runDir.y);
          // Mirrored for Z > 0 so that the first of each pair, which is tried first, points to the
          // middle of the pitch: {29, 5} then leads to the -5 side.
          e = Z > 0.0f ? b - e : e + b;
        }
      }
      const Role role = h->role();
      // A figure far ahead of its role's usual area skips the long forward directions and so turns
      // sideways or back.
      const bool noLong = (role == Role::Def && X > 10.0f) || (role == Role::Mid && X > 20.0f) ||
                          (role == Role::Off && X > 35.0f);
      const int32_t opp = h->team == Team::Team1 ? 11 : 0;
      int chosen = -1;
      for (int k = 0; fan[k].first != 999 || fan[k].second != 999; ++k) {
        const float dx = static_cast<float>(fan[k].first), dz = static_cast<float>(fan[k].second);
        if (noLong && dx > 17.0f) continue;
        // The point tested is nearer than the one run to: straight ahead it is 4.95 away, while
        // runTo below lies 7.5 away.
        const float tx = X + 0.165f * dx, tz = Z + 0.165f * dz;
        if (std::fabs(tx) > 42.5f || std::fabs(tz) > 22.5f) continue;
        bool blocked = false;
        for (int32_t i = opp; i < opp + 11 && !blocked; ++i) {
          const Stick* o = stick[i];
          if (!o->active) continue;
          const float ox = o->pos3d.x * s, oz = o->pos3d.z;
          const float dt2 = distance(ox, oz, tx, tz);
          // An opponent blocks a point if within 3.5 of it and closer to it than to the holder, so
          // one at the holder's back doesn't count.
          blocked = dt2 < 3.5f && dt2 < distance(ox, oz, X, Z);
        }
        if (!blocked) {
          chosen = k;
          break;
        }
        if (k + 1 >= static_cast<int>(fan.size())) break;
      }
      float g = 0.0f;
      if (lvl > 0) {
        // Swerves away from the side where an opponent less than 2.5 ahead is closer. The swerve
        // is 2.5 at level 1, 3.75 at level 2 and 5 at level 3; level 0 has none.
        float hz = 999.0f, lz = 999.0f;
        for (int32_t i = opp + 1; i < opp + 11; ++i) {
          const Stick* o = stick[i];
          if (!o->active) continue;
          const float ahead = o->pos3d.x * s - X;
          if (ahead <= 0.0f || ahead >= 2.5f) continue;
          const float dz = std::fabs(o->pos3d.z - Z);
          if (o->pos3d.z > Z)
            hz = std::min(hz, dz);
          else
            lz = std::min(lz, dz);
        }
        if (hz < lz && hz < 5.0f)
          g = -5.0f;
        else if (lz < hz && lz < 5.0f)
          g = 5.0f;
        if (lvl == 1) g *= 0.5f;
        if (lvl == 2) g *= 0.75f;
      }
      if (chosen >= 0) {
        const float dx = static_cast<float>(fan[chosen].first);
        const float dz = static_cast<float>(fan[chosen].second);
        h->runTo = {h->pos3d.x + 0.25f * s * dx, 0.0f, h->pos3d.z + 0.25f * dz + g};
      } else {
        p = PASS_;
      }
    }
  }
  if (keeper && !h->goaljump && (!user || (settings && settings->autoRun)) && evalRun < 0.0f) {
    h->runTo = {h->pos3d.x + 5.0f * s, 0.0f, h->pos3d.z};
    // Under auto-run the user's keeper is not sent further than 5 out from his own goal line.
    if (user && settings && settings->autoRun && h->runTo.x * s > -40.0f) h->runTo.x = -40.0f * s;
  }
  // dribbel is the phase of one touch, which DribbelBall turns into the ball's distance from the
  // foot. At 10 a second it passes pi about every 0.31 s; while the figure runs it then wraps,
  // keeping the overshoot, and the kick sounds. A figure that stops running stays at the end of
  // the touch.
  if (h->receive) {
    dribbel = Mathf::PI / 2.0f;
  } else if (dribbel <= Mathf::PI) {
    dribbel += 10.0f * dt;
  } else if (h->run) {
    dribbel -= Mathf::PI;
    const Stick* last = stickAt(hadBall);
    if (last && last->curSpeed > 0.1f)
      PlayRecordableAudioClip(ball->audioClipBallKick, h->pos3d, 0.3f);
  }
  // During the dive the ball follows the keeper's hands instead of his feet.
  if (keeper && h->goaljump && !isSpecial() && out_ == 0 && goal == 0) {
    const glm::vec3 m = Hands(h);
    ball->fixedPos = {m.x, ball->y(), 0.98f * m.z};
    ball->fixedHeight = m.y;
  }
  if (user && !(settings && settings->autoRun) && !h->receive && !h->kick && !h->goaljump &&
      joypad) {
    JoypadData& jd = joypad->current();
    const int32_t pad = joypad->currentJoypad;
    const bool pressedNow = jd.button1 == Joypad::PUSH_START || jd.button2 == Joypad::PUSH_START;
    const bool heldBefore = jd.button1 > 1 || jd.button2 > 1;
    const glm::vec3 pos = h->pos3d;
    // Once a button press is under way the stick aims instead of steering, so the figure runs on
    // to the point remembered from before.
    if ((jd.joy == glm::vec2(0.0f) && !pressedNow) || heldBefore) {
      if (joyRunTo[pad] != glm::vec2(0.0f)) {
        h->runTo = {joyRunTo[pad].x, 0.0f, joyRunTo[pad].y};
        h->dontWalk = false;
      } else {
        h->runTo = pos;
      }
    } else {
      // At the press the remembered point is set far off, up to the bounds, so the run goes on
      // while the button is held. Otherwise it lies 2.5 ahead at full stick.
      const float k = jd.ButtonPush(0) ? 90.0f : 2.5f;
      // Toward the boards at most, as the computer's targets.
      const glm::vec2 to = InBounds({pos.x + 12.5f * jd.joy.x, pos.z + 12.5f * jd.joy.y});
      h->runTo = {to.x, 0.0f, to.y};
      joyRunTo[pad] = InBounds({pos.x + k * jd.joy.x, pos.z + k * jd.joy.y});
    }
  }
  return p;
}

// Holds the ball in front of the holder's feet. updateSticks calls it last, when the holder of
// this frame is settled.
void Game::DribbelBall() {
  if (dribbelBallStep) {
    dribbelBallStep(*this);
    return;
  }
  if (!ball || isSpecial() || out_ != 0 || goal != 0 || hasBall < 0) return;
  const Stick* h = stick[hasBall];
  if (!h || !(h->run || h->receive || h->pass || h->kick)) return;
  const float a = h->rot3dnow * Mathf::PI / 180.0f;
  const float q = 0.6f * std::sin(dribbel) + 0.6f;
  // Halfway between the ball and a point about 0.6 to 1.2 in front of the figure, so the ball
  // closes half of the gap at each call instead of jumping there.
  ball->fixedPos = {(ball->x() + h->pos3d.x + std::cos(a) * q) / 2.0f, ball->y(),
                    (ball->z() + h->pos3d.z - std::sin(a) * q) / 2.0f};
  ball->fixedHeight = 0.375f;
  // Stops a keeper between the posts from carrying the ball over the goal line at 45.
  if (IsKeeper(hasBall) && std::fabs(ball->fixedPos.z) < GOALZ)
    ball->fixedPos.x = std::clamp(ball->fixedPos.x, -44.55f, 44.55f);
}

namespace {
// The computer's aim across the goal: a post (near, sometimes far) or anywhere.
float PostAim(const Game& g, float prefOffense, float z) {
  // A post is aimed at with a chance of pref_offense / 1.5, so half the time at 0.75. 3.375 is
  // just inside the post at 3.75; three times in ten the far post is taken.
  if (prefOffense > 1.5f * Game::CCRANDOM_0_1()) {
    float b = z < 0.0f ? -3.375f : 3.375f;
    if (Game::CCRANDOM_0_1() < 0.3f) b = -b;
    return b;
  }
  (void)g;
  return 3.75f * Game::CCRANDOM_MINUS1_1();
}
}  // namespace

// Plays the ball. A shot takes two stages: doKick starts the swing, and a later call releases the
// ball once the kick has run for 0.1, whatever doPass says then. A pass leaves at once. Either way
// hasBall ends at -1 and hadBall names the player.
void Game::DoShotPass(int32_t who, int32_t doPass) {
  Stick* h = stick[who];
  const float s = attackSign(who);
  const float X = h->pos3d.x * s, Z = h->pos3d.z;
  const int team = static_cast<int>(h->team);
  const bool user = HasCtrl(who, true);
  const bool autoRun = settings && settings->autoRun;
  JoypadData* jd = joypad ? &joypad->current() : nullptr;
  const glm::vec2 joy = jd ? jd->joy : glm::vec2(0.0f);
  const float pressTime = jd ? jd->buttonPressTime : 0.0f;
  if (user) {
    // The computer's choice doesn't count for a user; the input below decides afresh.
    doPass = 0;
    if (autoRun) {
      if (touchEndNodeSpace != glm::vec3(0.0f)) {
        const float tx = touchEndNodeSpace.x;
        // A touch that ended behind the attacked goal line means a shot; elsewhere it needs a
        // team-mate as its target.
        if ((s < 0 && tx < -HALFX) || (s > 0 && tx > HALFX))
          doPass = SHOT_;
        else if (touchEndPassTo != -1)
          doPass = PASS_;
        touchEndNodeSpaceSaved = touchEndNodeSpace;
      }
    } else if (jd) {
      if ((jd->button1 == Joypad::PUSH_END || jd->button2 == Joypad::PUSH_END) && h->canRun()) {
        doPass = jd->button1 == Joypad::PUSH_END ? PASS_ : SHOT_;
        joypad->ButtonReset(0, false);
      }
      if (jd->lastButtonPushed != 0) {
        // A button pressed up to a second before the ball arrived still counts if a team-mate
        // passed it, which allows first-time shots and passes. The earlier press time then sets
        // the strength.
        if (jd->timeSinceLastButtonPushed <= 1.0f && lastPass != -1 && lastPass != who &&
            teamOf(lastPass) == h->team) {
          doPass = jd->lastButtonPushed == 1 ? PASS_ : SHOT_;
          jd->buttonPressTime = jd->lastButtonPressTime;
        }
        joypad->ButtonReset(0, false);
      }
    }
  }
  if (doPass == SHOT_ && !h->kick) h->doKick(ball->y() > 2.4f);
  if (h->kick && h->timer > 0.1f) {
    float b = 0.0f;
    if (user && autoRun)
      b = ((touchEndNodeSpaceSaved.z <= 0.0f ? -0.6f : 0.6f) + 0.3f * CCRANDOM_MINUS1_1()) * 3.75f;
    else if (user)
      b = std::min(1.75f * joy.y, 1.0f) * 3.75f * 0.9f;
    else
      b = PostAim(*this, pref_offense[team], h->pos3d.z);
    const float c = HALFX * s;
    const float D = distance(h->pos3d.x, h->pos3d.z, c, b);
    // Extra strength of up to 0.5: for the computer from the time on the ball, full after 2 s, for
    // a user from the time the button was held, full after 0.666 s.
    const float k = (!user || autoRun) ? std::clamp(0.25f * timeBall, 0.0f, 0.5f)
                                       : std::min(0.5f, pressTime / 0.666f * 0.5f);
    // With pref_offense 0.5, a computer's shot after 2 s on the ball has 1.1 + 0.5 = 1.6; one
    // taken after 0.1 s has only 0.9 + 0.025.
    const float power = std::min(timeBall + 0.8f, 0.8f + 0.6f * pref_offense[team]) + k;
    // Running away from the goal it attacks: the same test for either side (a
    // holder standing or running across does not count).
    const bool away = h->runDir.x * s < -0.1f;
    // Within 30 of the goal line this is a shot, further out a high ball forward. The skill game
    // shoots from any distance.
    if (std::fabs(ball->x() - c) < 30.0f || isSkillgame) {
      const float power2 = away ? 0.75f * power : power;
      // Hard shots may go over the goal, more often from afar: a 40 percent chance at 29 away,
      // none at 15 or less.
      const bool overGoal = !isSkillgame && power2 > 1.2f &&
                            CCRANDOM_0_1() < (std::fabs(ball->x() - c) - 15.0f) / 35.0f;
      // The sideways error grows with distance and power and shrinks with pref_offense: at D = 20,
      // power 1.5 and 0.5 it is up to 3 either way.
      ball->shotTo(c, b + power * (1.5f - pref_offense[team]) * (0.1f * D * CCRANDOM_MINUS1_1()),
                   power2, false, overGoal);
      stat_shots[team] += 1;
      if (!isTutor && !isSpace) PlayRecordableAudioClip(audioClipCrowdExcite, {}, 1.0f);
      hadBall = who;
      // Making the opposing keeper the receiver lets his RunReceive deal with the shot.
      getBall = h->team == Team::Team1 ? 11 : 0;
      hasBall = -1;
      // With a pref_goalie of 0.7 the keeper reacts after 0.1 to 0.2 s, and one time in twenty 0.1
      // s later.
      goalieDelay = 0.1f + 0.2f * CCRANDOM_0_1() * (1.2f - pref_goalie[team]);
      if (CCRANDOM_0_1() < 0.05f) goalieDelay += 0.1f;
      goalieDelayFresh = true;
    } else {
      glm::vec2 j{s, 0.75f * CCRANDOM_0_1()};
      if (user) {
        j = joy;
        if (j == glm::vec2(0.0f) && jd) j = jd->joy = {s, 0.0f};
      }
      ball->passHigh(h->pos3d.x + 27.5f * j.x, h->pos3d.z + 27.5f * j.y, power);
      hasBall = -1;
      hadBall = who;
      getBall = -1;
    }
    return;
  }
  if (doPass != PASS_ || hasBall < 0) return;
  header = false;
  const int32_t first = h->team == Team::Team1 ? 0 : 11;
  int32_t c = -1;
  const bool toMiddle = (Z < 0.0f && joy.y > 0.5f) || (Z > 0.0f && joy.y < -0.5f);
  // From the wing in the last 25 units the pass becomes a cross to the most central team-mate near
  // the goal; a user must point the stick toward the middle for it.
  if (X > 20.0f && std::fabs(Z) > 15.0f && (!user || toMiddle)) {
    float best = 1e9f;
    for (int32_t i = first + 5; i <= first + 10; ++i) {
      const Stick* m = stick[i];
      if (!m->active || m->pos3d.x * s <= 30.0f) continue;
      if (std::fabs(m->pos3d.z) < best) {
        best = std::fabs(m->pos3d.z);
        c = i;
      }
    }
    if (c >= 0) header = true;
  }
  if (c < 0 && user) {
    c = StickOnUserPassline(who);
  } else if (c < 0) {
    const int hr = static_cast<int>(h->role());
    // A long ball takes the furthest team-mate under 40 away, a short one the nearest beyond 3.75.
    // Both need him level or ahead, and the short one from Def or Mid also not in a role further
    // back.
    const bool longMode = h->role() != Role::Off && CCRANDOM_0_1() < 0.5f * pref_offense[team];
    float best = longMode ? -1.0f : 1e9f;
    for (int32_t i = first + 1; i <= first + 10; ++i) {
      const Stick* m = stick[i];
      if (i == who || !m->active || m->pos3d.x * s < X) continue;
      if (!longMode && h->role() != Role::Off && static_cast<int>(m->role()) < hr) continue;
      const float d = dist2Sticks(who, i);
      if (longMode ? (d < 40.0f && d > best) : (d > 3.75f && d < best)) {
        best = d;
        c = i;
      }
    }
    // With nobody suitable in front, the nearest team-mate will do, also behind the passer.
    if (c < 0) {
      float near = 1e9f;
      for (int32_t i = first + 1; i <= first + 10; ++i) {
        const Stick* m = stick[i];
        if (i == who || !m->active || static_cast<int>(m->role()) > hr + 1) continue;
        const float d = dist2Sticks(who, i);
        if (d < near) {
          near = d;
          c = i;
        }
      }
    }
  }
  h->doPass();
  const float kUser = std::min(0.75f, pressTime / 0.666f * 0.75f);
  if (c < 0) {
    float power = 0.7f + 0.2f * CCRANDOM_0_1();
    glm::vec2 target;
    if (user) {
      target = {ball->x() + 15.0f * joy.x, ball->z() + 15.0f * joy.y};
      power += kUser;
    } else {
      target = {h->pos3d.x + 5.0f * s, 1.25f * CCRANDOM_MINUS1_1()};
    }
    ball->passTo(target.x, target.y, power, false, true);
  } else {
    const Stick* m = stick[c];
    const float d = dist2Sticks(who, c);
    const float base = IsKeeper(who) ? 0.7f : 0.6f + 0.5f * pref_offense[team];
    float power = std::min(timeBall + 0.4f, base);
    float k = kUser, g = 0.5f;
    if (!user || autoRun) {
      k = std::clamp(0.25f * timeBall, 0.0f, 0.5f);
      g = 1.5f - pref_offense[team];
    }
    power += k;
    const float q = 0.25f * d;
    float lead = 0.0f;
    if (!header) {
      // Aims ahead of the runner, further for long or weak passes: at d = 12 and power 1 the lead
      // is 3 * 2.5 = 7.5. A mostly sideways pass gets a quarter of it, 1.875. Crosses go to the
      // man himself.
      lead = q * s * 2.5f / power;
      if (std::fabs(ball->x() - m->pos3d.x) < std::fabs(ball->z() - m->pos3d.z)) lead *= 0.25f;
      lead = std::clamp(lead, -10.0f, 10.0f);
    }
    // The error also grows with distance: at d = 12 it is up to 1.5 for a user and 3 for a
    // computer with pref_offense 0.5.
    const float tx = m->pos3d.x + lead + g * q * CCRANDOM_MINUS1_1();
    const float tz = m->pos3d.z + g * q * CCRANDOM_MINUS1_1();
    if (header)
      ball->passHeader(tx, tz);
    else
      ball->passTo(tx, tz, power, false, true);
    stat_passes[team] += 1;
  }
  hasBall = -1;
  hadBall = who;
  getBall = c;
  if (joypad) SetCtrl(c, joypad->currentJoypad, true);
}

// Sends a cross at the goal while the receiver is in a header kick that has run for over 0.3, with
// the ball within reach at head height. It then hands over to the opposing keeper as DoShotPass
// does.
void Game::DoHeaderShot(int32_t who) {
  Stick* h = stickAt(who);
  if (!h || h->kick != 2 || h->timer <= 0.3f || distToBall(who) >= 1.0f) return;
  if (ball->y() <= 2.7f || ball->y() >= 4.5f) return;
  const int team = static_cast<int>(h->team);
  const float s = attackSign(who);
  const bool user = HasCtrl(who, true);
  float b = 0.0f;
  if (!user || (settings && settings->autoRun))
    b = PostAim(*this, pref_offense[team], h->pos3d.z);
  else if (joypad)
    b = std::min(1.75f * joypad->current().joy.y, 1.0f) * 3.75f * 0.9f;
  ball->shotTo(HALFX * s, b, 1.2f, 1.2f * CCRANDOM_0_1() < pref_offense[team], false);
  stat_shots[team] += 1;
  if (!isTutor && !isSpace) PlayRecordableAudioClip(audioClipCrowdExcite, {}, 1.0f);
  hadBall = who;
  getBall = h->team == Team::Team1 ? 11 : 0;
  hasBall = -1;
  goalieDelay = 0.1f + 0.2f * CCRANDOM_0_1() * (1.2f - pref_goalie[team]);
  if (CCRANDOM_0_1() < 0.05f) goalieDelay += 0.1f;
  goalieDelayFresh = true;
  header = false;
}

// Brings the receiver to the ball's predicted path. Field players pick the best point and control
// the ball or start a header; keepers wait out goalieDelay, then dive, catch or parry.
void Game::RunReceive(int32_t who) {
  if (out_ != 0) return;
  Stick* h = stick[who];
  const float s = attackSign(who);
  const int team = static_cast<int>(h->team);
  const bool user = HasCtrl(who, true);
  const auto& pv = ball->preview;
  if (!IsKeeper(who)) {
    int best = 0;
    float bestScore = 1e9f;
    for (int k = 0; k < 60; k += 5) {
      const glm::vec3& q = pv[k];
      // The sideways gap weighs ten times, so the figure gets into the ball's line first: a point
      // 8 away with a gap of 0.5 scores 13 and beats one 4 away with a gap of 1, at 14.
      float score = distToPos(who, q) + 10.0f * std::fabs(h->pos3d.z - q.z);
      // Running back along a fast ball costs extra, since waiting for it is better.
      if (q.x * s < h->pos3d.x * s && std::fabs(q.x - h->pos3d.x) > std::fabs(q.z - h->pos3d.z) &&
          ball->speed > 15.0f)
        score += 5.0f;
      if (score < bestScore) {
        bestScore = score;
        best = k;
      }
    }
    h->runTo = {pv[best].x, 0.0f, pv[best].z};
    // An early meeting point leaves no time to walk.
    h->dontWalk = best < 20;
    if (!h->receive && !h->kick) {
      bool meets = distToPos(who, pv[5]) < 1.0f || distToPos(who, pv[10]) < 1.0f ||
                   (header && distToPos(who, pv[15]) < 1.0f);
      if (header && user && !(settings && settings->autoRun) && joypad)
        meets = joypad->current().button1 == Joypad::PUSH_START ||
                joypad->current().button2 == Joypad::PUSH_START;
      if (meets) {
        if (header)
          h->doKick(true);
        else
          h->doReceive(ball->y() > 3.0f);
      }
    }
    if (h->receive && distToBall(who) < 1.0f && ball->y() < 4.5f) {
      const glm::vec3 v = ball->velocity();
      if (h->jump)
        ball->setAcceleration(0.0f, 0.0f, 0.0f);
      else
        ball->setAcceleration(-0.1f * v.x, 0.0f, -0.1f * v.z);
      stat_passok[team] += 1;
      PlayRecordableAudioClip(ball->audioClipBallStop, {}, 1.0f);
      // Must be read before hadBall is overwritten; DoShotPass needs the passer to accept an early
      // button press.
      lastPass = hadBall;
      hasBall = hadBall = who;
      timeBall = 0.0f;
      getBall = -1;
      evalRun = 0.0f;
      SetCtrl(who, false);
    }
    return;
  }
  // The last predicted step before the ball comes within 1.25 of the keeper or crosses a goal
  // line. It stays -1 if neither happens or it is already so at step 0, and then he gets no new
  // target.
  int a = -1;
  for (int k = 0; k < 60; ++k)
    if (distToPos(who, pv[k]) < 1.25f || std::fabs(pv[k].x) > HALFX) {
      a = k - 1;
      break;
    }
  if (!goalieDelayFresh) goalieDelay -= deltaTime();
  if (goalieDelay <= 0.0f && a >= 0) {
    h->runTo = {std::clamp(pv[a].x, -44.25f, 44.25f), 0.0f, std::clamp(pv[a].z, -5.0f, 5.0f)};
    h->dontWalk = true;
    if (a <= 24) h->doGoalJump(0.0f);
  }
  if (distToBall(who) < 1.0f && ball->y() < 3.6f) {
    // Slower balls are always caught if below 3.0; faster ones are tried with a chance of 0.4 *
    // pref_goalie. What isn't caught is parried nine times in ten, or else flies on.
    const bool tryCatch = ball->speed < 35.0f || CCRANDOM_0_1() < 0.4f * pref_goalie[team];
    if (tryCatch && ball->y() < 3.0f) {
      ball->setAcceleration(0.0f, 0.0f, 0.0f);
      hadBall = hasBall = who;
      getBall = -1;
      lastPass = -1;
      SetCtrl(who, false);
    } else if (CCRANDOM_0_1() < 0.9f) {
      const float e1 = rnd(-0.2f, 0.2f), e2 = rnd(-0.2f, 0.2f);
      const float r3 = CCRANDOM_0_1(), r4 = CCRANDOM_0_1();
      glm::vec3 v = ball->velocity();
      bool tipped = false;
      // The better the keeper, the more useful the parry: with a pref_goalie of 0.8, seven in ten
      // take this branch, and a quarter of those are tipped upward.
      if (r3 < pref_goalie[team] - 0.1f) {
        if (r4 >= 0.75f) {
          v.x *= 0.3f;
          v.z *= 0.3f;
          v.y = 25.0f;
          tipped = true;
        } else {
          // The factor lies between -0.5 and -0.1, so the ball comes back out, and the z set below
          // sends it away from the middle.
          v.x *= e1 - 0.3f;
          v.z = std::fabs(v.x) + e2;
          if (ball->z() < 0.0f) v.z = -v.z;
        }
      } else if (r4 < pref_goalie[team] - 0.1f) {
        v.x *= e1 + 0.1f;
        v.z *= 1.2f - e2;
      } else {
        v.x *= e1 + 0.25f;
        v.z *= e2 + 0.25f;
      }
      if (!tipped) v.y *= 1.2f + rnd(-0.2f, 0.2f);
      ball->setAcceleration(v.x, v.y, v.z);
      getBall = -1;
      lastTouch = who;
      hasBall = hadBall = -1;
    }
    if (user && joypad) joypad->ButtonReset(0, false);
    PlayRecordableAudioClip(ball->audioClipBallStop, {}, 1.0f);
    timeBall = 0.0f;
    evalRun = 0.0f;
  }
}

// Watches every fifth predicted position while nobody is due to receive the ball, and sends the
// keeper to the point just before it would cross his own line near the goal.
void Game::CheckGoalLine(int32_t who) {
  // Only the keeper's own goal: the far keeper has no business at the other end.
  const float own = -HALFX * attackSign(who);
  for (int k = 0; k < 60; k += 5) {
    const glm::vec3& q = ball->preview[k];
    // The product is positive only if the point lies on the keeper's own side.
    if (std::fabs(q.x) > HALFX && std::fabs(q.z) < 4.5f && q.x * own > 0.0f) {
      if (k > 0) stick[who]->runTo = ball->preview[k - 1];
      return;
    }
  }
}
