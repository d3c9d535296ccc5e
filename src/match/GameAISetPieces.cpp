// Taking restarts: kick-off, goal kick, corner, throw-in and penalty. The
// moment of the kick is always a button release on the taker's joypad; for
// the computer the restart timing releases the neutral joypad's pass button.
#include <algorithm>
#include <cmath>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/Joypad.h"
#include "match/Stick.h"
#include "platform/scene/GameObject.h"
#include "profile/PlayerProfile.h"

namespace {
glm::vec3 HandsOf(const Stick* s) {
  const GameEngineAnimatedCharacter* c = s->animatedCharacter;
  if (c && c->transformLeftHand && c->transformRightHand)
    return 0.5f * (c->transformLeftHand->transform().position() +
                   c->transformRightHand->transform().position());
  return s->pos3d + glm::vec3(0.0f, 2.0f, 0.0f);
}

// A random active team-mate of slots [lo, lo + span) other than the taker;
// draws slot lo + trunc(span' * r) until one fits (bounded: a side may be short).
int32_t RandomMate(const Game& g, int32_t taker, int32_t first, int32_t lo, float span) {
  for (int tries = 0; tries < 200; ++tries) {
    const int32_t i = first + lo + static_cast<int32_t>(span * Game::CCRANDOM_0_1());
    if (i != taker && g.stick[i]->active) return i;
  }
  return -1;
}
}  // namespace

