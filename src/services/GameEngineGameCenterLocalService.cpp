/*
 * Keeps achievements, game progress and leaderboard scores in memory and mirrors them in two
 * property list files. Load() comes first: it fills the memory and notes which files must not be
 * overwritten. Each accepted change then rewrites its whole file at once, so entries skipped while
 * loading disappear with the next save. Scores stay in order of submission, the newest last; ranks
 * are not stored but worked out by Rank() whenever Scores() is asked.
 */
#include "services/GameEngineGameCenterLocalService.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <system_error>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "storage/PropertyListReader.h"
#include "storage/PropertyListWriter.h"

namespace {
constexpr const char* kTag = "GameEngineGameCenterLocalService: ";

// Reads `file`; a document that does not read is moved aside, never over an
// earlier damaged copy. When it cannot be moved, `leaveAlone` is set: it must
// not be written over this run.
std::optional<GameEnginePropertyList> ReadOrSetAside(const std::filesystem::path& file,
                                                     bool& leaveAlone) {
  leaveAlone = false;
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone counts as present and
  // is not silently taken for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  std::string error;
  if (auto table = PropertyListReader::LoadFile(file, &error)) return table;
  std::filesystem::path aside;
  bool moved = false;
  // Tries ".damaged", then ".damaged-2" up to ".damaged-100". Only a name already taken leads to
  // the next try; after another error a different name would not help.
  for (int n = 1; n <= 100 && !moved; ++n) {
    aside = file;
    aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    moved = FileOps::Current().RenameNoReplace(file.c_str(), aside.c_str()) == 0;
    if (!moved && errno != EEXIST) break;
  }
  // errno is turned into text at once, before the logging below can change it.
  const std::string why = moved ? std::string() : std::strerror(errno);
  leaveAlone = !moved;
  Log::Error(std::string(kTag) + file.string() + " is damaged (" + error + "); " +
             (moved ? "it is kept as " + aside.string() + " and"
                    : "it could not be moved aside (" + why + "), is left as it is, and") +
             " the service starts without it");
  return std::nullopt;
}

bool WriteTable(const GameEnginePropertyList& table, const std::filesystem::path& file,
                bool leaveAlone) {
  // The caller's data stays in memory and in use; only the file is left untouched.
  if (leaveAlone) {
    Log::Warning(std::string(kTag) + "not saved: the damaged " + file.string() +
                 " is left as it is this run");
    return false;
  }
  std::string error;
  auto text = PropertyListWriter::Write(table, {.indent = true}, &error);
  // The steps stop at the first failure, so the old file is replaced only by a complete text
  // written into an existing folder.
  if (text && Files::EnsureDirectory(file.parent_path()) &&
      Files::AtomicReplace(file, *text, &error))
    return true;
  Log::Warning(std::string(kTag) + "cannot write " + file.string() + ": " + error);
  return false;
}

// Null stands both for a missing key and for a value that is not a string, so callers need one
// check. The pointer leads into t and is valid only as long as t is unchanged.
const std::string* Text(const GameEnginePropertyList& t, const char* key) {
  const PropertyListValue* v = t.Find(key);
  return v ? v->get<std::string>() : nullptr;
}

bool Better(std::int32_t a, std::int32_t b, GameEngineGameCenterLocalService::ScoreOrder order) {
  // Strict in both orders: equal scores are not better than each other. The sort in Rank() needs
  // this, and the trimming in SubmitScore() uses it to find ties.
  return order == GameEngineGameCenterLocalService::ScoreOrder::HigherIsBetter ? a > b : a < b;
}
}  // namespace

GameEngineGameCenterLocalService::GameEngineGameCenterLocalService(
    std::filesystem::path achievementsFile, std::filesystem::path leaderboardsFile)
    : achievementsFile_(std::move(achievementsFile)),
      leaderboardsFile_(std::move(leaderboardsFile)) {}

std::filesystem::path GameEngineGameCenterLocalService::DefaultAchievementsPath() {
  return Paths::DataDir() / "achievements.plist";
}
std::filesystem::path GameEngineGameCenterLocalService::DefaultLeaderboardsPath() {
  return Paths::DataDir() / "leaderboards.plist";
}

void GameEngineGameCenterLocalService::Load() {
  Files::RemoveStaleTemporaries(achievementsFile_);
  Files::RemoveStaleTemporaries(leaderboardsFile_);
  LoadAchievements();
  LoadLeaderboards();
}

