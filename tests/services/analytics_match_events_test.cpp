/*
 * Checks how the facts of a match are turned into analytics events. GamePlayTypes, GameSettings
 * and AverageFps are called directly for their results, while LogMatchStart and LogQuality are
 * judged by the lines they leave in the events file. The common pattern is that a case with
 * nothing to report gives an empty result, and no event, instead of a placeholder.
 */
#include "analytics_test_support.h"
#include "competitions/SeasonDefinition.h"
#include "services/GameEngineAnalyticsMatchEvents.h"

namespace GME = GameEngineAnalyticsMatchEvents;
using AnalyticsMatchEvents = AnalyticsServicesTest;

// A match can have several types or none. A season definition that is both league and season gives
// both, in that order, while Space and a definition with neither flag nor the championship name
// give an empty list.
TEST_F(AnalyticsMatchEvents, GamePlayTypesFollowTheModeAndTheCompetition) {
  SeasonDefinition league, leagueAndSeason, championship, cup;
  league.isLeague = true;
  leagueAndSeason.isLeague = leagueAndSeason.isSeason = true;
  championship.assetName = SeasonDefinition::kChampionshipAssetName;
  struct Case {
    GameEngineAnalyticsMatchStart match;
    std::vector<std::string> types;
  };
  // Fields left out at the end of a match take their defaults, so a case names just what decides
  // its type.
  const std::vector<Case> cases = {
      {{GameMode::QuickGame, false, 1}, {"Quick Game"}},
      {{GameMode::QuickGame, false, 2}, {"Quick Game Multiplayer"}},
      {{GameMode::QuickGame, true, 3}, {"Quick Game Party"}},
      {{GameMode::Tutorial}, {"Tutorial"}},
      {{GameMode::Shootout}, {"Shootout"}},
      {{GameMode::Skillgame}, {"Skillgame"}},
      {{GameMode::Space}, {}},
      {{GameMode::Season, false, 1, &league}, {"League"}},
      {{GameMode::Season, false, 1, &leagueAndSeason}, {"League", "Season"}},
      {{GameMode::Season, false, 1, &championship}, {"EM"}},
      {{GameMode::Season, false, 1, &cup}, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(GME::GamePlayTypes(cases[i].match), cases[i].types) << "case " << i;
}

// One event is sent per type, with the type repeated as label, and one settings event follows
// them: two types make three lines.
TEST_F(AnalyticsMatchEvents, LeagueAndSeasonSendTwoGamePlayEventsThenTheSettings) {
  SeasonDefinition season;
  season.isLeague = season.isSeason = true;
  GameEngineAnalyticsMatchStart match{GameMode::Season, false, 2, &season, true, 3, 3};
  GME::LogMatchStart(*GameEngineAnalytics::Instance(), match);
  const auto lines = Lines(EventsFile());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(
                R"("name":"Game Play","data":{"Type":"League"},"action":"Play","label":"League")"),
            std::string::npos);
  EXPECT_NE(lines[1].find(
                R"("name":"Game Play","data":{"Type":"Season"},"action":"Play","label":"Season")"),
            std::string::npos);
  EXPECT_NE(
      lines[2].find(
          R"("name":"Game Settings","data":{"Difficulty":"Pro","Players":"2 players","Running":"Automatic","Time":"16 min"},"action":null)"),
      std::string::npos)
      << lines[2];
}

// Four modes have no settings and yield an empty optional, so the tutorial's result is checked
// before it is dereferenced.
TEST_F(AnalyticsMatchEvents, SettingsOnlyForQuickGameTutorialAndCompetition) {
  for (GameMode m :
       {GameMode::Shootout, GameMode::Skillgame, GameMode::Space, GameMode::Multiplayer})
    EXPECT_FALSE(GME::GameSettings({m})) << GameModeName(m);
  const auto data = GME::GameSettings({GameMode::Tutorial, false, 1, nullptr, false, 4, 0});
  ASSERT_TRUE(data);
  EXPECT_EQ(data->at("Time"), "2 min");
  EXPECT_EQ(data->at("Difficulty"), "Easy");
  EXPECT_EQ(data->at("Running"), "Manual");
}

// The average is cut down, not rounded: 58.7 gives 55, 64.99 gives 60, and 3.0 gives 0, which is
// still a reported value. With no frames there is no value at all.
TEST_F(AnalyticsMatchEvents, AverageFrameRateIsTruncatedToAMultipleOfFive) {
  struct Case {
    double fps;
    std::int32_t frames;
    std::optional<std::int32_t> reported;
  };
  for (const Case& c : std::vector<Case>{{58.7, 3000, 55},
                                         {64.99, 100, 60},
                                         {3.0, 10, 0},
                                         {30.2, 1, 30},
                                         {60.0, 0, std::nullopt}}) {
    // AverageFps takes the summed frame time in seconds, so the sum is worked back from the rate:
    // 3000 frames at 58.7 per second last about 51.1 seconds.
    const double sum = c.frames / c.fps;
    EXPECT_EQ(GME::AverageFps(sum, c.frames), c.reported) << c.fps;
  }
  // Frames with no elapsed time would mean a division by zero, so this has no average either.
  EXPECT_EQ(GME::AverageFps(0.0, 10), std::nullopt);

  GME::LogQuality(*GameEngineAnalytics::Instance(), 3000 / 58.7, 3000, 2);
  GME::LogQuality(*GameEngineAnalytics::Instance(), 0.0, 0, 2);  // nothing collected: no event
  const auto lines = Lines(EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("data":{"AvgFPS":"55 FPS","Quality":"Quality 2"})"),
            std::string::npos);
}
