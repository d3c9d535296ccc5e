/*
 * Checks loaded game content against its rules and records each breach as a file, a record and a
 * rule. Check goes through teams, seasons, game modes and party participants and carries on after
 * a breach, so one run can list many problems; the shared Reporter appends them and remembers that
 * there was one. CheckFolder loads a folder through ContentLoader, prints the issues and a
 * summary, and hands over the content on success. The content's own lists must not hold null
 * entries, whereas null teams inside a season are skipped.
 */
#include "profile/ContentCheck.h"

#include "profile/ContentLoader.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

namespace {

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// Messages name a record by its asset name or, when that is empty, by its position counted from 1:
// index 0 becomes "team #1".
std::string TeamRecord(const TeamDefinition& t, size_t i) {
  return t.assetName.empty() ? "team #" + std::to_string(i + 1) : "team " + Quoted(t.assetName);
}
std::string SeasonRecord(const SeasonDefinition& s, size_t i) {
  return s.assetName.empty() ? "competition #" + std::to_string(i + 1)
                             : "competition " + Quoted(s.assetName);
}
std::string EntryRecord(const GameModeDefinition& g, size_t i) {
  return g.assetName.empty() ? "entry #" + std::to_string(i + 1) : "entry " + Quoted(g.assetName);
}

bool ColourOk(const glm::vec4& c) {
  for (int i = 0; i < 4; ++i)
    if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return false;  // also refuses NaN
  return true;
}

// Storage keys are built from these names, and the store reads a "/" as a path.
bool KeyNameOk(const std::string& s) {
  return !s.empty() && s.find('/') == std::string::npos;
}

// N is deduced from the array, so a name added to a list is accepted without a change here. The
// match is exact, including case.
template <size_t N>
bool OneOf(const std::string& v, const char* const (&names)[N]) {
  for (const char* n : names)
    if (v == n) return true;
  return false;
}

// What a later step draws the logo from must be something it can draw.
template <class Report>
void CheckLogo(const LogoDescription& logo, const char* what, const std::string& rec,
               const char* file, Report& report) {
  if (!OneOf(logo.shape, LogoDescription::kShapes))
    report(file, rec, std::string(what) + " shape '" + logo.shape + "' is not one the game draws");
  if (!OneOf(logo.pattern, LogoDescription::kPatterns))
    report(file, rec,
           std::string(what) + " pattern '" + logo.pattern + "' is not one the game draws");
  if (logo.initials.size() > 4) report(file, rec, std::string(what) + " initials longer than 4");
  if (logo.stripes < 0 || logo.stripes > 12)
    report(file, rec, std::string(what) + " stripes outside 0-12");
}

// Collects the breaches of one run. CheckLogo is a template on its report type, so it can call
// this one although it is defined only here.
struct Reporter {
  std::vector<ContentIssue>& out;
  bool ok = true;
  void operator()(const char* file, const std::string& record, const std::string& rule) {
    out.push_back({file, record, rule});
    ok = false;
  }
};

void CheckTeams(const GameContent& c, Reporter& report) {
  const char* file = GameContent::kTeamsFile;
  // Keeps the first team found with each number, so that the message can name it: if A and then B
  // have number 7, B is reported as clashing with A.
  std::map<int32_t, std::string> numbers;
  std::set<std::string> assets;
  // An empty record marks a breach of the file as a whole rather than of one team.
  if (c.teams.size() < 3) report(file, "", "fewer than 3 teams (the skill game uses the third)");
  for (size_t i = 0; i < c.teams.size(); ++i) {
    const TeamDefinition& t = *c.teams[i];
    const std::string rec = TeamRecord(t, i);
    // Only usable names enter the set, so two teams without a name each get the message about
    // empty names and none about a duplicate.
    if (!KeyNameOk(t.assetName))
      report(file, rec, "asset name must be non-empty and without '/'");
    else if (!assets.insert(t.assetName).second)
      report(file, rec, "asset name used by another team");
    // The range comes first: a number outside 1-998 is reported for that alone and never enters
    // the map, so it cannot also count as a duplicate.
    if (t.no < 1 || t.no > 998)
      report(file, rec, "team number " + std::to_string(t.no) + " outside 1-998");
    else if (auto [it, fresh] = numbers.emplace(t.no, t.assetName); !fresh)
      report(file, rec,
             "team number " + std::to_string(t.no) + " also used by " + Quoted(it->second));
    if (t.nameTeam.empty() || t.nameShort.empty()) report(file, rec, "empty team name");
    // The match scales these by 1/100; beyond 100 a team plays out of range.
    const std::pair<const char*, int32_t> ratings[] = {
        {"goal", t.goal}, {"defense", t.defense}, {"offense", t.offense}};
    for (const auto& [name, value] : ratings)
      if (value < 0 || value > 100)
        report(file, rec, std::string(name) + " " + std::to_string(value) + " outside 0-100");
    if (t.winFactor < 0) report(file, rec, "winFactor is negative");
    CheckLogo(t.logo, "logo", rec, file, report);
    const std::pair<const char*, const glm::vec4*> colours[] = {
        {"colShirt1", &t.colShirt1},
        {"colPants1", &t.colPants1},
        {"colSocks1", &t.colSocks1},
        {"colShirt2", &t.colShirt2},
        {"colPants2", &t.colPants2},
        {"colSocks2", &t.colSocks2},
        {"logo colorPrimary", &t.logo.colorPrimary},
        {"logo colorSecondary", &t.logo.colorSecondary},
        {"logo colorText", &t.logo.colorText}};
    bool coloursOk = true;
    for (const auto& [name, col] : colours) {
      if (!ColourOk(*col)) {
        report(file, rec, std::string(name) + " has a channel outside 0-1");
        coloursOk = false;
      }
    }
    // The distance between the shirts means something only for channels within 0-1, so one bad
    // colour in the team skips the comparison and leaves just its own message.
    if (coloursOk) {
      // Straight-line distance in RGB, with alpha dropped: (1,0,0) and (0,0,0) are 1 apart, and
      // black and white, the farthest pair, about 1.73.
      const glm::vec3 d = glm::vec3(t.colShirt1) - glm::vec3(t.colShirt2);
      if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < ContentCheck::kMinShirtDistance)
        report(file, rec, "the two kits' shirts clash");
    }
  }
}

