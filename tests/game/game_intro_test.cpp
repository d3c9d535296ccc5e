// The ceremony before the first kick-off: its steps and length, the skip, the
// flags, the cheer jumps, and the modes that start without it.
#include <gtest/gtest.h>

#include <set>

#include "MatchFixture.h"
#include "competitions/records/TeamDefinition.h"
#include "engine/GameEngineMisc.h"
#include "match/TeamFlag.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"

// Plays the ceremony before the kick-off and checks its length, its skip, the flags and the cheer
// jumps. The fixture keeps the ceremony that other match tests skip, and cases then step frames
// while watching game->intro, which holds the current step and is 0 once the ceremony is over or
// was never there. The last test stands apart and checks how an atlas rectangle becomes a
// material's texture offset and scale.
class GameIntroTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    // StartMatch reads this flag before it runs the first frame, so it has to be set by then.
    ceremony = true;
  }
  // Steps frames until the step of the ceremony is `step` (or it ended).
  int StepUntilIntro(int step, int maxFrames = 2000) {
    int frames = 0;
    // The loop also ends when the ceremony does or the limit is reached, so callers check intro
    // afterwards.
    while (game->intro != step && game->intro != 0 && frames < maxFrames) {
      app->Step();
      ++frames;
    }
    return frames;
  }
  // Writes the press straight into the first joypad's data, so it is there for the next frame.
  void PressButton0() { game->joypad->data[0].button1 = Joypad::PUSH_START; }
  TeamFlag* Flag(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<TeamFlag>() : nullptr;
  }
};

TEST_F(GameIntroTest, PlaysAboutNineSecondsThenPreparesTheKickoff) {
  int recorded = 0;
  StartMatch("GameModeQuickGame");
  // Counts the clips that are passed on for recording.
  Game::recordAudioClip = [&](const AudioClipPtr&, float) { ++recorded; };
  ASSERT_NE(game->intro, 0);
  // The first frame lined the teams up, all facing one way.
  for (int i = 0; i <= 10; ++i) {
    // The teams stand in mirrored rows: team 1 from x = -16 to -3.5, team 2 from 16 to 3.5, with
    // 1.25 between neighbours.
    EXPECT_NEAR(game->stick[i]->pos3d.x, 1.25f * i - 16.0f, 0.11f);
    EXPECT_NEAR(game->stick[i + 11]->pos3d.x, 16.0f - 1.25f * i, 0.11f);
    EXPECT_NEAR(game->stick[i]->pos3d.z, -5.0f, 0.16f);
    EXPECT_TRUE(game->stick[i]->rotationFixed);
  }
  const float clock = Game::time;
  int frames = 1;  // the first frame ran step 1
  while (game->intro != 0 && frames < 2000) {
    app->Step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 8.9f, 0.2f);
  EXPECT_FLOAT_EQ(Game::time, clock);  // no clock while the ceremony plays
  EXPECT_EQ(game->kickoff, 1);
  EXPECT_FALSE(game->userQuit);
  for (Stick* s : game->stick) EXPECT_FALSE(s->rotationFixed);
  // Each ceremony sound once per team, none of them kept for replays.
  EXPECT_EQ(Played("audioClipCrowdExcite"), 1);
  EXPECT_EQ(Played("audioClipGlittergun"), 2);
  EXPECT_EQ(Played("audioClipCrowdGoal"), 2);
  EXPECT_EQ(recorded, 0);
  // The flags fade out in about half a second and are gone.
  app->StepFrames(40);
  EXPECT_FALSE(GameObject::Find("TeamFlagLeft")->activeSelf());
  EXPECT_FALSE(GameObject::Find("TeamFlagRight")->activeSelf());
}

TEST_F(GameIntroTest, AnEarlyPressIsIgnoredALaterOneSkipsToTheKickoff) {
  StartMatch("GameModeQuickGame");
  StepUntilIntro(2);
  ASSERT_EQ(game->intro, 2);
  PressButton0();
  app->StepFrames(2);
  EXPECT_EQ(game->intro, 2);
  EXPECT_FALSE(game->userQuit);

  // The early press must not be remembered either: the ceremony is still running after these
  // frames, and only a new press ends it.
  app->StepFrames(60);  // beyond the first second of the step
  ASSERT_NE(game->intro, 0);
  PressButton0();
  app->Step();
  EXPECT_EQ(game->intro, 0);
  EXPECT_TRUE(game->userQuit);
  EXPECT_EQ(game->kickoff, 1);
  for (Stick* s : game->stick) {
    // A skip puts every figure straight on its run target, so nobody is left walking on at the
    // kick-off.
    EXPECT_EQ(s->pos3d, s->runTo);
    EXPECT_FALSE(s->rotationFixed);
  }
}

