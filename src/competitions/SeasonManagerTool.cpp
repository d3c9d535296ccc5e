/*
 * Runs competitions from the command line by driving SeasonManager the way a player's matches
 * would. Play checks its input, marks the competition as running, then feeds one result after
 * another to simuRound until the competition ends or the match limit is reached. What it prints
 * comes from Session, which reads standings and bracket back from the manager instead of keeping
 * its own copy. Because progress lives in the profile and the store, a later call continues where
 * the last one stopped, and Reset is the way back to the start.
 */
#include "competitions/SeasonManagerTool.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <fmt/format.h>

#include "competitions/SeasonManager.h"
#include "platform/util/Random.h"
#include "profile/GameStore.h"
#include "profile/PlayerProfile.h"

namespace {
using K = SeasonManager::StorageKey;

// Matches the asset name exactly, including case, and gives null when no competition has it.
SeasonDefinition* FindSeason(PlayerProfile& profile, const std::string& asset) {
  for (SeasonDefinition* s : profile.seasonDefinitions)
    if (s && s->assetName == asset) return s;
  return nullptr;
}

// The competition entry of the game-mode menu that lists this competition.
GameModeDefinition* SeasonMode(PlayerProfile& profile, const SeasonDefinition& season) {
  // The first season mode that fits wins. A mode without a filter accepts every competition; a
  // filter is compared by season name, not by asset name or pointer.
  for (GameModeDefinition* m : profile.gameModeDefinitions) {
    if (!m || m->gameMode != GameMode::Season) continue;
    if (!m->filterSeasons) return m;
    for (const SeasonDefinition* f : *m->filterSeasons)
      if (f && f->seasonName == season.seasonName) return m;
  }
  return nullptr;
}

// The championship's teams are looked up in the group list, where its fixtures come from, and
// other competitions' teams in the plain team list.
bool Plays(const SeasonDefinition& season, const TeamDefinition* team) {
  const auto& list = season.isEM() ? season.groupPhase.groupPhaseTeams : season.teams;
  return SeasonManager::IndexOf(list, team) >= 0;
}

// Returns the text with its quotes, ready to be put into the JSON output.
std::string JsonText(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned so that the bytes of UTF-8 letters, all 0x80 or above, are not taken for
  // control characters and pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20)
          out += fmt::format("\\u{:04x}", c);
        else
          out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The bracket has seven columns that mirror each other around the final in column 3, so columns x
// and 6 - x share a name.
const char* RoundName(int32_t x) {
  switch (x) {
    case 0:
    case 6:
      return "Round of 16";
    case 1:
    case 5:
      return "Quarter-finals";
    case 2:
    case 4:
      return "Semi-finals";
    default:
      return "Final";
  }
}

// One pairing of the bracket as read from the store. A team may be null; it is shown as a dash in
// text and as number 0 in JSON.
struct Slot {
  int32_t x, y;
  TeamDefinition *team1, *team2;
  int32_t wins1, wins2;
  std::string scores;
};

// Ties one competition to the user's team for output. It holds references only, so the manager,
// the competition and the team must outlive it.
class Session {
 public:
  Session(SeasonManager& m, const SeasonDefinition& s, TeamDefinition& user)
      : manager_(m), season_(s), user_(user) {}

  // True once the stored round has passed the last league day: with 6 rounds, from round 7 on. It
  // stays true after the final.
  bool koStarted() const {
    return season_.KoTeams > 0 &&
           season_.rounds < SeasonManager::loadSeasonValue(season_, K::SeasonRound);
  }

  // Reads the pairings anew on each call, from the competition's first knock-out stage onward;
  // before that phase the list is empty.
  std::vector<Slot> Bracket() const {
    std::vector<Slot> slots;
    if (!koStarted()) return slots;
    for (int32_t i = SeasonManager::KOStartIndex(season_); i < 7; ++i)
      for (int32_t y = 0; y < SeasonManager::kKORows[i]; ++y) {
        Slot sl{SeasonManager::kKOColumns[i], y, nullptr, nullptr, 0, 0, {}};
        manager_.loadSeasonKO(season_, sl.x, sl.y, sl.team1, sl.team2, sl.wins1, sl.wins2);
        sl.scores = manager_.loadSeasonKOscores(season_, sl.x, sl.y);
        slots.push_back(std::move(sl));
      }
    return slots;
  }

  // Standings in order; for the championship group by group.
  std::vector<TeamDefinition*> Table() {
    // Both branches sort again and load the tallies into the team objects, which the callers then
    // print from.
    if (!season_.isEM()) return manager_.sortSeason(season_, &user_);
    int32_t group = -1;
    return manager_.sortSeasonEM(season_, &user_, group);
  }

  void PrintTable(std::ostream& out) {
    const std::vector<TeamDefinition*> table = Table();
    out << (season_.isEM() ? "Group standings\n" : "Standings\n");
    for (size_t i = 0; i < table.size(); ++i) {
      // Relies on four teams per group in the joined list: entry 4 opens GROUP 2, and entry 5 is
      // place 2 in it.
      if (season_.isEM() && i % 4 == 0) out << "  GROUP " << (i / 4 + 1) << "\n";
      const TeamDefinition& t = *table[i];
      const size_t place = season_.isEM() ? i % 4 + 1 : i + 1;
      out << fmt::format("  {:>2}. {:<28} {:>3} pts  {:>2} games  {:>2} W  {:>2} D  {:>2} L{}\n",
                         place, t.nameTeam, t.points, t.games, t.won, t.draws, t.lost,
                         SeasonManager::SameTeam(&t, &user_) ? "  <" : "");
    }
  }

  void PrintBracket(std::ostream& out) const {
    out << "Knock-out phase\n";
    int32_t lastRound = -1;
    for (const Slot& sl : Bracket()) {
      // Folds both halves of the bracket together, so columns 1 and 5 give 1 and share one
      // heading. This works because Bracket returns the columns of a round next to each other.
      const int32_t round = std::min(sl.x, 6 - sl.x);
      if (round != lastRound) out << "  " << RoundName(sl.x) << "\n";
      lastRound = round;
      out << fmt::format("    ({},{}) {} - {}  {} : {}{}\n", sl.x, sl.y,
                         sl.team1 ? sl.team1->nameTeam : "-", sl.team2 ? sl.team2->nameTeam : "-",
                         sl.wins1, sl.wins2, sl.scores.empty() ? "" : "  [" + sl.scores + "]");
    }
  }

  // Writes the whole state as one JSON object on a single line, whether or not the competition is
  // finished.
  void PrintJson(std::ostream& out, int32_t played) {
    std::string text;
    // Called ahead of the output because it also fills the result text that is written after the
    // rank.
    const int32_t rank = manager_.GetSeasonResult(season_, text);
    out << "{\"asset\":" << JsonText(season_.assetName) << ",\"team\":" << user_.no
        << ",\"played\":" << played
        << ",\"round\":" << SeasonManager::loadSeasonValue(season_, K::SeasonRound)
        << ",\"rank\":" << rank << ",\"result\":" << JsonText(text)
        << ",\"qualified\":" << (manager_.qualifiedForKOphase(season_) ? "true" : "false")
        << ",\"finished\":" << (manager_.isSeasonFinished(season_) ? "true" : "false")
        << ",\"table\":[";
    const std::vector<TeamDefinition*> table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
      const TeamDefinition& t = *table[i];
      out << (i ? "," : "") << "{\"no\":" << t.no << ",\"name\":" << JsonText(t.nameTeam);
      if (season_.isEM()) out << ",\"group\":" << i / 4 + 1;
      out << ",\"points\":" << t.points << ",\"games\":" << t.games << ",\"won\":" << t.won
          << ",\"draws\":" << t.draws << ",\"lost\":" << t.lost << "}";
    }
    out << "],\"bracket\":[";
    bool first = true;
    for (const Slot& sl : Bracket()) {
      out << (first ? "" : ",") << "{\"x\":" << sl.x << ",\"y\":" << sl.y
          << ",\"team1\":" << (sl.team1 ? sl.team1->no : 0)
          << ",\"team2\":" << (sl.team2 ? sl.team2->no : 0) << ",\"wins1\":" << sl.wins1
          << ",\"wins2\":" << sl.wins2 << ",\"scores\":" << JsonText(sl.scores) << "}";
      first = false;
    }
    out << "]}\n";
  }

 private:
  SeasonManager& manager_;
  const SeasonDefinition& season_;
  TeamDefinition& user_;
};

// The user's result for match `index`: from the letters or drawn.
void UserResult(const std::string& letters, int32_t index, GameTeam& won, int32_t& s1,
                int32_t& s2) {
  char c;
  // The winner is derived from the two random scores, so score and result cannot disagree; equal
  // scores are a draw.
  if (letters == "random") {
    s1 = Random::Range(0, 5);
    s2 = Random::Range(0, 5);
    won = s1 > s2 ? GameTeam::Team1 : s1 < s2 ? GameTeam::Team2 : GameTeam::NotSet;
    return;
  }
  // Past the end the last letter repeats: with WDL, match index 5 still reads L. The text must not
  // be empty, since size() - 1 would wrap; Play makes sure of that through ValidResults.
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(
      letters[std::min<size_t>(static_cast<size_t>(index), letters.size() - 1)])));
  if (c == 'W') {
    won = GameTeam::Team1, s1 = 2, s2 = 0;
  } else if (c == 'D') {
    won = GameTeam::NotSet, s1 = 1, s2 = 1;
  } else {
    // Everything but W and D ends here; after ValidResults that can only be L.
    won = GameTeam::Team2, s1 = 0, s2 = 2;
  }
}
}  // namespace