// Extra rules for seasons whose isEM() holds, on top of those in CheckSeasons. The figures depend
// on each other, 6 groups of 4 making the 24 teams, but each is tested by itself so that the
// message points at the wrong one.
void CheckChampionship(const SeasonDefinition& s, const std::string& rec, Reporter& report) {
  const char* file = GameContent::kSeasonsFile;
  const GroupPhase& g = s.groupPhase;
  if (!g.hasGroupPhase) report(file, rec, "the championship needs its group phase");
  if (g.groups != 6)
    report(file, rec, "the championship needs 6 groups, not " + std::to_string(g.groups));
  if (g.teamsPerGroup != 4)
    report(file, rec,
           "the championship needs 4 teams per group, not " + std::to_string(g.teamsPerGroup));
  if (g.groupPhaseTeams.size() != 24)
    report(file, rec,
           "the championship's groups hold " + std::to_string(g.groupPhaseTeams.size()) +
               " teams, not 24");
  if (s.rounds > 3) report(file, rec, "the championship has at most 3 rounds");
  if (s.KoTeams != 16) report(file, rec, "the championship's knock-out phase needs 16 teams");
}

void CheckSeasons(const GameContent& c, Reporter& report) {
  const char* file = GameContent::kSeasonsFile;
  // Two separate sets: each kind of name must be unique among its own, but one season's assetName
  // may equal another's seasonName.
  std::set<std::string> assets, names;
  for (size_t i = 0; i < c.seasons.size(); ++i) {
    const SeasonDefinition& s = *c.seasons[i];
    const std::string rec = SeasonRecord(s, i);
    if (!KeyNameOk(s.assetName))
      report(file, rec, "asset name must be non-empty and without '/'");
    else if (!assets.insert(s.assetName).second)
      report(file, rec, "asset name used by another competition");
    if (!KeyNameOk(s.seasonName))
      report(file, rec, "seasonName must be non-empty and without '/'");
    else if (!names.insert(s.seasonName).second)
      report(file, rec, "seasonName " + Quoted(s.seasonName) + " used by another competition");
    if (s.teams.empty()) report(file, rec, "no teams");
    // Teams are told apart by address, so this finds the same definition listed twice. The set
    // also serves the group check below, and must therefore be filled first.
    std::set<const TeamDefinition*> seen;
    for (const TeamDefinition* t : s.teams)
      if (t && !seen.insert(t).second)
        report(file, rec, "team " + Quoted(t->assetName) + " listed twice");
    if (s.rounds < 0 || s.rounds > SeasonDefinition::kMaxRounds)
      report(file, rec,
             "rounds must be from 0 to " + std::to_string(SeasonDefinition::kMaxRounds) + ", not " +
                 std::to_string(s.rounds));
    if (s.KoTeams != 0 && s.KoTeams != 8 && s.KoTeams != 16)
      report(file, rec, "KoTeams must be 0, 8 or 16, not " + std::to_string(s.KoTeams));
    // An odd number of games cannot be split evenly: best of 3 is decided at 2 wins, while best of
    // 2 could stand at 1-1.
    if (s.KoBestof < 1 || s.KoBestof % 2 == 0 || s.KoBestof > SeasonDefinition::kMaxKoBestof)
      report(file, rec,
             "KoBestof must be odd and from 1 to " +
                 std::to_string(SeasonDefinition::kMaxKoBestof) + ", not " +
                 std::to_string(s.KoBestof));
    // Compared as signed numbers, so that a negative KoTeams does not turn into a huge unsigned
    // one. With 12 teams, a KoTeams of 16 is reported and 0 passes.
    if (static_cast<int64_t>(s.teams.size()) < s.KoTeams)
      report(file, rec,
             std::to_string(s.teams.size()) + " teams, fewer than KoTeams " +
                 std::to_string(s.KoTeams));
    if (s.rounds == 0 && s.KoTeams == 0) report(file, rec, "neither rounds nor a knock-out phase");
    // The groups may leave out teams of the season but not bring in others, and a team may take
    // only one place across them. The two tests are independent, so a foreign team listed twice
    // gets messages for both.
    std::set<const TeamDefinition*> grouped;
    for (const TeamDefinition* t : s.groupPhase.groupPhaseTeams) {
      if (!t) continue;
      if (!seen.count(t))
        report(file, rec, "group team " + Quoted(t->assetName) + " is not in teams");
      if (!grouped.insert(t).second)
        report(file, rec, "group team " + Quoted(t->assetName) + " listed twice");
    }
    CheckLogo(s.spriteLogo, "spriteLogo", rec, file, report);
    if (!OneOf(s.trophyTexture.shape, TrophyDescription::kShapes))
      report(file, rec, "trophy shape '" + s.trophyTexture.shape + "' is not one the game draws");
    if (s.trophyTexture.handles < 0 || s.trophyTexture.handles > 2)
      report(file, rec, "trophy handles outside 0-2");
    for (const glm::vec4* col :
         {&s.spriteLogo.colorPrimary, &s.spriteLogo.colorSecondary, &s.spriteLogo.colorText,
          &s.trophyTexture.colorMetal, &s.trophyTexture.colorRibbon, &s.trophyTexture.colorBase})
      if (!ColourOk(*col)) {
        // The message names no particular colour, so one per season is enough. The break leaves
        // only the colour loop, and the championship check still follows.
        report(file, rec, "a logo or trophy colour has a channel outside 0-1");
        break;
      }
    if (s.isEM()) CheckChampionship(s, rec, report);
  }
}

