#pragma once
// The competition logic service. This header holds its small enumerations and
// the persistent-key scheme; the season logic itself extends the class.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "competitions/records/GameModeDefinition.h"
#include "competitions/records/MatchResult.h"
#include "competitions/records/SeasonDefinition.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/base/GameEngineSingleton.h"
#include "profile/GameTeam.h"

class SeasonManager : public GameEngineSingleton<SeasonManager> {
 public:
  // Stored as its number; a higher number is a better trophy.
  enum class Trophy : int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

  // The championship's groups, as indices into its group list.
  enum class EMGroup : int32_t { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

  // The key text of a value is the enumerator's name.
  enum class StorageKey : int32_t {
    GameModeFingerShownNew = 0,
    GamesWon = 1,
    LeaderboardWorldRankings = 2,
    Trophy1 = 3,
    Trophy2 = 4,
    Trophy3 = 5,
    TrophyGoldCount = 6,
    TrophySilverCount = 7,
    TrophyBronzeCount = 8,
    SeasonTeam = 9,
    SeasonRound = 10,
    SeasonPoints = 11,
    SeasonGames = 12,
    SeasonLost = 13,
    SeasonWon = 14,
    SeasonDraw = 15,
    SeasonRankCurrent = 16,
    SeasonRankPast = 17,
    SeasonLastFinishingRank = 18,
    SeasonLastFinishingKORound = 19,
    SeasonQualifiedKO = 20,
    ProgressCompleted = 21,
  };

  // "GamesWon" ...; "" for a number outside the enumeration.
  static const char* StorageKeyName(StorageKey key);

  // Key texts of each scope.
  static std::string ValueKey(StorageKey key);
  static std::string SeasonValueKey(const SeasonDefinition& season, StorageKey key);
  static std::string SeasonTeamValueKey(const SeasonDefinition& season, const TeamDefinition& team,
                                        StorageKey key);
  static std::string GamemodeValueKey(const GameModeDefinition& gameMode, StorageKey key);
  static std::string GamemodeTeamValueKey(const GameModeDefinition& gameMode,
                                          const TeamDefinition& team, StorageKey key);

  // One value of each scope in the store's table. A missing value reads 0,
  // except a competition's SeasonRound, which reads 1. Saves change the
  // in-memory table only; callers persist.
  static int32_t loadValue(StorageKey key);
  static void saveValue(StorageKey key, int32_t value);
  static int32_t loadSeasonValue(const SeasonDefinition& season, StorageKey key);
  static void saveSeasonValue(const SeasonDefinition& season, StorageKey key, int32_t value);
  static int32_t loadSeasonTeamValue(const SeasonDefinition& season, const TeamDefinition& team,
                                     StorageKey key);
  static void saveSeasonTeamValue(const SeasonDefinition& season, const TeamDefinition& team,
                                  StorageKey key, int32_t value);
  static int32_t loadGamemodeValue(const GameModeDefinition& gameMode, StorageKey key);
  static void saveGamemodeValue(const GameModeDefinition& gameMode, StorageKey key, int32_t value);
  static int32_t loadGamemodeTeamValue(const GameModeDefinition& gameMode,
                                       const TeamDefinition& team, StorageKey key);
  static void saveGamemodeTeamValue(const GameModeDefinition& gameMode, const TeamDefinition& team,
                                    StorageKey key, int32_t value);

  // ---- Competition logic ----
  // Match results `won` are seen from the user's side: Team1 the user's team
  // won, Team2 it lost, NotSet a draw.

  // Fixture table for n teams in a size x size table (grown to fit n when
  // smaller); cells outside the n teams' rounds hold -1.
  static std::vector<std::vector<int32_t>> BuildRoundTable(int32_t n, int32_t size);
  // Fills season.roundTable (group size for a group phase, else all teams).
  static void BuildRoundTable(SeasonDefinition& season);
  // Builds the tables of every competition of the profile (done at creation).
  void BuildRoundTables();
  // Distinct rounds of a table for n teams: n - 1 for even n, n for odd n.
  static int32_t DistinctRounds(int32_t n);
  // The same team: same object or same number; never for nullptr.
  static bool SameTeam(const TeamDefinition* a, const TeamDefinition* b) {
    return a && b && (a == b || a->no == b->no);
  }
  // Position of the team in the list; -1 when absent.
  static int IndexOf(const std::vector<TeamDefinition*>& teams, const TeamDefinition* team);

