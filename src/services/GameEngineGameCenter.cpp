/*
 * Fronts the local achievements and leaderboards service: it records each request, checks ids and
 * indexes, and passes valid requests on. Index overloads translate through the build configuration
 * and then call the overloads that take an id. Listeners, the screen presenter and the test player
 * are kept at file level, so they do not depend on the singleton's lifetime, while calls and
 * scores belong to the instance. Initialize() must have created service_ before requests reach it.
 */
#include "services/GameEngineGameCenter.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/GameEngine.h"
#include "platform/io/Log.h"
#include "profile/Defs.h"
#include "storage/Utf8.h"

namespace {
// Listeners in order of subscription, each under a token counted up from 1. Removing one does not
// free its token for reuse, so a stale token cannot remove somebody else's listener; an unknown
// token removes nothing.
struct ListenerList {
  std::vector<std::pair<int, GameEngineGameCenter::Listener>> entries;
  int next = 1;

  int Add(GameEngineGameCenter::Listener l) {
    entries.emplace_back(next, std::move(l));
    return next++;
  }
  void Remove(int token) {
    std::erase_if(entries, [token](const auto& e) { return e.first == token; });
  }
  // A copy, so that a listener may unsubscribe while being called.
  void Notify() const {
    // A listener removed during the round is still called in it, and one added during the round
    // waits for the next.
    auto copy = entries;
    for (auto& e : copy)
      if (e.second) e.second();
  }
};
ListenerList gSubmitScoreFinished;
ListenerList gLeaderboardScoresChanged;
GameEngineGameCenter::ScreenPresenter gPresenter;
std::optional<GameEngineGameCenter::LocalPlayer> gTestPlayer;

GameEngineGameCenter::LocalPlayer CurrentPlayer() {
  // Looked up afresh on each use, so a test player takes effect at once and the system's user
  // returns when it is reset.
  return gTestPlayer ? *gTestPlayer : GameEngineGameCenter::SystemPlayer();
}
}  // namespace

int GameEngineGameCenter::AddOnSubmitScoreFinished(Listener listener) {
  return gSubmitScoreFinished.Add(std::move(listener));
}
void GameEngineGameCenter::RemoveOnSubmitScoreFinished(int token) {
  gSubmitScoreFinished.Remove(token);
}
int GameEngineGameCenter::AddOnLeaderboardScoresChanged(Listener listener) {
  return gLeaderboardScoresChanged.Add(std::move(listener));
}
void GameEngineGameCenter::RemoveOnLeaderboardScoresChanged(int token) {
  gLeaderboardScoresChanged.Remove(token);
}

void GameEngineGameCenter::SetScreenPresenter(ScreenPresenter presenter) {
  gPresenter = std::move(presenter);
}

void GameEngineGameCenter::SetLocalPlayerForTests(std::optional<LocalPlayer> player) {
  gTestPlayer = std::move(player);
}

// Finds the user in steps: the password database first, then the USER variable, then the numeric
// id. userID therefore always ends up filled, for example as "uid:1000", while name may stay empty
// and callers must allow for that.
GameEngineGameCenter::LocalPlayer GameEngineGameCenter::SystemPlayer() {
  LocalPlayer p;
  // The strings that pw points to live in this buffer, so they are copied into p before it goes
  // out of scope.
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found) {
    p.userID = found->pw_name ? found->pw_name : "";
    // The full name is the first comma-separated field of the comment.
    std::string full = found->pw_gecos ? found->pw_gecos : "";
    // "Player One,Room 5" gives "Player One"; without a comma find() returns npos and the whole
    // text is kept.
    full = full.substr(0, full.find(','));
    // A comment in an old 8-bit encoding would make the scores file unwritable.
    if (!full.empty() && Utf8::IsValid(full))
      p.name = full;
    else if (!p.userID.empty())
      p.name = p.userID;
  }
  if (!p.name)
    if (const char* user = std::getenv("USER"); user && *user) {
      p.name = user;
      // An id already found in the password database is kept, since stored scores carry it.
      if (p.userID.empty()) p.userID = user;
    }
  if (p.userID.empty()) p.userID = "uid:" + std::to_string(::getuid());
  return p;
}

GameEngineGameCenter::ScoreOrder GameEngineGameCenter::OrderOf(const std::string& id) {
  return id == Defs::leaderboardSkillgame || id == Defs::leaderboardSkillgameAmazon
             ? ScoreOrder::LowerIsBetter
             : ScoreOrder::HigherIsBetter;
}

// The base class resets only the singleton; the file-level state has to be cleared separately.
// Tokens start again from 1, so those handed out earlier must not be used afterwards.
void GameEngineGameCenter::ResetForTests() {
  GameEngineSingleton<GameEngineGameCenter>::ResetForTests();
  gSubmitScoreFinished = {};
  gLeaderboardScoresChanged = {};
  gPresenter = nullptr;
  gTestPlayer.reset();
}

void GameEngineGameCenter::Initialize() {
  service_ = std::make_unique<GameEngineGameCenterLocalService>(
      GameEngineGameCenterLocalService::DefaultAchievementsPath(),
      GameEngineGameCenterLocalService::DefaultLeaderboardsPath());
  // Loading comes before any request, because a save writes out everything held in memory and
  // would otherwise replace the earlier files with an almost empty table.
  service_->Load();
}

void GameEngineGameCenter::Record(const std::string& operation, const std::string& id,
                                  double value) {
  calls_.push_back({operation, id, value});
}

