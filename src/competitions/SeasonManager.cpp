// The competition logic service: creation, persisting, reset, trophies and
// the result text of a finished competition.
#include "competitions/SeasonManager.h"
#include "competitions/SeasonManagerKeys.h"

#include <array>

#include "storage/GameEngineStorage.h"

namespace {
using K = SeasonManager::StorageKey;
}  // namespace

// An installed handler replaces the storage save completely. With neither a handler nor a storage
// instance nothing is written, and the values stay in memory only.
void SeasonManager::persist() {
  if (persistHandler_) {
    persistHandler_();
    return;
  }
  if (GameEngineStorage* storage = GameEngineStorage::Instance()) storage->Save();
}

// Puts a competition back to its start in the in-memory table only; the caller has to persist
// afterwards. Trophies, trophy counts and the completed flag are not touched, so they survive a
// new season.
void SeasonManager::ResetSeason(const SeasonDefinition& season) {
  // Rounds count from 1, which is also what a missing SeasonRound reads as.
  SeasonManagerKeys::SaveSeason(season, K::SeasonRound, 1);
  SeasonManagerKeys::SaveSeason(season, K::SeasonLastFinishingRank, 0);
  SeasonManagerKeys::SaveSeason(season, K::SeasonLastFinishingKORound, 0);
  SeasonManagerKeys::SaveSeason(season, K::SeasonQualifiedKO, 0);
  // Slot (3, 0) is the last one in the bracket's visiting order; the null teams are stored as
  // number 0.
  saveSeasonKO(season, 3, 0, nullptr, nullptr, 0, 0);
  for (const TeamDefinition* t : season.teams) {
    // The team list may hold null entries, which have no keys to reset.
    if (!t) continue;
    for (K key : {K::SeasonPoints, K::SeasonGames, K::SeasonWon, K::SeasonDraw, K::SeasonLost,
                  K::SeasonRankCurrent, K::SeasonRankPast})
      SeasonManagerKeys::SaveTeam(season, *t, key, 0);
  }
}

// Sets a flag rather than a counter, so completing the competition again changes nothing.
void SeasonManager::saveProgress(const SeasonDefinition& season) {
  SeasonManagerKeys::SaveSeason(season, K::ProgressCompleted, 1);
  persist();
}

void SeasonManager::saveProgress(const GameModeDefinition& gameMode) {
  saveGamemodeValue(gameMode, K::ProgressCompleted, 1);
  persist();
}

namespace {
// Inserts t before the first empty or smaller entry; the third drops out.
std::array<int32_t, 3> InsertTrophy(std::array<int32_t, 3> list, int32_t t) {
  // Keeps the list sorted from best to worst. Inserting 2 into {3, 1, 0} passes the 3, moves the 1
  // back and gives {3, 2, 1}. An equal trophy goes behind those already there, and {3, 3, 3} stays
  // as it is.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == 0 || list[i] < t) {
      // Shifts from the back, so each entry is copied before it is overwritten.
      for (size_t j = list.size() - 1; j > i; --j) list[j] = list[j - 1];
      list[i] = t;
      break;
    }
  }
  return list;
}

// Everything but gold and silver maps to the bronze counter, None included, so callers check
// Counted first.
K CountKey(SeasonManager::Trophy t) {
  switch (t) {
    case SeasonManager::Trophy::Gold:
      return K::TrophyGoldCount;
    case SeasonManager::Trophy::Silver:
      return K::TrophySilverCount;
    default:
      return K::TrophyBronzeCount;
  }
}

bool Counted(SeasonManager::Trophy t) {
  return t == SeasonManager::Trophy::Gold || t == SeasonManager::Trophy::Silver ||
         t == SeasonManager::Trophy::Bronze;
}
}  // namespace

// Updates the team's three best trophies and the competition's counter, then persists once after
// all the writes. The counter covers all teams and rises even when the list has no room: a bronze
// for a team holding {3, 3, 3} changes only the bronze count.
void SeasonManager::saveTrophy(const SeasonDefinition& season, const TeamDefinition& team,
                               Trophy trophy) {
  const std::array<int32_t, 3> list =
      InsertTrophy({SeasonManagerKeys::LoadTeam(season, team, K::Trophy1),
                    SeasonManagerKeys::LoadTeam(season, team, K::Trophy2),
                    SeasonManagerKeys::LoadTeam(season, team, K::Trophy3)},
                   static_cast<int32_t>(trophy));
  SeasonManagerKeys::SaveTeam(season, team, K::Trophy1, list[0]);
  SeasonManagerKeys::SaveTeam(season, team, K::Trophy2, list[1]);
  SeasonManagerKeys::SaveTeam(season, team, K::Trophy3, list[2]);
  if (Counted(trophy))
    SeasonManagerKeys::SaveSeason(season, CountKey(trophy),
                                  SeasonManagerKeys::LoadSeason(season, CountKey(trophy)) + 1);
  persist();
}