  // Names compare with the user's collation; without a usable locale,
  // case-insensitively with byte order as tie-break. `localeName` nullptr
  // picks the user's locale again; false when the named one is unavailable.
  static bool SetNameCollation(const char* localeName);
  static bool NameLess(const std::string& a, const std::string& b);
  // Re-sorts season.teams by nameTeam, as the competition menu lists them.
  static void SortTeamsByName(SeasonDefinition& season);

  bool hasSeasonGotRoundRobin(const SeasonDefinition& season) const;
  bool hasSeasonGotKOphase(const SeasonDefinition& season) const;
  bool qualifiedForKOphase(const SeasonDefinition& season) const;
  bool isRoundRobinFinished(const SeasonDefinition& season) const;
  bool isKOFinished(const SeasonDefinition& season) const;
  bool isSeasonFinished(const SeasonDefinition& season) const;
  // May set up the bracket of a cup that has not begun.
  bool isKOPhase(const SeasonDefinition& season, const TeamDefinition* selectedTeam1);

  // The team's opponent on the current match day; nullptr for none (home unchanged).
  TeamDefinition* getOpponent(const SeasonDefinition& season, const TeamDefinition* forTeam,
                              bool& home);
  TeamDefinition* getOpponentRR(const SeasonDefinition& season, const TeamDefinition* forTeam,
                                bool& home) const;
  TeamDefinition* getOpponentRR_EM(const SeasonDefinition& season, const TeamDefinition* forTeam,
                                   bool& home) const;
  TeamDefinition* getOpponentKO(const SeasonDefinition& season, const TeamDefinition* forTeam,
                                bool& home) const;

  // Knock-out slots: x 0-6, y 0-3. A number matching no team of the
  // competition loads as nullptr; nullptr is written as 0.
  static std::string KOSlotKey(const SeasonDefinition& season, int32_t x, int32_t y,
                               const char* suffix);
  void loadSeasonKO(const SeasonDefinition& season, int32_t x, int32_t y, TeamDefinition*& team1,
                    TeamDefinition*& team2, int32_t& wins1, int32_t& wins2) const;
  void saveSeasonKO(const SeasonDefinition& season, int32_t x, int32_t y,
                    const TeamDefinition* team1, const TeamDefinition* team2, int32_t wins1,
                    int32_t wins2);
  std::string loadSeasonKOscores(const SeasonDefinition& season, int32_t x, int32_t y) const;
  void saveSeasonKOscores(const SeasonDefinition& season, int32_t x, int32_t y,
                          const std::string& scores);
  // Wins that decide a series: KoBestof / 2 + 1 (at least 1).
  static int32_t KOWinsNeeded(const SeasonDefinition& season);
  // The bracket's visiting order: columns and their used rows; the phase
  // starts at index 0 (16 teams) or 2 (8 teams).
  static constexpr int32_t kKOColumns[7] = {0, 6, 1, 5, 2, 4, 3};
  static constexpr int32_t kKORows[7] = {4, 4, 2, 2, 1, 1, 1};
  static int32_t KOStartIndex(const SeasonDefinition& season);

  void initKO(const SeasonDefinition& season, const TeamDefinition* team1);
  void initKO_EM(const SeasonDefinition& season, const TeamDefinition* team1);
  bool nextKORound(const SeasonDefinition& season);
  bool nextPair(const SeasonDefinition& season, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t newx, int32_t newy);

  // The user's match (team1 against team2, goals score1 : score2) and the
  // rest of its match day; advances the competition.
  // The final whistle's hand-over: the leaderboard score and first-win
  // achievement of a counted win, the trophy of a quick game, space or
  // shoot-out mode (not multiplayer), and a competition match's round.
  void RecordMatchResult(const MatchResult& result);
  void simuRound(const SeasonDefinition& season, const TeamDefinition* team1,
                 const TeamDefinition* team2, GameTeam won, int32_t score1, int32_t score2);
  void simuRR(const SeasonDefinition& season, const TeamDefinition* selectedTeam1, GameTeam won);
  void simuRR_EM(const SeasonDefinition& season, const TeamDefinition* selectedTeam1, GameTeam won);
  void updateMatchStats(const SeasonDefinition& season, const TeamDefinition* selectedTeam1,
                        GameTeam won, const TeamDefinition* team1, const TeamDefinition* team2);
  // Days one simuKO call may play: every series of the longest the content check
  // allows fits many times over; past it the bracket is taken as broken.
  static constexpr int64_t kKOMaxDays = 1 << 16;
  int32_t simuKO(const SeasonDefinition& season, const TeamDefinition* selectedTeam1,
                 const TeamDefinition* selectedTeam2, GameTeam won, bool userKO, int32_t score1,
                 int32_t score2);
  int32_t getBestKORound(const SeasonDefinition& season, const TeamDefinition* team,
                         int32_t& rank) const;

