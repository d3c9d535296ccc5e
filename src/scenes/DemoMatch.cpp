/*
 * Plays a complete match without players, in fixed steps of a sixtieth of a second, and reports
 * its result as text or JSON. Run clears the match's static state, creates an Application and lets
 * RunIn fill the profile, build the match scene and step it to the final whistle. After each step
 * of the loop a FeelMeter samples the game; the statistics are read once at the end. In the
 * per-team arrays index 1 is home, 2 is away and 0 is unused.
 */
#include "scenes/DemoMatch.h"

#include <algorithm>
#include <cmath>

#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/GameEngineTesting.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchServices.h"
#include "match/Stick.h"
#include "platform/app/Application.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Even a 16-minute match with overtime, a shoot-out and every pause ends well before this.
constexpr int64_t kMaxFrames = 60LL * 60 * 90;

TeamDefinition* TeamByNo(PlayerProfile* pp, int32_t no) {
  for (TeamDefinition* t : pp->teamDefinitions)
    if (t->no == no) return t;
  return nullptr;
}

// Measures the game-feel figures frame by frame.
class FeelMeter {
 public:
  // Call it exactly once after a step of kFrame: the clocks add kFrame per call and know no other
  // time. Each clock returns to zero when its condition ends, and the feel fields keep the longest
  // value reached.
  void Frame(const Game& g) {
    const bool running = g.start != 0 && g.end == 0 && g.intro == 0 && g.isGameRunning();
    if (running && g.hasBall < 0 && g.ball->speed < 0.5f)
      still_ += kFrame;
    else
      still_ = 0.0f;
    feel.longestStillBall = std::max(feel.longestStillBall, still_);
    for (int i = 0; i < 22; ++i) {
      const Stick* s = g.stick[i];
      // Only a figure that is free to run and still more than 0.5 from its target can count as
      // stuck; one standing at its place does not.
      const bool measured = g.end == 0 && g.intro == 0 && g.goal == 0 && s->active && s->canRun() &&
                            !s->dontMove && g.distToRunTo(i) > 0.5f;
      // The threshold is per frame: 0.01 at 60 frames a second means that anything slower than 0.6
      // units a second counts as not moving.
      const bool moved = glm::length(s->pos3d - last_[i]) > 0.01f;
      // Updated for unmeasured figures too, so that the first measured frame compares with the
      // frame before and not with an old position.
      last_[i] = s->pos3d;
      stuck_[i] = measured && !moved ? stuck_[i] + kFrame : 0.0f;
      feel.longestStuckFigure = std::max(feel.longestStuckFigure, stuck_[i]);
    }
    // The kick-off prepared before the ceremony waits for its end, not for a taker.
    const std::array<bool, 5> on{g.kickoff != 0 && g.intro == 0, g.goalkick != 0, g.corner != 0,
                                 g.throwin != 0 && g.throwin != 24,
                                 g.penalty != 0 && g.penaltyStep < 2 && g.shootout == 0};
    // A taker lying on the turf gets up first: that time is not the restart's.
    const Stick* taker = g.stickAt(g.hasBall);
    // With no taker this is false, so the clocks run on while nobody has the ball.
    const bool down = taker && (taker->faint || taker->standup || taker->trip);
    for (int k = 0; k < 5; ++k) {
      if (on[k]) {
        // Counts a restart once, on its first frame; counting_ stays set until the restart is
        // over.
        if (!counting_[k]) ++feel.restarts[k];
        counting_[k] = true;
        // A restart lasting 120 frames, with the taker down for 30 of them, is timed as 90 frames,
        // or 1.5 s.
        if (!down) restart_[k] += kFrame;
        feel.longestRestart[k] = std::max(feel.longestRestart[k], restart_[k]);
        // Arrival is remembered until the restart ends: a taker who steps away again does not stop
        // the waiting clock.
        if (!arrived_[k] && g.hasBall >= 0 && g.distToRunTo(g.hasBall) <= 0.5f) arrived_[k] = true;
        if (arrived_[k] && !down) wait_[k] += kFrame;
        feel.longestWaitOnSpot[k] = std::max(feel.longestWaitOnSpot[k], wait_[k]);
      } else {
        // The longest values were already stored while the restart ran, so clearing the clocks
        // loses nothing.
        restart_[k] = wait_[k] = 0.0f;
        counting_[k] = arrived_[k] = false;
      }
    }
  }
  DemoFeel feel;

