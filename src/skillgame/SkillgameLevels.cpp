/*
 * Reads level definitions from a property list, tests them against the rules of the course and
 * puts them in playing order. Load reports a bad record or field and goes on, so one run can list
 * the faults of several levels; the vector may then hold incomplete levels, and the false return
 * must be heeded. Check appends to the same kind of issue list and uses Chain to find loops.
 */
#include "skillgame/SkillgameLevels.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "storage/GameEnginePropertyList.h"
#include "storage/PropertyListReader.h"

namespace {
// Pitch units: the goal line at x = 45, the touch lines at z = 25; a ball place
// keeps clear of the lines and the goal.
constexpr float kMaxX = 42.0f, kMaxZ = 23.0f;
// Half the width of the goal mouth, which runs from z = -3.75 to 3.75.
constexpr float kGoalZ = 3.75f;
// An obstacle's reach: its body radius plus the ball's.
constexpr float kObstacleReach = 0.4f + 0.375f;

// Gathers the faults of one level: `record` names it in the issues, and `ok` stays false after the
// first Fail. It refers to Load's file name and issue list and must not outlive them.
struct Reader {
  const std::string& file;
  std::string record;
  std::vector<ContentIssue>& issues;
  bool ok = true;

  void Fail(const std::string& rule) {
    issues.push_back({file, record, rule});
    ok = false;
  }
  // A missing value, a non-number, an infinity or a NaN is reported here and gives nullopt, so
  // callers add no issue of their own.
  std::optional<double> Number(const PropertyListValue* v, const std::string& what) {
    std::optional<double> d = v && v->isNumber() ? v->ToDouble() : std::nullopt;
    if (!d || !std::isfinite(*d)) {
      Fail(what + " is not a number");
      return std::nullopt;
    }
    return d;
  }
  // All or nothing: the result holds exactly n numbers or is empty, so a caller that has tested
  // empty() may index up to n - 1.
  std::vector<float> Numbers(const PropertyListValue* v, std::size_t n, const std::string& what) {
    const PropertyListArray* a = v ? v->array() : nullptr;
    if (!a || a->size() != n) {
      Fail(what + " must be a list of " + std::to_string(n) + " numbers");
      return {};
    }
    std::vector<float> out;
    for (const PropertyListValue& e : *a) {
      auto d = Number(&e, what);
      if (!d) return {};
      out.push_back(static_cast<float>(*d));
    }
    return out;
  }
};
}  // namespace