TEST_F(GameIntroTest, FlagsShowTheTeamsLogosAndATeamWithoutOneKeepsTheDefault) {
  TeamDefinition* noLogo = pp->teamDefinitions[0];
  const bool had = noLogo->logo.present;
  // The team definition belongs to the profile, so its logo is only hidden while the scene is
  // built and runs its first frame, then put back.
  noLogo->logo.present = false;
  StartMatch("GameModeQuickGame");
  noLogo->logo.present = had;
  TeamFlag* left = Flag("TeamFlagLeft");
  TeamFlag* right = Flag("TeamFlagRight");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->picture(), left->defaultPicture);
  ASSERT_NE(right->picture(), nullptr);
  EXPECT_EQ(right->picture()->name, "TeamFlags");
  // The right flag shows the atlas's right half.
  const Material& m = *right->GetComponent<MeshRenderer>()->material;
  EXPECT_FLOAT_EQ(m.textureOffset.x, 0.5f);
  EXPECT_FLOAT_EQ(m.textureScale.x, 0.5f);
  EXPECT_FLOAT_EQ(m.textureScale.y, 1.0f);
}

// The jumpers are drawn at random, so one seed proves little. Up to 30 seeds are tried until one
// draws the same player twice.
TEST_F(GameIntroTest, CheerJumpsPickTeamOnesFirstTenAndMayPickOnePlayerTwice) {
  bool repeatSeen = false;
  for (int seed = 1; seed <= 30 && !repeatSeen; ++seed) {
    TearDown();
    SetUp();
    // SetUp has already seeded with 7, so the case's own seed must follow it and come before the
    // scene is built.
    Random::InitState(seed);
    StartMatch("GameModeQuickGame");
    StepUntilIntro(6);
    ASSERT_EQ(game->intro, 6);
    std::set<int> jumping;
    for (int i = 0; i < 22; ++i)
      if (game->stick[i]->chearJump != 0) jumping.insert(i);
    ASSERT_FALSE(jumping.empty());
    EXPECT_LE(jumping.size(), 3u);
    for (int i : jumping) EXPECT_LT(i, 10);
    // Three draws are made. Fewer than three different jumpers mean that one was drawn again; with
    // even odds among ten, that happens in about 28 of 100 tries.
    repeatSeen = jumping.size() < 3;
  }
  EXPECT_TRUE(repeatSeen);
}

TEST_F(GameIntroTest, ModesWithoutTheCeremonyStartAtOnceWithoutFlags) {
  for (const char* mode :
       {"GameModeTutorial", "GameModeSpace", "GameModeShootout", "GameModeSkillgame", ""}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    // Keeps what the start prints out of the test log. The text itself is not checked. The empty
    // name at the end of the list starts a match with no mode selected.
    testing::internal::CaptureStdout();
    StartMatch(mode);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game->intro, 0);
    EXPECT_FALSE(GameObject::Find("TeamFlagLeft")->activeSelf());
    EXPECT_FALSE(GameObject::Find("TeamFlagRight")->activeSelf());
  }
}

TEST_F(GameIntroTest, FadingASpriteTakesAboutHalfASecondThenHidesIt) {
  StartMatch("GameModeQuickGame");
  GameObject* o = GameObject::Find("TeamFlagLeft")->children().front();
  auto* sprite = o->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  // Starts from a partly faded sprite, so the check after one frame shows that the fade first
  // restores full opacity.
  sprite->color.a = 0.3f;
  game->StartCoroutine(game->FadeOut(0.25f, sprite));
  app->Step();
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);  // shown at full opacity while it waits
  int frames = 1;
  while (o->activeSelf() && frames < 200) {
    app->Step();
    ++frames;
  }
  // A quarter second of waiting and half a second of fading make 45 frames, give or take three.
  EXPECT_NEAR(frames / 60.0f, 0.25f + 0.5f, 0.05f);
  EXPECT_LE(sprite->color.a, 0.05f);
}

TEST(GameEngineMiscTest, SpriteFromAtlasToMaterialMapsThePictureRectangle) {
  auto atlas = std::make_shared<Texture>(512, 256);
  Material m;
  // Offset and scale are fractions of the atlas: x is 128 / 512 = 0.25 and the width 256 / 512 =
  // 0.5, y is 64 / 256 and the height 128 / 256.
  ASSERT_TRUE(GameEngineMisc::SpriteFromAtlasToMaterial(atlas, {128, 64, 256, 128}, m));
  EXPECT_EQ(m.texture, atlas);
  EXPECT_FLOAT_EQ(m.textureOffset.x, 0.25f);
  EXPECT_FLOAT_EQ(m.textureOffset.y, 0.25f);
  EXPECT_FLOAT_EQ(m.textureScale.x, 0.5f);
  EXPECT_FLOAT_EQ(m.textureScale.y, 0.5f);

  Material untouched;
  // A missing atlas or a rectangle of zero width is refused, and the material keeps what it had.
  EXPECT_FALSE(GameEngineMisc::SpriteFromAtlasToMaterial(nullptr, {0, 0, 1, 1}, untouched));
  EXPECT_FALSE(GameEngineMisc::SpriteFromAtlasToMaterial(atlas, {0, 0, 0, 10}, untouched));
  EXPECT_EQ(untouched.texture, nullptr);
}