void CheckGameModes(const GameContent& c, Reporter& report) {
  const char* file = GameContent::kGameModesFile;
  // Prefixes must differ as well as asset names, because equal prefixes would lead two entries to
  // the same storage keys for their settings.
  std::set<std::string> assets, prefixes;
  for (size_t i = 0; i < c.gameModes.size(); ++i) {
    const GameModeDefinition& g = *c.gameModes[i];
    const std::string rec = EntryRecord(g, i);
    if (!KeyNameOk(g.assetName))
      report(file, rec, "asset name must be non-empty and without '/'");
    else if (!assets.insert(g.assetName).second)
      report(file, rec, "asset name used by another entry");
    if (!KeyNameOk(g.gameSettingsStorageKeyPrefix))
      report(file, rec, "gameSettingsStorageKeyPrefix must be non-empty and without '/'");
    else if (!prefixes.insert(g.gameSettingsStorageKeyPrefix).second)
      report(file, rec,
             "gameSettingsStorageKeyPrefix " + Quoted(g.gameSettingsStorageKeyPrefix) +
                 " used by another entry");
    // An empty filter would leave the competition menu with nothing to offer.
    if (g.filterSeasons && g.filterSeasons->empty()) report(file, rec, "filterSeasons is empty");
  }
  // Each required word must occur, in the same case, somewhere in the asset name of at least one
  // entry; a single entry may satisfy several words. A missing word belongs to no entry, so its
  // record is empty.
  for (const char* word : ContentCheck::kRequiredEntryWords) {
    bool found = false;
    for (const auto& g : c.gameModes) found = found || g->assetName.find(word) != std::string::npos;
    if (!found) report(file, "", std::string("no entry whose asset name contains '") + word + "'");
  }
}

