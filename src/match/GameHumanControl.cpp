// Which figure each user steers: the switch of control, the pass line along
// the joystick and the auto-run tap. The devices are read elsewhere (the
// control library); this only reads the joypads.
#include <algorithm>
#include <cmath>
#include <limits>

#include "match/Ball.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "match/Stick.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "profile/PlayerProfile.h"

namespace {
// A press counts as a quick switch only if its time lies strictly between these two, in the units
// of buttonPressTime.
constexpr float kQuickSwitchMin = 0.0333f, kQuickSwitchMax = 0.5f;
constexpr float kReevaluate = 2.0f;

int Users(const std::optional<MatchSettings>& s) {
  return s ? std::clamp(s->players, 0, 4) : 0;
}
// Figures 0 to 10 are one side, 11 to 21 the other. changeControl starts one past this index, so
// it never picks a side's first figure.
int FirstOfSide(Game::Team team) {
  return team == Game::Team::Team2 ? 11 : 0;
}
}  // namespace

bool Game::CtrlUsed(int32_t who) const {
  // A negative index means no figure and must not match a slot that holds none.
  if (who < 0) return false;
  for (int p = 0; p < 4; ++p)
    if (hasCtrl[p] == who) return true;
  return false;
}

int32_t Game::HasBall() const {
  return hasBall;
}

// Gives each user the figure with the lowest score, on a quick press or once evalCtrl has run up.
// An installed changeControlStep replaces all of this.
void Game::changeControl() {
  if (changeControlStep) {
    changeControlStep(*this);
    return;
  }
  if (!settings || !joypad || !ball) return;
  for (int p = 0; p < Users(settings); ++p) {
    const Team team = static_cast<Team>(settings->playersTeam[p]);
    if (team == Team::NotSet) continue;
    // A user whose figure is the one in getBall keeps it.
    if (getBall >= 0 && hasCtrl[p] == getBall) continue;
    // Selected before the reads below and before SetCtrl, which both work on the current joypad.
    joypad->currentJoypad = p;
    const JoypadData& jd = joypad->current();
    const bool quick = start != 0 && jd.button1 < 0 && jd.buttonPressTime > kQuickSwitchMin &&
                       jd.buttonPressTime < kQuickSwitchMax;
    if (!isMultiplayer) evalCtrl += deltaTime();
    if (hasCtrl[p] >= 0 && hasBall == hasCtrl[p]) continue;
    if ((!quick && evalCtrl < kReevaluate) || penalty != 0) continue;

    const float bx = ball->x(), bz = ball->z();
    // The same sign preparePeriod gives the side's base positions, so the comparisons of x * s
    // hold in either direction of play.
    const float s = team == Team::Team1 ? static_cast<float>(-side) : static_cast<float>(side);
    int32_t winner = -1;
    float best = std::numeric_limits<float>::max();
    for (int32_t i = FirstOfSide(team) + 1; i <= FirstOfSide(team) + 10; ++i) {
      const Stick* c = stickAt(i);
      // A quick press skips steered figures, the user's own included, so it moves on to another
      // one.
      if (!c || !c->active || (quick && CtrlUsed(i))) continue;
      const float d = distance(c->pos3d.x, c->pos3d.z, bx, bz);
      float score = d;
      if (hasBall >= 0) {
        if (teamOf(hasBall) == team) {
          // With the side's own ball at x * s = 10, a figure 4 away at 12 scores 29 and loses to
          // one 8 away at 18, which scores 8. When the other side has the ball, figures beyond it
          // pay 45 instead.
          if (c->pos3d.x * s < bx * s + 5.0f) score += 25.0f;
        } else if (d > 1.0f && c->pos3d.x * s > bx * s) {
          score += 45.0f;
        }
      }
      // Figures further from the middle line than the ball pay double the z gap: ball at z = 3,
      // figure at z = 8, 10 more.
      if (std::fabs(c->pos3d.z) > std::fabs(bz)) score += 2.0f * std::fabs(c->pos3d.z - bz);
      if (score < best) {
        best = score;
        winner = i;
      }
    }
    if (winner < 0) continue;
    // The reset zeroes the press time, so the same press can't switch again on the next call.
    SetCtrl(winner, p, true);
    if (quick && !settings->autoRun) joypad->ButtonReset(0, false);
  }
}

