// Distances, positions and who steers which figure: the small shared
// operations the rules need from the team AI and the control code, and the
// frame steps those parts fill in.
#include <algorithm>
#include <cmath>

#include "match/Game.h"
#include "match/Joypad.h"
#include "match/Stick.h"
#include "profile/PlayerProfile.h"

void Game::InitDistanceTable() {
  // The cells are computed when read (cheaper than 800 KB filled at every kick-off
  // and missed in the cache); only the table's edge rule remains.
  distanceTableReady = true;
}

// Each axis is cut down to tenths and capped at the table's last cell, so 3.47 along x alone reads
// as 3.4. Compare results with thresholds, not for exact equality.
float Game::distance(float x1, float z1, float x2, float z2) const {
  const int last = distanceTableSize - 1;
  const int i = std::min(static_cast<int>(10.0f * std::fabs(x1 - x2)), last);
  const int j = std::min(static_cast<int>(10.0f * std::fabs(z1 - z2)), last);
  if (!distanceTableReady) return std::hypot(0.1f * i, 0.1f * j);
  // Once the table counts as ready, an x gap in the last cell also sets the z gap to the last one,
  // whatever z really is.
  return std::hypot(0.1f * i, 0.1f * (i == last ? last : j));
}

// Sends a figure home with up to 2.5 units of scatter per axis, none for 0 and 11. Two draws
// around the same base differ by at most 5, so the test below keeps an earlier target and repeated
// calls don't make the figure jitter.
void Game::RunToBase(int32_t who) {
  Stick* s = stickAt(who);
  if (!s) return;
  const float a = who == 0 || who == 11 ? 0.0f : 2.5f;
  const glm::vec3 target{s->basePos.x + a * CCRANDOM_MINUS1_1(), 0.0f,
                         s->basePos.z + a * CCRANDOM_MINUS1_1()};
  if (std::fabs(s->runTo.x - target.x) > 5.0f || std::fabs(s->runTo.z - target.z) > 5.0f)
    s->runTo = target;
}

float Game::distToRunTo(int32_t who) const {
  const Stick* s = stickAt(who);
  // A missing figure reads as already arrived.
  if (!s) return 0.0f;
  return distance(s->pos3d.x, s->pos3d.z, s->runTo.x, s->runTo.z);
}

namespace {
int Players(const std::optional<MatchSettings>& s) {
  return s ? std::clamp(s->players, 0, 4) : 0;
}
}  // namespace

bool Game::HasCtrl(int32_t check, bool setCurrentJoypad) {
  // Neutral comes first, so a failed search doesn't leave another user's joypad selected.
  if (setCurrentJoypad && joypad) joypad->currentJoypad = Joypad::kNeutral;
  if (check < 0 || !settings) return false;
  for (int p = 0; p < Players(settings); ++p) {
    if (settings->playersTeam[p] == GameTeam::NotSet || hasCtrl[p] != check) continue;
    if (setCurrentJoypad && joypad) joypad->currentJoypad = p;
    return true;
  }
  return false;
}

bool Game::HasPlayers(Team team) const {
  for (int p = 0; p < Players(settings); ++p)
    if (static_cast<int>(settings->playersTeam[p]) == static_cast<int>(team)) return true;
  return false;
}

void Game::SetCtrl(int32_t who, int32_t player, bool resetJoy) {
  // The reset runs before the early return, so it happens even when no control is given. It clears
  // the press time of the current joypad, not of player's, which is why changeControl selects the
  // joypad first.
  if (resetJoy) {
    if (player >= 0 && player < 5) joyRunTo[player] = glm::vec2(0.0f);
    if (joypad) joypad->current().buttonPressTime = 0.0f;
  }
  if (who == -1 || (settings && settings->demo) || player < 0 || player > 3) return;
  evalCtrl = 0.0f;
  // A figure that already has a user stays with that user, so no two users get the same one here.
  if (ControllingUser(who) < 0) hasCtrl[player] = who;
}

void Game::SetCtrl(int32_t who, bool resetJoy) {
  // A figure someone already steers keeps its user's run point: only the press time goes.
  const bool nothingToGive = who == -1 || (settings && settings->demo) || CtrlUsed(who);
  const Team team = nothingToGive ? Team::NotSet : teamOf(who);
  // The first user on the figure's team gets it, even if several play for that side.
  for (int p = 0; p < Players(settings); ++p)
    if (team != Team::NotSet &&
        static_cast<int>(settings->playersTeam[p]) == static_cast<int>(team)) {
      SetCtrl(who, p, resetJoy);
      return;
    }
  if (resetJoy && joypad) joypad->current().buttonPressTime = 0.0f;
}

// Hands out at most one figure per user, in list order: with two users on a side and neither
// figure steered yet, {3, 5} gives 3 to the first and 5 to the second.
void Game::SetCtrls(const std::vector<int32_t>& list) {
  if (!settings || settings->demo) return;
  std::array<bool, 4> given{};
  for (int32_t who : list) {
    if (ControllingUser(who) >= 0) continue;
    const Team team = teamOf(who);
    for (int p = 0; p < Players(settings); ++p) {
      if (given[p] || static_cast<int>(settings->playersTeam[p]) != static_cast<int>(team))
        continue;
      hasCtrl[p] = who;
      given[p] = true;
      evalCtrl = 0.0f;
      break;
    }
  }
}

// --- Steps other parts fill in -------------------------------------------------

void Game::prepareSkillgame() {
  // The skillgame steps are optional hooks: an unset one makes the call do nothing.
  if (skillgameSteps.prepare) skillgameSteps.prepare(*this);
}

void Game::showSkillgameInfo() {
  if (skillgameSteps.showInfo) skillgameSteps.showInfo(*this);
}

void Game::updateSkillgame() {
  if (skillgameSteps.update) skillgameSteps.update(*this);
}

void Game::setNextLevel(Skillgame* level) {
  if (skillgameSteps.setNextLevel) skillgameSteps.setNextLevel(*this, level);
}

void Game::showSkillgameResult() {
  if (skillgameSteps.showResult) skillgameSteps.showResult(*this);
}
