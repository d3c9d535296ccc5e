// Scene start: modes, teams, stadium, figures and the first kick-off.
#include "MatchFixture.h"

#include "competitions/records/TeamDefinition.h"
#include "match/GameEngineAnimatedCharacter.h"
#include "match/KitClash.h"
#include "match/Location.h"
#include "platform/render/Effects.h"
#include "scenes/TeamKits.h"

namespace {
using Team = Game::Team;

// Each test starts a whole match through StartMatch, which takes a mode name and, where the
// profile must differ, a callback that edits it. The tests then compare the public state of the
// match, the ball, the scene tree and the recorded service events with values worked out here.
// Data flows one way, from the profile into the match's own settings and from there to figures,
// strengths and colours, so profile edits belong in the callback and not after the start.
class GameSetupTest : public MatchFixture {};

TEST_F(GameSetupTest, QuickGameSetsUpTheFirstKickoff) {
  StartMatch("GameModeQuickGame");
  EXPECT_TRUE(game->isFastGame);
  EXPECT_TRUE(game->overtime);
  EXPECT_EQ(game->period, 1);
  EXPECT_EQ(game->side, -1);
  EXPECT_EQ(game->kickoff, 1);
  EXPECT_EQ(game->hasBall, 9);
  // 90 game minutes pass in 4 minutes of play, so the clock runs 22.5 times as fast as real time;
  // the "Time" event below names the same 4 minutes.
  EXPECT_FLOAT_EQ(game->timeStep, 90.0f / 4.0f);
  EXPECT_EQ(game->hasCtrl[0], 9);
  // Figures, named and numbered, team 1 defending x < 0 in the first half.
  for (int a = 0; a < 22; ++a) {
    // ASSERT and not EXPECT, because the lines after the check go through the pointer.
    Stick* s = game->stick[a];
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->KI, a);
    // Indices 0 to 10 belong to team 1 and 11 to 21 to team 2. Other tests rely on this split when
    // they pick a figure by number.
    EXPECT_EQ(s->team, a <= 10 ? Team::Team1 : Team::Team2);
    EXPECT_EQ(s->gameObject()->name(), std::string("Strallik/") + (a <= 10 ? "Team1" : "Team2") +
                                           "/KI:" + std::to_string(a));
  }
  // The first figure of each team starts 44 from the centre on its own side, so the two values
  // differ only in sign.
  EXPECT_FLOAT_EQ(game->stick[0]->basePos.x, -44.0f);
  EXPECT_FLOAT_EQ(game->stick[11]->basePos.x, 44.0f);
  EXPECT_EQ(game->stick[5]->role(), Game::Role::Mid);
  // Strengths from the teams' ratings at Normal.
  const TeamDefinition* t1 = pp->selectedTeam1;
  // A defence rating of 50 gives 0.25 + 0.5 * 0.6 = 0.55, and the speed checked next is then 0.8 +
  // 0.2 * 0.55 = 0.91. Index 1 stands for team 1.
  EXPECT_FLOAT_EQ(game->pref_defense[1], 0.25f + t1->defense / 100.0f * 0.6f);
  EXPECT_FLOAT_EQ(game->stick[2]->speed, 0.8f + 0.2f * game->pref_defense[1]);
  // Start events.
  ASSERT_GE(MatchServices::events().size(), 2u);
  EXPECT_EQ(MatchServices::events()[0].name, "Game Play");
  EXPECT_EQ(MatchServices::events()[0].data.at("Type"), "Quick Game");
  EXPECT_EQ(MatchServices::events()[1].data.at("Difficulty"), "Normal");
  EXPECT_EQ(MatchServices::events()[1].data.at("Time"), "4 min");
  EXPECT_EQ(GameEngine::Instance()->location, "Game");
}

