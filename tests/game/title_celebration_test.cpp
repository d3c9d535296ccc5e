// The match that wins the user's team its competition ends in celebration:
// confetti over the stands in the winners' kit, the crowd swelling, every
// winner jumping. Any other ending (a loss, an earlier round, a quick game)
// stays as it was.
#include "MatchFixture.h"

#include <set>
#include <string>

#include "match/ChangeCharacterColor.h"
#include "platform/render/Effects.h"

namespace {
constexpr float kMinute = 3600.0f;

class TitleCelebrationTest : public MatchFixture {
 protected:
  // Enters `seasonAsset` of entry `modeAsset` with the competition's first
  // team, wins `daysWon` match days, and starts its next match (one user).
  void StartCompetitionMatch(const char* modeAsset, const char* seasonAsset, int daysWon) {
    GameModeDefinition* mode = Mode(modeAsset);
    ASSERT_NE(mode, nullptr);
    SeasonDefinition* season = nullptr;
    for (SeasonDefinition* s : pp->seasonDefinitions)
      if (s->assetName == seasonAsset) season = s;
    ASSERT_NE(season, nullptr);
    SeasonManager* sm = SeasonManager::Instance();
    ASSERT_NE(sm, nullptr);
    mode->seasonDefinition = season;
    TeamDefinition* user = season->teams.front();
    pp->SetSeasonRunning(*season, true);
    pp->SetSeasonTeam(*season, *mode, *user);
    sm->isKOPhase(*season, user);  // a cup seeds its bracket
    bool home = true;
    for (int d = 0; d < daysWon; ++d)
      sm->simuRound(*season, user, sm->getOpponent(*season, user, home), GameTeam::Team1, 2, 0);
    ASSERT_FALSE(sm->isSeasonFinished(*season));
    TeamDefinition* opponent = sm->getOpponent(*season, user, home);
    ASSERT_NE(opponent, nullptr);
    StartMatch(modeAsset, [&](PlayerProfile& p) {
      p.selectedTeam1 = user;
      p.selectedTeam2 = opponent;
    });
  }
  // The final whistle with this score, in open play at the end of period 2.
  void FinalWhistle(int score1, int score2) {
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->goal = game->out_ = game->foul = 0;
    game->start = 1;
    game->period = 2;
    game->timeAdd = 1;
    game->stat_score = {0, score1, score2};
    Game::time = 92 * kMinute;
    Step();
    ASSERT_EQ(game->endMatch, 2);
  }
  int StandConfetti() {
    GameObject* stands = GameObject::Find("GlitterStands");
    int n = 0;
    if (stands)
      for (ParticleSystem* p : stands->GetComponentsInChildren<ParticleSystem>(true))
        n += static_cast<int>(p->particles().size());
    return n;
  }
  // Team 1's figures in a cheer jump now.
  std::set<int> Jumping() {
    std::set<int> j;
    for (int i = 0; i <= 10; ++i)
      if (game->stick[i]->chearJump != 0) j.insert(i);
    return j;
  }
};
}  // namespace

TEST_F(TitleCelebrationTest, OnlyTheMatchThatWinsTheTitleBurstsConfettiAndCheers) {
  struct Case {
    const char* what;
    const char* mode;
    const char* season;  // none: not a competition
    int daysWon;
    int score1, score2;
    bool celebrates;
  };
  const Case cases[] = {
      {"cup final won", "GameModeSeasonCups", "SeasonFoundersCup", 3, 2, 0, true},
      {"cup final lost", "GameModeSeasonCups", "SeasonFoundersCup", 3, 0, 1, false},
      {"cup quarter-final won", "GameModeSeasonCups", "SeasonFoundersCup", 1, 2, 0, false},
      {"league's last day won", "GameModeSeasonLeagues", "SeasonCoastlineLeagueShort", 5, 3, 1,
       true},
      {"league's first day won", "GameModeSeasonLeagues", "SeasonCoastlineLeagueShort", 0, 2, 0,
       false},
      {"quick game won", "GameModeQuickGame", nullptr, 0, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.season)
      StartCompetitionMatch(c.mode, c.season, c.daysWon);
    else
      StartMatch(c.mode);
    std::multiset<std::string> recorded;
    Game::recordAudioClip = [&](const AudioClipPtr& clip, float) { recorded.insert(clip->name); };
    Step(30);
    audio()->ClearPlayed();
    FinalWhistle(c.score1, c.score2);
    // The whistle's frame: every winner able to jump is in the air at once.
    const size_t jumpingAtWhistle = Jumping().size();
    std::set<int> jumped;
    int confetti = 0;
    for (int f = 0; f < 110; ++f) {  // to just before the trophy screen
      Step();
      for (int i : Jumping()) jumped.insert(i);
      confetti = std::max(confetti, StandConfetti());
    }
    EXPECT_EQ(game->titleCelebration >= 0.0f, c.celebrates);
    EXPECT_EQ(GameObject::Find("GlitterStands")->activeSelf(), c.celebrates);
    if (c.celebrates) {
      EXPECT_GE(jumpingAtWhistle, 8u);
      EXPECT_EQ(jumped.size(), 11u);
      EXPECT_GT(confetti, 500);  // nine bursts along the stand
      EXPECT_GE(Played("audioClipGlittergun"), 2);
      EXPECT_EQ(Played("audioClipCrowdGoal"), 1);
      EXPECT_EQ(Played("audioClipCrowdSing"), 1);
      // Confetti in the winners' kit: shirt, pants, socks.
      glm::vec4 pants, shirt, socks;
      ASSERT_TRUE(ChangeCharacterColor::KitColors(*pp->selectedTeam1, pp->teamColors[0], pants,
                                                  shirt, socks));
      std::set<std::array<float, 3>> colours;
      for (ParticleSystem* p :
           GameObject::Find("GlitterStands")->GetComponentsInChildren<ParticleSystem>())
        colours.insert({p->startColor.r, p->startColor.g, p->startColor.b});
      EXPECT_TRUE(colours.count({shirt.r, shirt.g, shirt.b}));
      EXPECT_TRUE(colours.count({pants.r, pants.g, pants.b}));
      EXPECT_LE(colours.size(), 3u);
    } else {
      // The usual ending: now and then a winner jumps, no confetti, no title sounds.
      EXPECT_LE(jumpingAtWhistle, 3u);
      EXPECT_EQ(confetti, 0);
      EXPECT_EQ(Played("audioClipGlittergun"), 0);
      EXPECT_EQ(Played("audioClipCrowdSing"), 0);
    }
    // Like the ceremony's, these sounds stay out of replays.
    EXPECT_EQ(recorded.count("audioClipGlittergun"), 0u);
    EXPECT_EQ(recorded.count("audioClipCrowdSing"), 0u);
    EXPECT_EQ(recorded.count("audioClipCrowdGoal"), 0u);
    Game::recordAudioClip = nullptr;
  }
}