void GameEngineGameCenter::UnlockAchievement(const std::string& achievementID) {
  // Recorded before the check, so refused requests show up in calls() too.
  Record("UnlockAchievement", achievementID, 0);
  if (achievementID.empty()) {
    Log::Warning("GameEngineGameCenter: UnlockAchievement without an id ignored");
    return;
  }
  // False means the achievement was already unlocked, so only the first unlock is logged.
  if (service_->UnlockAchievement(achievementID, DateTime::Now()))
    Log::Info("GameEngineGameCenter: UnlockAchievement " + achievementID);
}

void GameEngineGameCenter::UnlockAchievement(int32_t achievementId) {
  const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
  if (!c || achievementId < 0 ||
      static_cast<std::size_t>(achievementId) >= c->achievements.size()) {
    // A refused index is recorded with a number sign: index 12 in a list of 10 becomes "#12". A
    // valid one is recorded only by the overload below, under its real id, so a request never
    // appears twice.
    Record("UnlockAchievement", "#" + std::to_string(achievementId), 0);
    Log::Warning("GameEngineGameCenter: no achievement at index " + std::to_string(achievementId));
    return;
  }
  UnlockAchievement(c->achievements[static_cast<std::size_t>(achievementId)]);
}

void GameEngineGameCenter::SubmitScore(int32_t score, const std::string& leaderboardID) {
  Log::Info(fmt::format("GameEngineGameCenter: SubmitScore {} to {}", score, leaderboardID));
  Record("SubmitScore", leaderboardID, score);
  if (!leaderboardID.empty()) {
    LocalPlayer player = CurrentPlayer();
    service_->SubmitScore(leaderboardID,
                          {score, player.userID, player.name.value_or("???"), DateTime::Now()},
                          OrderOf(leaderboardID));
  } else {
    Log::Warning("GameEngineGameCenter: SubmitScore without a leaderboard id ignored");
  }
  // Finished either way: the caller's screen must not wait for ever.
  gSubmitScoreFinished.Notify();
}

void GameEngineGameCenter::SubmitScore(int32_t score, int32_t leaderboardIndex) {
  const GameEngineBuildConfiguration* c = GameEngine::buildConfiguration();
  if (!c || leaderboardIndex < 0 ||
      static_cast<std::size_t>(leaderboardIndex) >= c->leaderboards.size()) {
    Record("SubmitScore", "#" + std::to_string(leaderboardIndex), score);
    Log::Warning("GameEngineGameCenter: no leaderboard at index " +
                 std::to_string(leaderboardIndex));
    // This path does not reach the other overload, so it must notify here; a valid index is
    // notified there, once per submission.
    gSubmitScoreFinished.Notify();
    return;
  }
  SubmitScore(score, c->leaderboards[static_cast<std::size_t>(leaderboardIndex)]);
}

void GameEngineGameCenter::SetGameProgress(float progress) {
  Log::Info(fmt::format("GameEngineGameCenter: SetGameProgress {}", progress));
  Record("SetGameProgress", "", progress);
  service_->SetGameProgress(progress);
}

void GameEngineGameCenter::LoadLeaderboardScores(const std::string& leaderboardID,
                                                 int32_t amountTopScores, int32_t amountFriends,
                                                 int32_t amountPlayerCentered) {
  Log::Info("### LoadLeaderboardScores : " + leaderboardID);
  // The recorded number is the sum of the three amounts, so 10 top, 5 friends and 3 centred are
  // recorded as 18. The friends amount has no other use here.
  Record("LoadLeaderboardScores", leaderboardID,
         amountTopScores + amountFriends + amountPlayerCentered);
  // The old list goes first, so an unknown or empty board leaves an empty list, and the listeners
  // are still told.
  leaderboardScores.clear();
  for (const auto& r : service_->Scores(leaderboardID, amountTopScores, amountPlayerCentered,
                                        OrderOf(leaderboardID)))
    leaderboardScores.push_back({r.rank, r.entry.userID,
                                 r.entry.userName.empty() ? "???" : r.entry.userName,
                                 r.entry.score});
  gLeaderboardScoresChanged.Notify();
}

std::optional<std::string> GameEngineGameCenter::GetLocalPlayerName() const {
  return CurrentPlayer().name;
}

// With a presenter installed it receives the request and nothing is logged; the text in line
// serves only when there is none.
void GameEngineGameCenter::Show(Screen screen, const std::string& id, const std::string& line) {
  if (gPresenter) {
    gPresenter(screen, id);
    return;
  }
  Log::Info(line + " (no screen to show it yet)");
}

void GameEngineGameCenter::ShowLeaderboard(const std::string& leaderboardID) {
  Record("ShowLeaderboard", leaderboardID, 0);
  Show(Screen::Leaderboard, leaderboardID,
       "GameEngineGameCenter: ShowLeaderboard " + leaderboardID);
}

void GameEngineGameCenter::ShowLeaderboards() {
  Record("ShowLeaderboards", "", 0);
  Show(Screen::Leaderboards, "", "GameEngineGameCenter: ShowLeaderboards");
}

void GameEngineGameCenter::ShowAchievements() {
  Record("ShowAchievements", "", 0);
  Show(Screen::Achievements, "", "GameEngineGameCenter: ShowAchievements");
}

std::vector<std::string> GameEngineGameCenter::unlockedAchievements() const {
  std::vector<std::string> ids;
  for (const auto& a : service_->achievements()) ids.push_back(a.id);
  return ids;
}

std::optional<float> GameEngineGameCenter::gameProgress() const {
  return service_->gameProgress();
}