void CheckParty(const GameContent& c, Reporter& report) {
  const char* file = GameContent::kPartyFile;
  // With indices limited to 0-3 and none repeated, at most four participants can pass. Gaps are
  // allowed: 0 and 2 alone are accepted.
  std::set<int> indices;
  for (size_t i = 0; i < c.partyPlayers.size(); ++i) {
    const int index = c.partyPlayers[i]->index;
    const std::string rec = "participant #" + std::to_string(i + 1);
    if (index < 0 || index > 3)
      report(file, rec, "index " + std::to_string(index) + " outside 0-3");
    else if (!indices.insert(index).second)
      report(file, rec, "index " + std::to_string(index) + " used twice");
  }
}

}  // namespace

// Issues already in the list stay there and do not affect the result, which is true when this run
// added none.
bool ContentCheck::Check(const GameContent& content, std::vector<ContentIssue>& issues) {
  Reporter report{issues};
  CheckTeams(content, report);
  CheckSeasons(content, report);
  CheckGameModes(content, report);
  CheckParty(content, report);
  return report.ok;
}

// Success is decided by whether the loader returned content, not by the number of issues. `loaded`
// may be null when only the verdict and the text are wanted; after a failure, what it points to is
// left as it was.
bool ContentCheck::CheckFolder(const std::filesystem::path& dir, std::ostream& out,
                               std::unique_ptr<GameContent>* loaded) {
  std::vector<ContentIssue> issues;
  auto content = ContentLoader::LoadAndCheck(dir, issues);
  // Printed before the result is tested, so that issues returned along with accepted content would
  // show too.
  for (const ContentIssue& issue : issues) out << issue.text() << "\n";
  if (!content) {
    out << issues.size() << (issues.size() == 1 ? " problem" : " problems") << " in '"
        << dir.string() << "'\n";
    return false;
  }
  // The singular is for exactly one: 1 gives "1 team", 0 gives "0 teams".
  auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  out << "content '" << dir.string()
      << "' is valid: " << count(content->teams.size(), "team", "teams") << ", "
      << count(content->seasons.size(), "competition", "competitions") << ", "
      << count(content->gameModes.size(), "game-mode entry", "game-mode entries") << ", "
      << count(content->partyPlayers.size(), "party participant", "party participants") << "\n";
  if (loaded) *loaded = std::move(content);
  return true;
}