void Game::SpecialAI(int32_t who) {
  if (!joypad || !ball) return;
  if (throwin == static_cast<int32_t>(Out::ThrowinDone)) {
    const Stick* last = stickAt(hadBall);
    // The thrower's action ends once the ball is 5 away; a short throw taken
    // by a mate close by never gets there, so a second after release counts too.
    const bool thrown = !last || last->throwin == 0 || (last->throwin == 2 && ball->flyTime > 1.0f);
    if (std::fabs(ball->z()) < HALFZ && thrown) {
      throwin = 0;
      lastButtonPushed = 0;
    }
  }
  if (penalty == 1 && timer < 0.5f) {
    HasCtrl(hasBall, true);
    joypad->ButtonReset(0, false);
  }
  if (who != hasBall || hasBall < 0) return;
  const bool user = HasCtrl(hasBall, true);
  const bool autoRun = settings && settings->autoRun;
  JoypadData& jd = joypad->current();
  if (autoRun && touchEndNodeSpace != glm::vec3(0.0f)) {
    jd.button2 = Joypad::PUSH_END;
    touchEndNodeSpaceSaved = touchEndNodeSpace;
  }
  Stick* t = stick[who];
  const float s = attackSign(who);
  const int team = static_cast<int>(t->team);
  const int32_t first = t->team == Team::Team1 ? 0 : 11;
  const bool released = jd.button1 == Joypad::PUSH_END || jd.button2 == Joypad::PUSH_END;
  const glm::vec2 joy = jd.joy;
  auto record = [&] {
    if (lastButtonPushed == 0) {
      lastButtonPushed = jd.button1 == Joypad::PUSH_END ? 1 : 2;
      lastButtonTime = jd.buttonPressTime;
    }
  };
  auto handOver = [&](int32_t receiver) {
    hasBall = -1;
    hadBall = who;
    getBall = receiver;
    SetCtrl(receiver, joypad->currentJoypad, true);
  };
  auto charge = [&] { return std::min(0.5f, lastButtonTime / 0.666f * 0.5f); };

  if (kickoff != 0) {
    if (!released) return;
    const int32_t partner = kickoff == 1 ? 8 : 19;
    const Stick* p = stick[partner];
    ball->passTo(p->pos3d.x, p->pos3d.z, 1.0f, false, true);
    stat_passes[kickoff] += 1;
    t->doPass();
    kickoff = 0;
    handOver(partner);
    joypad->ButtonReset(0, false);
    return;
  }

  if (goalkick != 0) {
    if (!released && lastButtonPushed == 0) return;
    record();
    t->runTo = {ball->x(), 0.0f, ball->z()};
    hadBall = who;
    if (std::fabs(t->pos3d.x - ball->x()) >= 0.5f) return;
    int32_t receiver = -1;
    if (user && lastButtonPushed != 2)
      receiver = StickOnUserPassline(who);
    else if (!user && CCRANDOM_0_1() < 0.5f)
      receiver = RandomMate(*this, who, first, 1, 9.99f);
    if (receiver >= 0) {
      const float b = (!user || autoRun) ? 0.5f * CCRANDOM_0_1() : charge();
      const float power = 0.9f + 0.2f * CCRANDOM_0_1() + b;
      ball->passTo(stick[receiver]->pos3d.x, stick[receiver]->pos3d.z, power, true, true);
      stat_passes[team] += 1;
    } else if (!user || autoRun) {
      const float z = 18.75f * CCRANDOM_MINUS1_1();
      ball->passHigh(0.0f, z, 1.3f + 0.5f * CCRANDOM_0_1());
    } else {
      ball->passHigh(ball->x() + 30.0f * joy.x, ball->z() + 30.0f * joy.y, 1.3f + charge());
    }
    t->doPass();
    goalkick = 0;
    lastButtonPushed = 0;
    handOver(receiver);
    return;
  }

  if (corner != 0) {
    if (!released && lastButtonPushed == 0) return;
    // A user heads a corner by the shoot button; the computer, of either side, by
    // chance (its taker only ever releases the pass button).
    if (!header) {
      if (user)
        header = jd.button2 == Joypad::PUSH_END;
      else
        header = CCRANDOM_0_1() < 0.75f;
    }
    record();
    t->runTo = {ball->x(), 0.0f, ball->z()};
    hadBall = who;
    if (distToBall(who) >= 0.5f) return;
    int32_t receiver = -1;
    if (header) {
      float best = 1e9f;
      for (int32_t i = first + 5; i <= first + 10; ++i) {
        const Stick* m = stick[i];
        if (!m->active || m->pos3d.x * s <= 30.0f) continue;
        if (std::fabs(m->pos3d.z) < best) {
          best = std::fabs(m->pos3d.z);
          receiver = i;
        }
      }
    } else if (!user || autoRun) {
      receiver = RandomMate(*this, who, first, 5, 5.99f);
    } else {
      receiver = StickOnUserPassline(who);
      if (receiver >= 0 && std::fabs(stick[receiver]->pos3d.z) < 15.0f) header = true;
    }
    if (receiver < 0) {
      header = false;
      const float e = joy != glm::vec2(0.0f) ? 0.0f : ball->z() >= 0.0f ? -0.1f : 0.1f;
      ball->passTo(t->pos3d.x + 15.0f * joy.x, t->pos3d.z + 15.0f * (e + joy.y),
                   0.7f + 0.2f * CCRANDOM_0_1(), true, true);
    } else {
      const Stick* m = stick[receiver];
      if (std::fabs(m->pos3d.z) > 12.5f) {
        header = false;
        ball->passTo(m->pos3d.x, m->pos3d.z, 0.7f + 0.2f * CCRANDOM_0_1(), true, true);
      } else {
        header = true;
        ball->passHeader(m->pos3d.x, m->pos3d.z);
      }
      stat_passes[team] += 1;
    }
    t->doPass();
    stat_corner[team] += 1;
    corner = 0;
    lastButtonPushed = 0;
    handOver(receiver);
    return;
  }

  if (throwin != 0 && throwin != static_cast<int32_t>(Out::ThrowinDone)) {
    // A taker on the turf holds nothing: the bones of a ragdoll, and of the first
    // frames of getting up, are no place for the ball (they once carried it 5 away).
    const bool down = t->faint || t->standup || t->trip;
    if (!down && lastButtonPushed == 0 && distToBall(who) >= 1.65f && distToRunTo(who) <= 0.5f) {
      // The ball left the reach of a taker standing on its spot (knocked by a
      // falling figure): back at his feet, as the restart placed it, or the
      // throw-in would wait for good.
      ball->reset(t->pos3d.x, 0.0f, 0.95f * t->pos3d.z);
    }
    const bool holding = !down && distToBall(who) < 1.65f;
    if (holding && lastButtonPushed == 0) {
      const glm::vec3 m = HandsOf(t);
      ball->fixedPos = {m.x, ball->y(), 0.98f * m.z};
      ball->fixedHeight = m.y;
      t->holdingBall = true;
    }
    if (lastButtonPushed == 0) {
      if (!released || !holding) return;
      record();
      throwinPassTo = -1;
      if (user) {
        throwinPassTo = StickOnUserPassline(who);
      } else {
        float o = 4.0f;
        for (int tries = 0; tries < 2000 && throwinPassTo < 0; ++tries) {
          const int32_t i = first + 1 + static_cast<int32_t>(9.99f * CCRANDOM_0_1());
          if (i == who || !stick[i]->active) continue;
          o += 0.1f;
          if (dist2Sticks(who, i) < 5.0f * o) throwinPassTo = i;
        }
      }
      if (throwinPassTo < 0) {
        const float g = joy != glm::vec2(0.0f) ? 0.0f : ball->z() >= 0.0f ? -0.1f : 0.1f;
        throwinPassX = t->pos3d.x + 15.0f * joy.x;
        throwinPassZ = t->pos3d.z + 15.0f * (g + joy.y);
        if (std::fabs(throwinPassX) > HALFX)
          throwinPassX = 0.0f;
        else if (std::fabs(throwinPassZ) > HALFZ)
          throwinPassZ = 0.0f;
      } else {
        throwinPassX = stick[throwinPassTo]->pos3d.x;
        throwinPassZ = stick[throwinPassTo]->pos3d.z;
      }
      const glm::vec2 d{throwinPassX - t->pos3d.x, throwinPassZ - t->pos3d.z};
      const float len = glm::length(d);
      t->runTo.x = t->pos3d.x + (len > 0.0f ? 5.0f * d.x / len : 0.0f);
      t->runTo.z = t->pos3d.z < 0.0f ? -26.0f : 26.0f;
      t->doThrowin();
      t->holdingBall = false;
      return;
    }
    if (t->throwin == 2) {
      ball->passTo(throwinPassX, throwinPassZ, 0.7f + 0.2f * CCRANDOM_0_1(), false, false);
      stat_passes[team] += 1;
      throwin = static_cast<int32_t>(Out::ThrowinDone);
      handOver(throwinPassTo);
    } else if (down) {
      // Knocked over during the throw: the ball drops until he is up again.
    } else if (t->throwin == 0) {
      // The throw ended without its release (interrupted): keep the ball held.
      const glm::vec3 m = HandsOf(t);
      ball->fixedPos = {m.x, ball->y(), 0.98f * m.z};
      ball->fixedHeight = m.y;
      t->doThrowin();
    } else {
      const glm::vec3 m = HandsOf(t);
      ball->fixedPos = {m.x, ball->y(), 0.98f * m.z};
      ball->fixedHeight = m.y;
    }
    return;
  }

  if (penalty != 0 && penaltyStep == 1) {
    if (!released && lastButtonPushed == 0) return;
    record();
    t->runTo = {ball->x(), 0.0f, ball->z()};
    hadBall = who;
    if (distToBall(who) >= 0.5f) return;
    penaltyStep = 2;
    stat_penalty[team] += 1;
    float power = 0.0f, c = 0.0f;
    bool shot = true;
    if (user) {
      power = 0.7f + std::min(0.8f, lastButtonTime / 0.666f * 0.8f);
      if (autoRun) {
        power += 0.2f + 0.5f * CCRANDOM_0_1();
        c = ((touchEndNodeSpaceSaved.z <= 0.0f ? -0.7f : 0.7f) + 0.3f * CCRANDOM_0_1()) * 3.75f;
      } else {
        c = (1.2f * joy.y + 0.2f * CCRANDOM_MINUS1_1()) * 3.75f;
        shot = lastButtonPushed != 1;
      }
    } else {
      if (pref_offense[team] > 1.5f * CCRANDOM_0_1())
        c = CCRANDOM_0_1() < 0.5f ? -3.375f : 3.375f;
      else
        c = 3.75f * CCRANDOM_MINUS1_1();
      shot = CCRANDOM_0_1() < 0.7f;
      power = 0.9f + 0.5f * CCRANDOM_0_1();
    }
    const float x = ball->x() >= 0.0f ? HALFX : -HALFX;
    const float z = power > 1.3f ? 1.5f * c : c;
    if (shot) {
      ball->shotTo(x, z, power, false, false);
      if (power > 1.3f) ball->setAccY(ball->accY() * 1.75f);
      t->doKick(false);
    } else {
      ball->passTo(x, z, power, false, true);
      t->doPass();
    }
    hasBall = -1;
    hadBall = who;
    getBall = -1;
    jd.buttonPressTime = 0.0f;
    lastButtonPushed = 0;
    const int32_t g = penalty == 1 ? 11 : 0;
    Stick* keeper = stick[g];
    float d = 0.0f;
    if (HasCtrl(g, true)) {
      if (autoRun)
        d = (touchEndNodeSpaceSaved.z <= 0.0f ? -0.7f : 0.7f) + 0.3f * CCRANDOM_0_1();
      else
        d = std::min(joypad->current().joy.y, 1.0f);
      d *= 3.75f;
    } else if (!(!shot && power < 0.8f && std::fabs(z) < 0.8f)) {
      d = 3.75f * (0.5f + 0.5f * CCRANDOM_0_1());
      const float r2 = CCRANDOM_0_1();
      if (r2 < 0.4f)
        d = -d;
      else if (r2 <= 0.6f)
        d *= 0.2f;
    }
    keeper->runTo.z = d;
    keeper->doGoalJump(2.25f);
  }
}