void GameEngineGameCenterLocalService::LoadAchievements() {
  achievements_.clear();
  progress_.reset();
  auto table = ReadOrSetAside(achievementsFile_, leaveAchievementsAlone_);
  if (!table) return;
  // Progress is read before the list, so it survives when the list is missing or is not an array.
  if (const PropertyListValue* p = table->Find("GameProgress"))
    if (auto d = p->ToDouble()) progress_ = static_cast<float>(*d);
  const PropertyListValue* list = table->Find("Achievements");
  if (!list || !list->array()) return;
  for (const PropertyListValue& item : *list->array()) {
    const GameEnginePropertyList* d = item.dict();
    const std::string* id = d ? Text(*d, "ID") : nullptr;
    // UnlockedAt() searches the entries read so far, so of two entries with the same id the first
    // one counts.
    if (!id || id->empty() || UnlockedAt(*id)) {
      Log::Warning(std::string(kTag) + achievementsFile_.string() +
                   ": an entry without a new achievement id is skipped");
      continue;
    }
    achievements_.push_back({*id, d->getDate("Unlocked")});
  }
}

void GameEngineGameCenterLocalService::LoadLeaderboards() {
  leaderboards_.clear();
  auto table = ReadOrSetAside(leaderboardsFile_, leaveLeaderboardsAlone_);
  if (!table) return;
  const PropertyListValue* list = table->Find("Leaderboards");
  if (!list || !list->array()) return;
  for (const PropertyListValue& item : *list->array()) {
    const GameEnginePropertyList* d = item.dict();
    const std::string* id = d ? Text(*d, "ID") : nullptr;
    if (!id || id->empty() || Find(*id)) {
      Log::Warning(std::string(kTag) + leaderboardsFile_.string() +
                   ": an entry without a new leaderboard id is skipped");
      continue;
    }
    // The reference holds only until the next emplace_back, which may move the boards; it is not
    // used beyond this round of the loop.
    Leaderboard& board = leaderboards_.emplace_back();
    board.id = *id;
    const PropertyListValue* scores = d->Find("Scores");
    // A board without a score list is kept, empty.
    if (!scores || !scores->array()) continue;
    for (const PropertyListValue& s : *scores->array()) {
      const GameEnginePropertyList* e = s.dict();
      const PropertyListValue* value = e ? e->Find("Score") : nullptr;
      // Only a value stored as a 32-bit integer counts; a score written as text is skipped with a
      // warning, and the board's other scores are still read.
      const std::int32_t* score = value ? value->get<std::int32_t>() : nullptr;
      if (!score) {
        Log::Warning(std::string(kTag) + leaderboardsFile_.string() + ": a score of '" + *id +
                     "' without a number is skipped");
        continue;
      }
      board.scores.push_back(
          {*score, e->getString("UserID"), e->getString("UserName", "???"), e->getDate("Date")});
    }
  }
}

bool GameEngineGameCenterLocalService::SaveAchievements() const {
  GameEnginePropertyList table;
  PropertyListArray list;
  for (const Achievement& a : achievements_) {
    GameEnginePropertyList entry;
    entry.setString("ID", a.id);
    entry.setDate("Unlocked", a.unlocked);
    list.emplace_back(std::move(entry));
  }
  table.setValue("Achievements", PropertyListValue(std::move(list)));
  // Progress that was never set is left out, so that loading can tell it from a progress of 0.
  if (progress_) table.setFloat("GameProgress", *progress_);
  return WriteTable(table, achievementsFile_, leaveAchievementsAlone_);
}

bool GameEngineGameCenterLocalService::SaveLeaderboards() const {
  GameEnginePropertyList table;
  PropertyListArray boards;
  for (const Leaderboard& b : leaderboards_) {
    PropertyListArray scores;
    // Written in memory order, because after loading the last entry must again be the newest.
    for (const Score& s : b.scores) {
      GameEnginePropertyList entry;
      entry.setInt("Score", s.score);
      entry.setString("UserID", s.userID);
      entry.setString("UserName", s.userName);
      entry.setDate("Date", s.date);
      scores.emplace_back(std::move(entry));
    }
    GameEnginePropertyList entry;
    entry.setString("ID", b.id);
    entry.setValue("Scores", PropertyListValue(std::move(scores)));
    boards.emplace_back(std::move(entry));
  }
  table.setValue("Leaderboards", PropertyListValue(std::move(boards)));
  return WriteTable(table, leaderboardsFile_, leaveLeaderboardsAlone_);
}

bool GameEngineGameCenterLocalService::UnlockAchievement(const std::string& id, DateTime when) {
  // A repeated unlock keeps the first date and does not touch the file.
  if (id.empty() || UnlockedAt(id)) return false;
  achievements_.push_back({id, when});
  SaveAchievements();
  // True tells that the achievement is new in memory, even when the file could not be written; the
  // next save writes it again with the rest.
  return true;
}

std::optional<DateTime> GameEngineGameCenterLocalService::UnlockedAt(const std::string& id) const {
  for (const Achievement& a : achievements_)
    if (a.id == id) return a.unlocked;
  return std::nullopt;
}

void GameEngineGameCenterLocalService::SetGameProgress(float percent) {
  // Values outside the range are pulled to its ends: 120 is stored as 100 and -5 as 0.
  progress_ = std::clamp(percent, 0.0f, 100.0f);
  SaveAchievements();
}