 private:
  float still_ = 0.0f;
  std::array<float, 22> stuck_{};
  std::array<glm::vec3, 22> last_{};
  // The five slots here and in the restart fields of feel are kick-off, goal kick, corner,
  // throw-in and penalty. The order must match the list in Frame and kKinds in PrintJson.
  std::array<float, 5> restart_{};
  std::array<bool, 5> counting_{}, arrived_{};
  std::array<float, 5> wait_{};
};

// Rounds to the nearest whole number, halves upwards, and gives 0 when there is nothing to divide
// by. Two shares are rounded separately and may not add up to 100: 1 and 199 of 200 give 1 and
// 100.
int Percent(int32_t part, int32_t whole) {
  return whole > 0 ? static_cast<int>(std::lround(100.0 * part / whole)) : 0;
}

std::string JsonString(const std::string& s) {
  std::string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      o += buf;
    } else {
      o += c;
    }
  }
  return o + "\"";
}

// On failure it sets the reason, writes a message if err is given and returns nothing. On success
// it leaves both untouched, so the caller must start with DemoFailure::None.
std::optional<DemoResult> RunIn(Application& app, const DemoOptions& o, std::string* err,
                                DemoFailure& failure) {
  PlayerProfile* pp = PlayerProfile::Instance();
  if (!pp || !pp->contentLoaded()) {
    if (err) *err = "the game's content could not be loaded";
    failure = DemoFailure::NoContent;
    return std::nullopt;
  }
  if (pp->teamDefinitions.empty()) {
    if (err) *err = "the content has no teams";
    failure = DemoFailure::NoContent;
    return std::nullopt;
  }
  // As the main menu's demonstration: the quick game, kits 0 and 1, no players.
  pp->selectedGameModeDefinition = nullptr;
  for (GameModeDefinition* g : pp->gameModeDefinitions)
    if (g->assetName.find("QuickGame") != std::string::npos) {
      pp->selectedGameModeDefinition = g;
      break;
    }
  if (!pp->selectedGameModeDefinition) {
    if (err) *err = "the content has no quick-game mode";
    failure = DemoFailure::NoContent;
    return std::nullopt;
  }
  // Seeded before the draws below, so the teams drawn depend on the seed. A given home team uses
  // up no draw, and the away team then gets the first number.
  Random::InitState(o.seed);
  const int n = static_cast<int>(pp->teamDefinitions.size());
  // Number 0 means that the team is to be drawn; any other number must exist in the content.
  TeamDefinition* home = o.home ? TeamByNo(pp, o.home) : nullptr;
  TeamDefinition* away = o.away ? TeamByNo(pp, o.away) : nullptr;
  if ((o.home && !home) || (o.away && !away)) {
    if (err) *err = "no team numbered " + std::to_string(o.home && !home ? o.home : o.away);
    failure = DemoFailure::UnknownTeam;
    return std::nullopt;
  }
  // Every team can be drawn, the last one too.
  if (!home) home = pp->teamDefinitions[static_cast<size_t>(Random::Range(0, n))];
  if (!away) away = pp->teamDefinitions[static_cast<size_t>(Random::Range(0, n))];
  pp->selectedTeam1 = home;
  pp->selectedTeam2 = away;
  pp->teamColors = {0, 1};
  // The profile gets values within range, while the result keeps the options as they were asked
  // for. PrintText therefore clamps again.
  pp->level = std::clamp(o.level, 0, 3);
  pp->time = std::clamp(o.time, 0, 4);
  pp->players = 0;
  pp->playersTeam = {GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
  pp->autoRun = false;
  pp->demo = true;
  pp->returnToMenuAfterGame.clear();

  GameScene::Build(app.world());
  // One step is made before the game is looked up, which is why the frame count starts at 1. The
  // meter does not see this frame.
  app.Step(kFrame);
  GameObject* go = GameObject::Find("Game");
  Game* game = go ? go->GetComponent<Game>() : nullptr;
  if (!game || !game->ball) {
    if (err) *err = "the match scene did not start";
    failure = DemoFailure::DidNotStart;
    return std::nullopt;
  }
  FeelMeter meter;
  DemoResult r;
  r.options = o;
  bool shootoutSeen = false;
  std::array<int32_t, 3> beforeShootout{}, penaltiesBeforeShootout{};
  int64_t frames = 1;
  // Ends at endMatch 3 or at the frame limit, 324000 frames or 90 simulated minutes, so a match
  // that hangs cannot loop for ever.
  while (game->endMatch < 3 && frames < kMaxFrames) {
    app.Step(kFrame);
    ++frames;
    // The game goes on counting shoot-out goals and kicks in the same totals. This copy, taken on
    // the first frame that shows the shoot-out, is what separates them afterwards.
    if (game->shootout != 0 && !shootoutSeen) {
      shootoutSeen = true;
      beforeShootout = game->stat_score;
      penaltiesBeforeShootout = game->stat_penalty;
    }
    meter.Frame(*game);
    if (o.onFrame) o.onFrame(*game);
  }
  if (game->endMatch < 3) {
    if (err) *err = "the match did not reach the final whistle";
    failure = DemoFailure::DidNotEnd;
    return std::nullopt;
  }
  r.frames = frames;
  r.simulatedSeconds = static_cast<double>(frames) * kFrame;
  r.feel = meter.feel;
  r.teamName = {"", home->nameTeam, away->nameTeam};
  r.teamNo = {0, home->no, away->no};
  r.shootout = shootoutSeen;
  r.periods = std::min(game->period, 4);
  const int32_t possession = game->stat_ball[1] + game->stat_ball[2];
  for (int t = 1; t <= 2; ++t) {
    // With 2-2 copied before the shoot-out and 6-5 at the end, goals become 2-2 and shoot-out
    // goals 4-3. Penalties are split the same way below.
    r.goals[t] = shootoutSeen ? beforeShootout[t] : game->stat_score[t];
    r.shootoutGoals[t] = shootoutSeen ? game->stat_score[t] - beforeShootout[t] : 0;
    r.shots[t] = game->stat_shots[t];
    r.passes[t] = game->stat_passes[t];
    r.passok[t] = game->stat_passok[t];
    r.corners[t] = game->stat_corner[t];
    r.penalties[t] = game->stat_penalty[t];
    r.openPenalties[t] = shootoutSeen ? penaltiesBeforeShootout[t] : game->stat_penalty[t];
    r.shootoutKicks[t] = game->stat_penalty[t] - r.openPenalties[t];
    r.possession[t] = Percent(game->stat_ball[t], possession);
    r.passCompletion[t] = Percent(game->stat_passok[t], game->stat_passes[t]);
  }
  r.winner = game->won;
  return r;
}
}  // namespace