  std::vector<TeamDefinition*> sortSeason(const SeasonDefinition& season,
                                          const TeamDefinition* selectedTeam1);
  std::vector<TeamDefinition*> sortGroupEM(const SeasonDefinition& season,
                                           const TeamDefinition* selectedTeam1, int32_t myGroup);
  std::vector<TeamDefinition*> sortSeasonEM(const SeasonDefinition& season,
                                            const TeamDefinition* selectedTeam1, int32_t& myGroup);
  static TeamDefinition* GetGroupRank(const std::vector<TeamDefinition*>& sorted, int32_t group,
                                      int32_t rank);
  // Best on place `rank` among three groups; the pick's run-time points become 0.
  // `exclude`, when given, lists teams already picked; they are passed over.
  static TeamDefinition* GetGroupRank(const std::vector<TeamDefinition*>& sorted, int32_t group1,
                                      int32_t group2, int32_t group3,
                                      const TeamDefinition* selectedTeam, int32_t rank,
                                      std::vector<const TeamDefinition*>* exclude = nullptr);
  int32_t GetSeasonResult(const SeasonDefinition& season, std::string& text) const;

  void ResetSeason(const SeasonDefinition& season);
  void saveProgress(const SeasonDefinition& season);
  void saveProgress(const GameModeDefinition& gameMode);
  void saveTrophy(const SeasonDefinition& season, const TeamDefinition& team, Trophy trophy);
  void saveTrophy(const GameModeDefinition& gameMode, const TeamDefinition& team, Trophy trophy);
  void getTrophies(const SeasonDefinition& season, const TeamDefinition& team, Trophy& trophy1,
                   Trophy& trophy2, Trophy& trophy3) const;
  void getTrophies(const GameModeDefinition& gameMode, const TeamDefinition& team, Trophy& trophy1,
                   Trophy& trophy2, Trophy& trophy3) const;
  void getTrophiesCount(const SeasonDefinition& season, int32_t& gold, int32_t& silver,
                        int32_t& bronze) const;
  void getTrophiesCount(const GameModeDefinition& gameMode, int32_t& gold, int32_t& silver,
                        int32_t& bronze) const;
  int32_t getSeasonLastFinishingRank(const SeasonDefinition& season) const;
  int32_t getSeasonLastFinishingKORound(const SeasonDefinition& season) const;

  // After a won match: GamesWon, the leaderboard score and its submission.
  void submitScoreAndAchievement(const TeamDefinition& team1, const TeamDefinition& team2,
                                 int32_t goalDifference, int32_t level);
  // Computes, logs and reports the game-progress percentage; returns it.
  int32_t submitGameProgress();

  // Where leaderboard scores go; the engine service sets these from the
  // build configuration and the device.
  bool leaderboardsSupported = true;
  bool amazonPlatform = false;

  // Persisting normally saves the storage; a handler replaces that (tests,
  // benchmarks with an in-memory store).
  void SetPersistHandler(std::function<void()> handler) { persistHandler_ = std::move(handler); }
  void persist();

 protected:
  void Initialize() override;

 private:
  // One knock-out match day of every open series.
  struct KODay {
    int32_t played = 0;
    bool userWonSeries = false;
    bool userOut = false;
  };
  void appendSeasonKOscore(const SeasonDefinition& season, int32_t x, int32_t y, int32_t goals1,
                           int32_t goals2);
  KODay simuKODay(const SeasonDefinition& season, const TeamDefinition* selectedTeam1, GameTeam won,
                  bool userKO, int32_t score1, int32_t score2);
  // The round-robin opponents on match day r.
  TeamDefinition* opponentRR(const SeasonDefinition& season, const TeamDefinition* forTeam,
                             int32_t r, bool& home) const;
  TeamDefinition* opponentRR_EM(const SeasonDefinition& season, const TeamDefinition* forTeam,
                                int32_t r, bool& home) const;
  // getOpponent for every team of match day r (one phase test for all).
  TeamDefinition* dayOpponent(const SeasonDefinition& season, const TeamDefinition* team, int32_t r,
                              bool& home);
  // A slot's two teams only (half the lookups of loadSeasonKO).
  void loadSlotTeams(const SeasonDefinition& season, int32_t x, int32_t y, TeamDefinition*& team1,
                     TeamDefinition*& team2) const;
  bool teamInAnySlot(const SeasonDefinition& season, const TeamDefinition* team) const;

  std::function<void()> persistHandler_;
};