bool SeasonManagerTool::ValidResults(const std::string& letters) {
  // This word is accepted in lower case only, while the single letters may have either case.
  if (letters == "random") return true;
  // Needed because all_of is true for an empty text, which UserResult could not index.
  if (letters.empty()) return false;
  return std::all_of(letters.begin(), letters.end(), [](char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u == 'W' || u == 'D' || u == 'L';
  });
}

// Prints a header and one tab-separated line per competition, so the output can be split into
// columns.
int SeasonManagerTool::List(std::ostream& out, std::ostream& err) {
  PlayerProfile* profile = PlayerProfile::Instance();
  if (!profile || !profile->contentLoaded()) {
    err << "season: the game's content could not be loaded\n";
    return 1;
  }
  out << "asset\tname\tteams\trounds\tKoTeams\tKoBestof\n";
  for (const SeasonDefinition* s : profile->seasonDefinitions)
    out << s->assetName << "\t" << s->seasonName << "\t" << s->teams.size() << "\t" << s->rounds
        << "\t" << s->KoTeams << "\t" << s->KoBestof << "\n";
  return 0;
}

int SeasonManagerTool::Fixtures(int32_t teams, std::ostream& out, std::ostream& err) {
  // A count out of range is a malformed value, hence exit code 2 and not 1.
  if (teams < 1 || teams > 998) {
    err << "season: the number of teams must be 1 to 998\n";
    return 2;
  }
  const auto table = SeasonManager::BuildRoundTable(teams, teams);
  // Prints one line per distinct round with one column per team; rounds that would only repeat the
  // pattern are left out.
  for (int32_t r = 0; r < SeasonManager::DistinctRounds(teams); ++r) {
    for (int32_t j = 0; j < teams; ++j) out << (j ? " " : "") << table[r][j];
    out << "\n";
  }
  return 0;
}