const GameEngineGameCenterLocalService::Leaderboard* GameEngineGameCenterLocalService::Find(
    const std::string& id) const {
  for (const Leaderboard& b : leaderboards_)
    if (b.id == id) return &b;
  // The pointer handed out above leads into leaderboards_, so it must not be kept past a
  // submission or a reload, which may move the boards.
  return nullptr;
}

std::size_t GameEngineGameCenterLocalService::scoreCount(const std::string& id) const {
  const Leaderboard* b = Find(id);
  return b ? b->scores.size() : 0;
}

void GameEngineGameCenterLocalService::SubmitScore(const std::string& id, Score score,
                                                   ScoreOrder order) {
  if (id.empty()) return;
  auto it = std::find_if(leaderboards_.begin(), leaderboards_.end(),
                         [&](const Leaderboard& b) { return b.id == id; });
  Leaderboard* board = it != leaderboards_.end() ? &*it : &leaderboards_.emplace_back();
  board->id = id;
  board->scores.push_back(std::move(score));
  // A loop rather than a single removal, because a loaded file may hold more scores than the
  // limit; loading does not trim them.
  while (board->scores.size() > kMaxScoresPerLeaderboard) {
    // The one ranked last goes (the later of equals); the newest always stays.
    std::size_t worst = 0;
    // The bound leaves out the last entry, the newest. If the limit were 3 and higher better, 50,
    // 20, 20, 10 would lose the second 20: a tie moves worst to the later entry, and the new 10
    // stays although it is lowest. Erasing keeps the order of the rest.
    for (std::size_t i = 1; i + 1 < board->scores.size(); ++i)
      if (!Better(board->scores[i].score, board->scores[worst].score, order)) worst = i;
    board->scores.erase(board->scores.begin() + static_cast<std::ptrdiff_t>(worst));
  }
  SaveLeaderboards();
}

std::vector<GameEngineGameCenterLocalService::RankedScore> GameEngineGameCenterLocalService::Rank(
    const std::vector<Score>& scores, ScoreOrder order, std::size_t* newestPosition) {
  // Positions are sorted instead of scores, so that each place in the ranking still tells which
  // submission it came from.
  std::vector<std::size_t> index(scores.size());
  std::iota(index.begin(), index.end(), 0);
  // Stable: among equal scores the earlier submission ranks first.
  std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
    return Better(scores[a].score, scores[b].score, order);
  });
  std::vector<RankedScore> ranked;
  ranked.reserve(index.size());
  for (std::size_t pos = 0; pos < index.size(); ++pos) {
    const Score& s = scores[index[pos]];
    // Equal scores share a rank and the following ranks are skipped. With higher better, 30, 50,
    // 30, 10 are ordered 50, 30, 30, 10 and get the ranks 1, 2, 2, 4.
    const std::int32_t rank = pos > 0 && ranked.back().entry.score == s.score
                                  ? ranked.back().rank
                                  : static_cast<std::int32_t>(pos + 1);
    ranked.push_back({rank, s});
    // The newest submission has the last index; in that example it is the 10, at position 3.
    if (newestPosition && index[pos] + 1 == scores.size()) *newestPosition = pos;
  }
  return ranked;
}

std::vector<GameEngineGameCenterLocalService::RankedScore> GameEngineGameCenterLocalService::Scores(
    const std::string& id, std::int32_t amountTop, std::int32_t amountAroundNewest,
    ScoreOrder order) const {
  const Leaderboard* board = Find(id);
  if (!board || board->scores.empty()) return {};
  std::size_t newest = 0;
  std::vector<RankedScore> ranked = Rank(board->scores, order, &newest);
  const std::size_t n = ranked.size();
  // Marking places first merges the two selections: one that is both at the top and near the
  // newest is returned once.
  std::vector<bool> take(n, false);
  const std::size_t top = static_cast<std::size_t>(std::max(amountTop, 0));
  for (std::size_t i = 0; i < std::min(top, n); ++i) take[i] = true;
  // Negative amounts count as 0, and the limit n keeps n - around below from wrapping round.
  const std::size_t around = std::min(static_cast<std::size_t>(std::max(amountAroundNewest, 0)), n);
  if (around > 0) {
    // The window is centred on the newest score and shifted to stay inside the list. With 10
    // scores and around 4, newest at 7 gives places 5 to 8, at 9 it gives 6 to 9, and at 1 it
    // gives 0 to 3.
    std::size_t first = newest > around / 2 ? newest - around / 2 : 0;
    first = std::min(first, n - around);
    for (std::size_t i = first; i < first + around; ++i) take[i] = true;
  }
  std::vector<RankedScore> out;
  // Collected in ranking order, so there can be a gap between the top scores and the window.
  for (std::size_t i = 0; i < n; ++i)
    if (take[i]) out.push_back(ranked[i]);
  return out;
}
