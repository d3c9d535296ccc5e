/*
 * Parses a short text into a competition state and plays the profile forward to it. Prepare comes
 * first and keeps a copy of the stored table, AfterOpen scrolls to the page once the menu exists,
 * and Finish restores the copy. The page and the copy are kept in file-level variables between
 * these calls, so only one preview can be under way at a time.
 */
#include "menus/SeasonMenuPreview.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <vector>

#include "competitions/SeasonManager.h"
#include "menus/MenuGameModeSeason.h"
#include "platform/ui/SnappingPager.h"
#include "profile/PlayerProfile.h"
#include "storage/GameEngineStorage.h"

namespace {
// -1 means that no page was asked for.
int page_ = -1;
std::optional<GameEnginePropertyList> saved_;

// Accepts whole decimal numbers only: "7x" fails because parsing stops before the end, and an
// empty string fails as well. The range is tested after out is written, so out counts only when
// the result is true.
bool Number(const std::string& s, int lo, int hi, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && out >= lo && out <= hi;
}
}  // namespace

namespace SeasonMenuPreview {
bool Prepare(const std::string& state, std::string* why) {
  auto fail = [why](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  std::vector<std::string> parts;
  std::stringstream in(state);
  // A trailing comma adds no part: "E,S,3," still splits into three.
  for (std::string p; std::getline(in, p, ',');) parts.push_back(p);
  if (parts.size() < 3 || parts.size() > 4) return fail("--season wants ENTRY,SEASON,DAYS[,PAGE]");
  int days = 0;
  if (!Number(parts[2], 0, 999, days)) return fail("--season: DAYS must be 0 to 999");
  page_ = -1;
  if (parts.size() == 4 && !Number(parts[3], 0, 9, page_))
    return fail("--season: PAGE must be 0 to 9");
  PlayerProfile* pp = PlayerProfile::Instance();
  SeasonManager* sm = SeasonManager::Instance();
  // This and the checks on mode and season come before the first change to the profile, so a
  // refused request leaves it untouched.
  if (!pp || !sm || !pp->contentLoaded()) return fail("the game's content is not loaded");
  GameModeDefinition* mode = nullptr;
  for (GameModeDefinition* g : pp->gameModeDefinitions)
    if (g->assetName == parts[0]) mode = g;
  SeasonDefinition* season = nullptr;
  for (SeasonDefinition* s : pp->seasonDefinitions)
    if (s->assetName == parts[1]) season = s;
  if (!mode || mode->gameMode != GameMode::Season) return fail("no competition entry " + parts[0]);
  if (!season || season->teams.empty()) return fail("no competition " + parts[1]);
  // A picture never changes the player's save: the competition logic keeps
  // the state in memory, and Finish puts the table back before the run ends.
  if (GameEngineStorage* storage = GameEngineStorage::Instance()) saved_ = storage->plist;
  // The copy above and this empty handler must both be in place before the calls below start
  // changing the competition.
  sm->SetPersistHandler([] {});
  pp->selectedGameModeDefinition = mode;
  mode->seasonDefinition = season;
  // Sorting comes before teams.front() is read, which makes the chosen team the first by name.
  SeasonManager::SortTeamsByName(*season);
  pp->ResetSeason(*season);
  pp->SetLastPlayedSeason(*season, *mode);
  // "E,S,0" stops here, whereas "E,S,0,1" goes on to choose a team and start the competition with
  // no day played, since an info page was asked for.
  if (days == 0 && parts.size() == 3) return true;  // the team selection
  TeamDefinition* team = season->teams.front();
  pp->SetSeasonRunning(*season, true);
  pp->SetSeasonTeam(*season, *mode, *team);
  pp->selectedTeam1 = team;
  // Ends early when the competition is finished or no opponent is left, so a large DAYS simply
  // plays to the end.
  for (int d = 0; d < days && !sm->isSeasonFinished(*season); ++d) {
    bool home = true;
    TeamDefinition* opponent = sm->getOpponent(*season, team, home);
    if (!opponent) break;
    sm->simuRound(*season, team, opponent, GameTeam::Team1, 3, 0);
    // The menu sorts after every match day; that keeps the places moved.
    int32_t group = 0;
    if (season->isEM())
      sm->sortSeasonEM(*season, team, group);
    else
      sm->sortSeason(*season, team);
  }
  return true;
}

// Resetting the copy makes a second call leave the table alone. The empty persist handler is
// removed last, after the table is back.
void Finish() {
  GameEngineStorage* storage = GameEngineStorage::Instance();
  if (storage && saved_) storage->plist = *saved_;
  saved_.reset();
  if (SeasonManager* sm = SeasonManager::Instance()) sm->SetPersistHandler(nullptr);
}

void AfterOpen() {
  MenuGameModeSeason* m = MenuGameModeSeason::instance;
  if (page_ >= 0 && m && m->scrollViewSeasonInfo) m->scrollViewSeasonInfo->ScrollTo(page_, true);
}
}  // namespace SeasonMenuPreview