// Walks points along the stick's direction and returns the first team-mate found near one, or -1.
// With autoRun the answer is the tap that getAutoRunTouch stored, so that has to run before.
int32_t Game::StickOnUserPassline(int32_t who) {
  if (settings && settings->autoRun) return touchEndPassTo;
  const Stick* holder = stickAt(who);
  if (!holder || !joypad) return -1;
  const glm::vec2 joy = joypad->current().joy;
  const float len = glm::length(joy);
  const glm::vec2 dir = len > 0.0f ? joy / len : glm::vec2(0.0f);
  const int first = FirstOfSide(teamOf(who));
  // With a centred stick, points along the line would all be the holder's own:
  // the nearest team-mate close by is meant.
  auto check = [&](glm::vec2 point, float radius) -> int32_t {
    int32_t found = -1;
    float nearest = radius;
    for (int32_t i = first; i < first + 11; ++i) {
      const Stick* c = stickAt(i);
      if (i == who || !c || !c->canRun()) continue;
      const float d = distance(point.x, point.y, c->pos3d.x, c->pos3d.z);
      if (d >= nearest) continue;
      // With a direction given, the lowest index inside the radius wins, not the nearest figure.
      if (len > 0.0f) return i;
      nearest = d;
      found = i;
    }
    return found;
  };
  // The whole line is tried with narrow circles before wide ones. The points lie 2.6, 5.3, 8.1 and
  // so on up to 27 units out, while the radius grows from 2 to 10, or from 2.5 to 22.5 in the wide
  // pass.
  for (bool wide : {false, true}) {
    glm::vec2 point = glm::vec2(holder->pos3d.x, holder->pos3d.z) + 2.6f * dir;
    if (int32_t r = check(point, wide ? 2.5f : 2.0f); r >= 0) return r;
    if (len == 0.0f) continue;
    for (int i = 2; i <= 9; ++i) {
      point += (2.5f + 0.1f * static_cast<float>(i)) * dir;
      const float radius = wide ? 2.5f * static_cast<float>(i) : static_cast<float>(i + 1);
      if (int32_t r = check(point, radius); r >= 0) return r;
    }
  }
  return -1;
}

void Game::getAutoRunTouch() {
  // Cleared on each call, so a tap lasts only until the next one.
  touchEndNodeSpace = glm::vec3(0.0f);
  touchEndPassTo = -1;
  Camera* camera = mainCamera ? mainCamera->GetComponent<Camera>() : nullptr;
  if (!camera) return;
  const std::vector<TouchPoint> touches = autoRunTouches ? autoRunTouches() : Input::touches();
  // User 0 taps team-mates: the figures of user 0's side.
  const Team team =
      settings && settings->playersTeam[0] == GameTeam::Team2 ? Team::Team2 : Team::Team1;
  const int first = FirstOfSide(team);
  for (const TouchPoint& t : touches) {
    if (t.phase != TouchPoint::Phase::Ended) continue;
    const Ray ray = camera->ScreenPointToRay(t.position);
    if (ray.direction.y >= -1e-6f) continue;  // never reaches the pitch
    // Solves for height 0: from 20 up with direction.y = -0.5, the ray meets the pitch at 40.
    const glm::vec3 hit = ray.GetPoint(-ray.origin.y / ray.direction.y);
    touchEndNodeSpace = hit;
    // Among several ended touches the last that meets the pitch counts. One with no team-mate
    // within 5 units keeps its point but leaves the target at -1.
    touchEndPassTo = -1;
    for (int32_t i = first; i < first + 11; ++i) {
      const Stick* c = stickAt(i);
      if (!c || !c->active || i == hasCtrl[0]) continue;
      if (distance(hit.x, hit.z, c->pos3d.x, c->pos3d.z) < 5.0f) {
        touchEndPassTo = i;
        break;
      }
    }
  }
}