TEST_F(GameSetupTest, StadiumIsCutIntoTiles) {
  StartMatch("GameModeQuickGame", [](PlayerProfile& p) { p.homeMatch = true; });
  // The remainder keeps the stadium number between 1 and 5: a team with no 7 plays in stadium 3,
  // one with no 5 in stadium 1.
  const int n = pp->selectedTeam1->no % 5 + 1;
  GameObject* locations = GameObject::Find("Locations");
  int active = 0, tiles = 0;
  for (GameObject* c : locations->children()) {
    if (Location* l = c->GetComponent<Location>()) {
      EXPECT_EQ(c->activeSelf(), l->no == n) << c->name();
      active += c->activeSelf();
      if (l->no == n) {
        // Within the chosen stadium the first child has to be switched off, although the stadium
        // itself is on.
        EXPECT_FALSE(c->children().front()->activeSelf());
      }
    }
    // The tiles hang directly under Locations, beside the stadiums, so this one loop counts both.
    // 20 columns by 10 rows make the 200 expected below.
    tiles += c->name().starts_with("Field.");
  }
  EXPECT_EQ(active, 1);
  EXPECT_EQ(tiles, 200);
  GameObject* first = GameObject::Find("Field.0.0");
  GameObject* last = GameObject::Find("Field.19.9");
  ASSERT_TRUE(first && last);
  // Opposite corner tiles mirror each other in x, which holds only if the grid is centred on the
  // pitch.
  EXPECT_NEAR(first->transform().position().x, -last->transform().position().x, 1e-3f);
  auto* sr = first->GetComponent<SpriteRenderer>();
  // z and w are the share of the texture that one tile shows: a twentieth across and a tenth down.
  EXPECT_FLOAT_EQ(sr->uvRect.z, 1.0f / 20);
  EXPECT_FLOAT_EQ(sr->uvRect.w, 1.0f / 10);
}

TEST_F(GameSetupTest, ModesChangeFiguresOvertimeAndIntro) {
  ceremony = true;
  struct Case {
    const char* mode;
    // Figures still active out of the 22 that exist; inactive ones stay in the array.
    int activeCount;
    bool overtime;
    bool skipIntro;
  };
  for (const Case& c :
       {Case{"GameModeQuickGame", 22, true, false}, Case{"GameModeParty", 22, false, false},
        Case{"GameModeTutorial", 8, false, true}, Case{"GameModeSpace", 10, false, false},
        Case{"GameModeShootout", 22, false, true}, Case{"GameModeMultiplayer", 22, false, false}}) {
    SCOPED_TRACE(c.mode);
    // The framework has already called SetUp for this test and will call TearDown after it, so
    // tearing down first keeps the calls paired and gives each mode a fresh match.
    TearDown();
    SetUp();
    StartMatch(c.mode);
    int active = 0;
    for (Stick* s : game->stick) active += s->active;
    EXPECT_EQ(active, c.activeCount);
    EXPECT_EQ(game->overtime, c.overtime);
    EXPECT_EQ(game->skipIntro, c.skipIntro);
  }
}

TEST_F(GameSetupTest, OpenedOnItsOwnPlaysTheSkillGameDefaults) {
  testing::internal::CaptureStdout();
  StartMatch("");
  ASSERT_NE(pp->selectedGameModeDefinition, nullptr);
  EXPECT_EQ(pp->selectedGameModeDefinition->gameMode, GameMode::Skillgame);
  EXPECT_TRUE(game->isSkillgame);
  EXPECT_EQ(pp->level, 3);
  EXPECT_EQ(pp->players, 1);
  EXPECT_TRUE(game->skipIntro);
  int active = 0;
  for (Stick* s : game->stick) active += s->active;
  EXPECT_EQ(active, 1);
  // The one figure left is number 9, the same that has the ball at a quick game's kick-off.
  EXPECT_TRUE(game->stick[9]->active);
  testing::internal::GetCapturedStdout();
}

TEST_F(GameSetupTest, TheMatchReadsTheProfileOnceAndNeverWritesIt) {
  // No teams chosen: the match plays the content's first two, the profile keeps its choice.
  StartMatch("GameModeQuickGame", [](PlayerProfile& p) {
    p.selectedTeam1 = p.selectedTeam2 = nullptr;
    p.level = 2;
    p.teamColors = {1, 0};
  });
  ASSERT_TRUE(game->settings);
  EXPECT_EQ(game->settings->selectedTeam1, pp->teamDefinitions[0]);
  EXPECT_EQ(game->settings->selectedTeam2, pp->teamDefinitions[1]);
  // The fallback teams go into the match's settings only; the profile's pointers have to remain
  // null.
  EXPECT_EQ(pp->selectedTeam1, nullptr);
  EXPECT_EQ(pp->selectedTeam2, nullptr);
  EXPECT_EQ(game->settings->level, 2);
  EXPECT_EQ(game->settings->teamColors, (std::array<int32_t, 2>{1, 0}));
  // The joypad must point at the very object the match holds. An equal copy would fail here, and
  // would miss later changes to the settings.
  EXPECT_EQ(game->joypad->settings, &*game->settings);
  // A later change to the profile does not reach the match under way.
  const float defense = game->pref_defense[1];
  // Both values differ from what the match read at its start (level 2, one player), so a second
  // read during the ten steps would show.
  pp->level = 0;
  pp->players = 4;
  Step(10);
  EXPECT_EQ(game->settings->level, 2);
  EXPECT_EQ(game->settings->players, 1);
  EXPECT_FLOAT_EQ(game->pref_defense[1], defense);
}