namespace DemoMatch {
// Failure is written on success too, as None, whereas err is only written when something went
// wrong.
std::optional<DemoResult> Run(const DemoOptions& options, std::string* err, DemoFailure* failure) {
  std::optional<DemoResult> r;
  DemoFailure why = DemoFailure::None;
  {
    // Cleared before the match, so that nothing of an earlier one carries over, and again after
    // it. The inner block destroys the Application before that second clearing.
    Game::ResetStatics();
    MatchServices::Reset();
    Application app;
    r = RunIn(app, options, err, why);
  }
  if (failure) *failure = why;
  Game::ResetStatics();
  MatchServices::Reset();
  GameEngineTesting::ResetAll();
  return r;
}

void PrintText(const DemoResult& r, std::ostream& out) {
  static const char* kLevel[4] = {"Easy", "Normal", "Hard", "Pro"};
  // In the order of the profile's time setting, where the shortest match comes last: 4 stands for
  // 2 minutes.
  static const int kMinutes[5] = {4, 6, 8, 16, 2};
  const DemoOptions& o = r.options;
  out << "Demonstration match, seed " << o.seed << ", " << kMinutes[std::clamp(o.time, 0, 4)]
      << " minutes, " << kLevel[std::clamp(o.level, 0, 3)] << "\n";
  out << "Home: " << r.teamName[1] << " (" << r.teamNo[1] << ")\n";
  out << "Away: " << r.teamName[2] << " (" << r.teamNo[2] << ")\n";
  out << "Score: " << r.goals[1] << " - " << r.goals[2];
  if (r.shootout) out << " (shoot-out " << r.shootoutGoals[1] << " - " << r.shootoutGoals[2] << ")";
  out << "\n";
  out << "Winner: " << (r.winner == 0 ? std::string("none (draw)") : r.teamName[r.winner]) << "\n";
  out << "Periods: " << r.periods << (r.periods > 2 ? " (with overtime)" : " (regular time)")
      << (r.shootout ? " and a penalty shoot-out" : "") << "\n";
  char line[96];
  auto row = [&](const char* name, int32_t a, int32_t b) {
    std::snprintf(line, sizeof line, "%-22s %6d %6d\n", name, a, b);
    out << line;
  };
  std::snprintf(line, sizeof line, "%-22s %6s %6s\n", "", "Home", "Away");
  out << line;
  row("Goals", r.goals[1], r.goals[2]);
  row("Possession %", r.possession[1], r.possession[2]);
  row("Shots", r.shots[1], r.shots[2]);
  row("Passes", r.passes[1], r.passes[2]);
  row("Completed passes %", r.passCompletion[1], r.passCompletion[2]);
  row("Corners", r.corners[1], r.corners[2]);
  // Shows the penalties of open play only; shoot-out kicks have their own row.
  row("Penalties", r.openPenalties[1], r.openPenalties[2]);
  if (r.shootout) {
    row("Shoot-out kicks", r.shootoutKicks[1], r.shootoutKicks[2]);
    row("Shoot-out goals", r.shootoutGoals[1], r.shootoutGoals[2]);
  }
  std::snprintf(line, sizeof line, "Simulated: %.1f s of play in %lld frames\n", r.simulatedSeconds,
                static_cast<long long>(r.frames));
  out << line;
}

// Writes one object on a single line, with team figures as [home, away]. Goals and penalties under
// "stats" include the shoot-out, those under "openPlay" do not. Without a shoot-out its fields are
// null, which tells it apart from one that ended 0-0.
void PrintJson(const DemoResult& r, std::ostream& out) {
  auto pair = [](const std::array<int32_t, 3>& a) {
    return "[" + std::to_string(a[1]) + "," + std::to_string(a[2]) + "]";
  };
  std::array<int32_t, 3> allGoals{0, r.goals[1] + r.shootoutGoals[1],
                                  r.goals[2] + r.shootoutGoals[2]};
  char num[32];
  // The calls share one buffer, so a copy is returned; several results can then be used in the
  // same expression.
  auto f = [&](float v) {
    std::snprintf(num, sizeof num, "%.2f", v);
    return std::string(num);
  };
  const DemoFeel& fe = r.feel;
  std::string restart = "{";
  static const char* kKinds[5] = {"kickoff", "goalkick", "corner", "throwin", "penalty"};
  // Each kind is written as its count, its longest duration and the longest wait with the taker on
  // the spot, both in seconds.
  for (int k = 0; k < 5; ++k)
    restart += std::string(k ? "," : "") + "\"" + kKinds[k] + "\":[" +
               std::to_string(fe.restarts[k]) + "," + f(fe.longestRestart[k]) + "," +
               f(fe.longestWaitOnSpot[k]) + "]";
  restart += "}";
  out << "{\"seed\":" << r.options.seed << ",\"time\":" << r.options.time
      << ",\"level\":" << r.options.level << ",\"home\":{\"no\":" << r.teamNo[1]
      << ",\"name\":" << JsonString(r.teamName[1]) << "},\"away\":{\"no\":" << r.teamNo[2]
      << ",\"name\":" << JsonString(r.teamName[2]) << "},\"score\":" << pair(r.goals)
      << ",\"shootout\":" << (r.shootout ? pair(r.shootoutGoals) : std::string("null"))
      << ",\"winner\":"
      << (r.winner == 0 ? std::string("null") : JsonString(r.winner == 1 ? "home" : "away"))
      << ",\"periods\":" << r.periods << ",\"stats\":{\"goals\":" << pair(allGoals)
      << ",\"possession\":" << pair(r.possession) << ",\"shots\":" << pair(r.shots)
      << ",\"passes\":" << pair(r.passes) << ",\"completedPasses\":" << pair(r.passok)
      << ",\"completedPassesPercent\":" << pair(r.passCompletion)
      << ",\"corners\":" << pair(r.corners) << ",\"penalties\":" << pair(r.penalties)
      << "},\"feel\":{\"longestStillBall\":" << f(fe.longestStillBall)
      << ",\"longestStuckFigure\":" << f(fe.longestStuckFigure) << ",\"restarts\":" << restart
      << "},\"frames\":" << r.frames << ",\"openPlay\":{\"goals\":" << pair(r.goals)
      << ",\"penalties\":" << pair(r.openPenalties)
      << "},\"shootoutKicks\":" << (r.shootout ? pair(r.shootoutKicks) : std::string("null"))
      << ",\"simulatedSeconds\":" << f(static_cast<float>(r.simulatedSeconds)) << "}\n";
}
}  // namespace DemoMatch