// All checks come before the competition is started, so a rejected call neither marks it as
// running nor plays a match. Malformed values are reported before the content is even looked at.
int SeasonManagerTool::Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  if (!ValidResults(options.results)) {
    err << "season: --results takes the letters W, D and L, or 'random'\n";
    return 2;
  }
  // Zero is allowed: the loop then plays nothing and the current state is printed.
  if (options.matches && *options.matches < 0) {
    err << "season: --matches must not be negative\n";
    return 2;
  }
  PlayerProfile* profile = PlayerProfile::Instance();
  SeasonManager* manager = SeasonManager::Instance();
  if (!profile || !manager || !profile->contentLoaded()) {
    err << "season: the game's content could not be loaded\n";
    return 1;
  }
  SeasonDefinition* season = FindSeason(*profile, options.asset);
  if (!season) {
    err << "season: unknown competition '" << options.asset << "' (see 'brasquell season list')\n";
    return 1;
  }
  TeamDefinition* team = profile->GetTeamByUniqueId(options.team);
  if (!team) {
    err << "season: unknown team number " << options.team << "\n";
    return 1;
  }
  if (!Plays(*season, team)) {
    err << "season: team " << team->no << " (" << team->nameTeam << ") does not play in "
        << season->assetName << "\n";
    return 1;
  }
  // May be null when no menu entry lists the competition; it is then played without a team being
  // stored for it.
  GameModeDefinition* mode = SeasonMode(*profile, *season);
  // Fixture indices follow the name order that the competition menu shows.
  SeasonManager::SortTeamsByName(*season);

  if (profile->IsSeasonRunning(*season)) {
    // A stored -1 means that no team is on record, so the run goes on with the given one. Another
    // team is refused, as the tallies and the bracket already contain the first team's results.
    const int32_t stored = mode ? profile->GetSeasonTeam(*season, *mode) : -1;
    if (stored != -1 && stored != team->no) {
      err << "season: " << season->assetName << " is running with team " << stored
          << "; reset it first\n";
      return 1;
    }
  } else {
    profile->SetSeasonRunning(*season, true);
    if (mode) {
      profile->SetLastPlayedSeason(*season, *mode);
      profile->SetSeasonTeam(*season, *mode, *team);
    }
    // Saves the start before the first match, so it is on record even when the match limit is 0.
    GameStore::Save();
  }

  Session session(*manager, *season, *team);
  const int32_t need = SeasonManager::KOWinsNeeded(*season);
  // More steps than any valid competition needs means broken content.
  const int64_t maxSteps = std::max<int64_t>(season->rounds, 0) + 8 * (2 * int64_t{need} - 1) + 8;
  int32_t played = 0;
  // Counts days off too, while played counts only the user's matches, so a loop without any
  // opponent still comes to an end.
  int64_t steps = 0;
  while (!manager->isSeasonFinished(*season) && (!options.matches || played < *options.matches)) {
    // With 6 rounds and 2 wins needed the limit is 6 + 8 * (2 * 2 - 1) + 8 = 38 steps.
    if (++steps > maxSteps) {
      err << "season: " << season->assetName << " makes no progress; its content is invalid\n";
      return 1;
    }
    // Taken before the step, so the end of the league can be noticed afterwards and its table
    // printed once.
    const bool leagueBefore = season->rounds > 0 && !manager->isRoundRobinFinished(*season);
    bool home = true;
    TeamDefinition* opponent = manager->getOpponent(*season, team, home);
    // Read before simuRound raises it, so the output names the round being played.
    const int32_t round = SeasonManager::loadSeasonValue(*season, K::SeasonRound);
    // simuRound already plays the days off that follow a league match, so this covers cases such
    // as a day off on the first match day.
    if (!opponent) {
      // The user's day off: the match day is played without the user.
      if (!options.json) out << fmt::format("round {}: day off\n", round);
      // Does not count as a user match: neither the limit nor the next result letter moves on.
      manager->simuRound(*season, team, nullptr, GameTeam::NotSet, 0, 0);
    } else {
      GameTeam won;
      int32_t s1, s2;
      // The letters are counted from this call's first match, so a continued competition starts
      // again with the first letter.
      UserResult(options.results, played, won, s1, s2);
      if (!options.json)
        out << fmt::format("match {} (round {}, {}): {} {} : {} {}\n", played + 1, round,
                           home ? "home" : "away", team->nameTeam, s1, s2, opponent->nameTeam);
      manager->simuRound(*season, team, opponent, won, s1, s2);
      ++played;
    }
    // JSON output is a single object at the end, so no table may be printed in between.
    if (options.json) continue;
    // After each phase: its standings or its bracket.
    if (leagueBefore && manager->isRoundRobinFinished(*season)) session.PrintTable(out);
    // One step can end both phases, and then the table and the bracket are both printed, in this
    // order.
    if (session.koStarted() && manager->isSeasonFinished(*season)) session.PrintBracket(out);
  }
  if (options.json) {
    session.PrintJson(out, played);
    return 0;
  }
  if (manager->isSeasonFinished(*season)) {
    std::string text;
    const int32_t place = manager->GetSeasonResult(*season, text);
    out << "Result: " << text << "\nPlace: " << place << "\n";
  } else {
    // Stopped early: where the running phase stands.
    if (session.koStarted())
      session.PrintBracket(out);
    else
      session.PrintTable(out);
    out << "Not finished: round " << SeasonManager::loadSeasonValue(*season, K::SeasonRound)
        << "\n";
  }
  return 0;
}

// Clears one competition and saves at once. The manager is not called here but must exist, because
// the hook that clears its records does nothing without an instance.
int SeasonManagerTool::Reset(const std::string& asset, std::ostream& out, std::ostream& err) {
  PlayerProfile* profile = PlayerProfile::Instance();
  SeasonManager* manager = SeasonManager::Instance();
  if (!profile || !manager || !profile->contentLoaded()) {
    err << "season: the game's content could not be loaded\n";
    return 1;
  }
  SeasonDefinition* season = FindSeason(*profile, asset);
  if (!season) {
    err << "season: unknown competition '" << asset << "' (see 'brasquell season list')\n";
    return 1;
  }
  profile->ResetSeason(*season);
  // A save that fails is reported by the command's common last line.
  if (!GameStore::Save()) return 1;
  out << "season: " << season->assetName << " reset\n";
  return 0;
}