namespace SkillgameLevels {

bool Load(const std::filesystem::path& path, std::vector<SkillgameLevelDefinition>& levels,
          std::vector<ContentIssue>& issues) {
  const std::string file = path.filename().string();
  auto doc = PropertyListReader::LoadFile(path);
  if (!doc) {
    issues.push_back({file, "", "cannot be read as a property list"});
    return false;
  }
  const PropertyListValue* list = doc->Find("levels");
  if (!list || !list->array()) {
    issues.push_back({file, "", "has no list 'levels'"});
    return false;
  }
  bool ok = true;
  int index = 0;
  for (const PropertyListValue& entry : *list->array()) {
    ++index;
    // The level goes by its position, counted from 1, until its name has been read.
    Reader r{file, "level " + std::to_string(index), issues};
    const GameEnginePropertyList* d = entry.dict();
    if (!d) {
      r.Fail("is not a dictionary");
      ok = false;
      continue;
    }
    SkillgameLevelDefinition level;
    level.name = d->getString("name");
    if (level.name.empty())
      r.Fail("has no name");
    else
      r.record = "level '" + level.name + "'";
    for (const auto& e : *d)
      if (e.key != "name" && e.key != "firstGame" && e.key != "nextGame" && e.key != "balls" &&
          e.key != "obstacles")
        r.Fail("unknown field '" + e.key + "'");
    level.firstGame = d->getBool("firstGame");
    level.nextGame = d->getString("nextGame");
    // `balls` is required, while `obstacles` below may be absent. A malformed place is reported
    // and left out, so later places move up, but the level already counts as faulty.
    if (const PropertyListValue* balls = d->Find("balls"); balls && balls->array()) {
      for (const PropertyListValue& b : *balls->array())
        if (auto xz = r.Numbers(&b, 2, "a ball place"); !xz.empty())
          level.balls.emplace_back(xz[0], xz[1]);
    } else {
      r.Fail("has no list 'balls'");
    }
    if (const PropertyListValue* obstacles = d->Find("obstacles")) {
      if (!obstacles->array()) r.Fail("'obstacles' is not a list");
      for (const PropertyListValue& o :
           obstacles->array() ? *obstacles->array() : PropertyListArray{}) {
        const GameEnginePropertyList* od = o.dict();
        if (!od) {
          r.Fail("an obstacle is not a dictionary");
          continue;
        }
        SkillgameObstacleDefinition ob;
        auto x = r.Number(od->Find("x"), "an obstacle's x");
        auto z = r.Number(od->Find("z"), "an obstacle's z");
        if (x && z) ob.rest = {static_cast<float>(*x), static_cast<float>(*z)};
        // Amplitude, speed and rotateDegrees keep their defaults (no swing, 1 and 0) when absent;
        // a value that is present must still be readable.
        if (const PropertyListValue* a = od->Find("amplitude"))
          if (auto v = r.Numbers(a, 3, "an obstacle's amplitude"); !v.empty())
            ob.amplitude = {v[0], v[1], v[2]};
        if (const PropertyListValue* s = od->Find("speed"))
          if (auto v = r.Number(s, "an obstacle's speed")) ob.speed = static_cast<float>(*v);
        if (const PropertyListValue* t = od->Find("rotateDegrees"))
          if (auto v = r.Number(t, "an obstacle's rotateDegrees"))
            ob.rotateDegrees = static_cast<float>(*v);
        level.obstacles.push_back(ob);
      }
    }
    ok = ok && r.ok;
    levels.push_back(std::move(level));
  }
  return ok;
}

bool Check(const std::vector<SkillgameLevelDefinition>& levels, const std::string& file,
           std::vector<ContentIssue>& issues) {
  // Issues from earlier steps may already be in the list, so success means that it did not grow,
  // not that it is empty.
  const std::size_t before = issues.size();
  std::set<std::string> names;
  int firsts = 0;
  for (const SkillgameLevelDefinition& l : levels) {
    const std::string record = "level '" + l.name + "'";
    auto fail = [&](const std::string& rule) { issues.push_back({file, record, rule}); };
    if (!names.insert(l.name).second) fail("the name is used twice");
    firsts += l.firstGame;
    if (static_cast<int>(l.balls.size()) != kBalls)
      fail("needs " + std::to_string(kBalls) + " ball places, has " +
           std::to_string(l.balls.size()));
    for (const glm::vec2& b : l.balls) {
      // The vec2 holds x and z, so its y is measured against the touch lines.
      if (std::fabs(b.x) > kMaxX || std::fabs(b.y) > kMaxZ)
        fail("a ball place is outside the pitch");
      for (const SkillgameObstacleDefinition& o : l.obstacles) {
        // Every place an obstacle can swing through, sampled along its path.
        for (int k = 0; k <= 16; ++k) {
          // The angle runs from -90 to 90 degrees, so `a` goes from -1 at k = 0 through 0 at k = 8
          // to 1 at k = 16: one full swing from end to end, sampled more closely near the ends.
          const float a = std::sin(k / 16.0f * 3.14159265f - 1.5707963f);
          const glm::vec2 at = o.rest + a * glm::vec2(o.amplitude.x, o.amplitude.z);
          // The reach is 0.775, so a place 0.7 from a sampled point fails and one 0.8 away passes.
          if (glm::distance(at, b) < kObstacleReach) {
            fail("a ball place lies in an obstacle's path");
            // Ends the sampling, so one obstacle is reported at most once for a ball place.
            k = 17;
          }
        }
      }
    }
    // Obstacles that never leave the goal line's side to side keep part of the
    // mouth closed; together they must leave a gap for the ball.
    std::vector<std::pair<float, float>> closed;
    for (const SkillgameObstacleDefinition& o : l.obstacles) {
      // The negated comparison also rejects NaN, which is never greater than 0.
      if (!(o.speed > 0.0f) || o.speed > 20.0f) fail("an obstacle's speed must be in (0, 20]");
      if (std::fabs(o.rest.x) > 45.0f || std::fabs(o.rest.y) > 25.0f)
        fail("an obstacle stands outside the pitch");
      // Counts an obstacle only when its whole swing stays beyond x = 42 and it hardly moves in z.
      // Resting at x = 44 with an amplitude of 1 it comes no nearer than 43 and counts; with an
      // amplitude of 3 it reaches 41 and does not.
      if (o.rest.x - std::fabs(o.amplitude.x) > 42.0f && std::fabs(o.amplitude.z) < 0.1f)
        closed.emplace_back(o.rest.y - kObstacleReach, o.rest.y + kObstacleReach);
    }
    // Sorted by start, so one sweep can extend the closed stretch from the post at -3.75. An
    // obstacle at z = -3 covers -3.775 to -2.225 and moves `open` to -2.225; a next one at z = 0
    // starts at -0.775, beyond `open`, so a gap remains and the sweep stays there. The reach
    // includes the ball's radius, so a gap is room for the ball's centre.
    std::sort(closed.begin(), closed.end());
    float open = -kGoalZ;  // the mouth is closed up to here
    for (const auto& [from, to] : closed)
      if (from <= open) open = std::max(open, to);
    if (open >= kGoalZ) fail("obstacles close the goal");
  }
  if (levels.empty())
    issues.push_back({file, "", "has no levels"});
  else if (firsts != 1)
    issues.push_back(
        {file, "", "needs exactly one level with firstGame, has " + std::to_string(firsts)});
  // Needs a loop of its own because nextGame may name a later level, so `names` has to be complete
  // first.
  for (const SkillgameLevelDefinition& l : levels)
    if (!l.nextGame.empty() && !names.count(l.nextGame))
      issues.push_back(
          {file, "level '" + l.name + "'", "nextGame '" + l.nextGame + "' is no level"});
  if (firsts == 1 && Chain(levels).empty())
    issues.push_back({file, "", "the chain of nextGame runs in a loop"});
  return issues.size() == before;
}

// Follows nextGame by name from the first level until a level names none. No first level, an
// unknown name or a level met twice gives an empty list, not a partial one. The pointers refer to
// elements of `levels` and hold only while that vector lives unchanged.
std::vector<const SkillgameLevelDefinition*> Chain(
    const std::vector<SkillgameLevelDefinition>& levels) {
  std::vector<const SkillgameLevelDefinition*> chain;
  auto find = [&](auto pred) -> const SkillgameLevelDefinition* {
    auto it = std::find_if(levels.begin(), levels.end(), pred);
    return it == levels.end() ? nullptr : &*it;
  };
  const SkillgameLevelDefinition* l = find([](const auto& x) { return x.firstGame; });
  std::set<const SkillgameLevelDefinition*> seen;
  while (l) {
    if (!seen.insert(l).second) return {};  // a loop
    chain.push_back(l);
    if (l->nextGame.empty()) break;
    const std::string next = l->nextGame;
    l = find([&](const auto& x) { return x.name == next; });
    if (!l) return {};
  }
  return chain;
}

}  // namespace SkillgameLevels