// Same steps as for a competition, but under the game mode's own keys, so the two tallies never
// mix.
void SeasonManager::saveTrophy(const GameModeDefinition& gameMode, const TeamDefinition& team,
                               Trophy trophy) {
  const std::array<int32_t, 3> list =
      InsertTrophy({loadGamemodeTeamValue(gameMode, team, K::Trophy1),
                    loadGamemodeTeamValue(gameMode, team, K::Trophy2),
                    loadGamemodeTeamValue(gameMode, team, K::Trophy3)},
                   static_cast<int32_t>(trophy));
  saveGamemodeTeamValue(gameMode, team, K::Trophy1, list[0]);
  saveGamemodeTeamValue(gameMode, team, K::Trophy2, list[1]);
  saveGamemodeTeamValue(gameMode, team, K::Trophy3, list[2]);
  if (Counted(trophy))
    saveGamemodeValue(gameMode, CountKey(trophy),
                      loadGamemodeValue(gameMode, CountKey(trophy)) + 1);
  persist();
}

// Returns the list in stored order, best first. A place never filled reads 0 and so comes back as
// Trophy::None.
void SeasonManager::getTrophies(const SeasonDefinition& season, const TeamDefinition& team,
                                Trophy& trophy1, Trophy& trophy2, Trophy& trophy3) const {
  trophy1 = static_cast<Trophy>(SeasonManagerKeys::LoadTeam(season, team, K::Trophy1));
  trophy2 = static_cast<Trophy>(SeasonManagerKeys::LoadTeam(season, team, K::Trophy2));
  trophy3 = static_cast<Trophy>(SeasonManagerKeys::LoadTeam(season, team, K::Trophy3));
}

void SeasonManager::getTrophies(const GameModeDefinition& gameMode, const TeamDefinition& team,
                                Trophy& trophy1, Trophy& trophy2, Trophy& trophy3) const {
  trophy1 = static_cast<Trophy>(loadGamemodeTeamValue(gameMode, team, K::Trophy1));
  trophy2 = static_cast<Trophy>(loadGamemodeTeamValue(gameMode, team, K::Trophy2));
  trophy3 = static_cast<Trophy>(loadGamemodeTeamValue(gameMode, team, K::Trophy3));
}

// Totals over every team of the competition, so they can exceed what the three listed places of a
// team show.
void SeasonManager::getTrophiesCount(const SeasonDefinition& season, int32_t& gold, int32_t& silver,
                                     int32_t& bronze) const {
  gold = SeasonManagerKeys::LoadSeason(season, K::TrophyGoldCount);
  silver = SeasonManagerKeys::LoadSeason(season, K::TrophySilverCount);
  bronze = SeasonManagerKeys::LoadSeason(season, K::TrophyBronzeCount);
}

void SeasonManager::getTrophiesCount(const GameModeDefinition& gameMode, int32_t& gold,
                                     int32_t& silver, int32_t& bronze) const {
  gold = loadGamemodeValue(gameMode, K::TrophyGoldCount);
  silver = loadGamemodeValue(gameMode, K::TrophySilverCount);
  bronze = loadGamemodeValue(gameMode, K::TrophyBronzeCount);
}

// Reads 0 after ResetSeason, until a new rank is stored.
int32_t SeasonManager::getSeasonLastFinishingRank(const SeasonDefinition& season) const {
  return SeasonManagerKeys::LoadSeason(season, K::SeasonLastFinishingRank);
}

int32_t SeasonManager::getSeasonLastFinishingKORound(const SeasonDefinition& season) const {
  return SeasonManagerKeys::LoadSeason(season, K::SeasonLastFinishingKORound);
}

// Builds the text from the stored rank, knock-out round and qualification; the first matching case
// wins. The return value is the stored rank, whichever text was chosen.
int32_t SeasonManager::GetSeasonResult(const SeasonDefinition& season, std::string& text) const {
  const int32_t p = SeasonManagerKeys::LoadSeason(season, K::SeasonLastFinishingRank);
  const bool qualified = qualifiedForKOphase(season);
  // In an isEM() competition a rank of 1 to 3 earns the winner text only together with
  // qualification; otherwise the later cases decide. The range check also keeps p - 1 inside
  // kPlaces.
  if (p >= 1 && p <= 3 && (!season.isEM() || qualified)) {
    static constexpr const char* kPlaces[] = {"YOU ARE THE WINNER", "YOU WON SECOND PLACE",
                                              "YOU WON THIRD PLACE"};
    text = std::string("CONGRATULATIONS ... ") + kPlaces[p - 1];
  } else if (season.KoTeams < 1) {
    text = "YOUR RANK: " + std::to_string(p);
  } else if (qualified) {
    static constexpr const char* kRounds[] = {"", "ROUND OF LAST 16", "QUARTERFINALS", "SEMIFINALS",
                                              "FINALS"};
    // An 8-team bracket has no round of 16, so its round numbers move up by one: stored round 1
    // reads ROUND OF LAST 16 with 16 teams but QUARTERFINALS with 8.
    const int32_t k = SeasonManagerKeys::LoadSeason(season, K::SeasonLastFinishingKORound) +
                      (season.KoTeams == 8 ? 1 : 0);
    // A number outside the table adds no round name, and the text then ends after the colon.
    text =
        std::string("CONGRATULATIONS ... KO ROUND REACHED: ") + (k >= 0 && k < 5 ? kRounds[k] : "");
  } else {
    text = "SORRY, NOT QUALIFIED FOR KO ROUNDS";
    // The rank is appended only outside isEM() competitions, for example "... YOUR RANK: 9".
    if (!season.isEM()) text += " ... YOUR RANK: " + std::to_string(p);
  }
  return p;
}