TEST_F(GameSetupTest, ShootoutModeStartsWithTheFirstKick) {
  StartMatch("GameModeShootout");
  EXPECT_EQ(game->period, 5);
  EXPECT_EQ(game->shootout, 1);
  EXPECT_EQ(game->penalty, 1);
  EXPECT_TRUE(hud->penaltyScoreShown);
  EXPECT_FLOAT_EQ(ball->x(), 35.0f);
  // The taker already stands exactly on his target, so the kick does not wait for a run-up to the
  // spot.
  EXPECT_EQ(game->stick[9]->pos3d, game->stick[9]->runTo);
}
}  // namespace

namespace {
TEST_F(GameSetupTest, SceneUsesTheGamesOwnSounds) {
  // Cleared before the start, because the clips are examined as soon as StartMatch returns.
  GameScene::clipForField = nullptr;
  StartMatch("GameModeQuickGame");
  ASSERT_EQ(game->audioClipWhistle.size(), 4u);
  for (const AudioClipPtr& c : game->audioClipWhistle) {
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->frames(), 0);
  }
  ASSERT_NE(game->audioClipCrowdGoal, nullptr);
  EXPECT_GT(game->audioClipCrowdGoal->frames(), 0);
}

// Spain's first shirt and Poland's second are the same red: in the
// demonstration's kits 0 and 1 team 2 takes another kit, and every figure is
// painted so that the sides and both goalkeepers can be told apart.
TEST_F(GameSetupTest, ClashingKitsAreChangedOnThePitch) {
  auto team = [&](int no) {
    for (TeamDefinition* t : pp->teamDefinitions)
      if (t->no == no) return t;
    // The cast gives both return statements the same type; a bare nullptr would break the
    // deduction of the lambda's return type.
    return static_cast<TeamDefinition*>(nullptr);
  };
  TeamDefinition* spain = team(3);
  TeamDefinition* poland = team(13);
  ASSERT_TRUE(spain && poland);
  // The test rests on this clash. If the content's colours moved apart, the checks below would
  // prove nothing, so it stops here.
  ASSERT_LT(KitClash::Distance(spain->colShirt1, poland->colShirt2), KitClash::kMinDistance);
  StartMatch("GameModeQuickGame", [&](PlayerProfile& p) {
    p.selectedTeam1 = spain;
    p.selectedTeam2 = poland;
    p.teamColors = {0, 1};
  });
  Step();
  // Only team 2 gives way: its choice moves off 1, while team 1 keeps kit 0.
  EXPECT_NE(TeamKits::KitChoice(MatchSettings::Read(*pp), 1), 1);
  EXPECT_EQ(TeamKits::KitChoice(MatchSettings::Read(*pp), 0), 0);
  EXPECT_EQ(pp->teamColors[1], 1);  // the user's choice stays as it was
  auto shirt = [&](int i) {
    GameEngineAnimatedCharacter* c = game->stick[i]->animatedCharacter;
    // A goalkeeper (0 or 11) with more than four materials has his shirt in slot 2; everyone else,
    // and a keeper with four or fewer, has it in slot 1.
    const size_t slot = (i == 0 || i == 11) && c->materials.size() > 4 ? 2 : 1;
    return c->materials[slot]->color;
  };
  // 16 is 5 + 11, the same place in the other team; neither is a goalkeeper, so these are the
  // plain team shirts.
  const glm::vec4 one = shirt(5), two = shirt(16);
  EXPECT_GE(KitClash::Distance(one, two), KitClash::kMinDistance);
  // Each keeper is compared with both teams' outfield shirts, but the two keepers are not compared
  // with each other.
  for (int keeper : {0, 11}) {
    EXPECT_GE(KitClash::Distance(shirt(keeper), one), KitClash::kMinDistance) << keeper;
    EXPECT_GE(KitClash::Distance(shirt(keeper), two), KitClash::kMinDistance) << keeper;
  }
}
}  // namespace
