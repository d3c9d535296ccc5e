// Pausing a match with the keyboard: the clock stands and the joypads are
// deaf until the same key resumes it.
#include <gtest/gtest.h>

#include "HudKeyboardFixture.h"

namespace {
using HudPauseKeyTest = HudKeyboardFixture;

TEST_F(HudPauseKeyTest, EachPauseKeyPausesAndResumes) {
  app->StepFrames(300);  // into open play
  for (Key key : {Key::P, Key::Escape}) {
    SCOPED_TRACE(static_cast<int>(key));
    ASSERT_FALSE(Game::IsPause());
    Tap(key);
    EXPECT_TRUE(Game::IsPause());
    EXPECT_TRUE(hud->pauseMenuShown);
    EXPECT_TRUE(hud->PauseMenuOpen());
    const float clock = Game::time;
    app->StepFrames(120);
    EXPECT_EQ(Game::time, clock);
    ASSERT_NE(hud->joypad, nullptr);
    EXPECT_TRUE(hud->joypad->ignoreInput);
    Tap(key);
    app->StepFrames(30);  // the menu closes, then the match runs on
    EXPECT_FALSE(Game::IsPause());
    EXPECT_FALSE(hud->pauseMenuShown);
    EXPECT_FALSE(hud->joypad->ignoreInput);
    app->StepFrames(60);
    EXPECT_GT(Game::time, clock);
  }
}

TEST_F(HudPauseKeyTest, TheKeyWaitsWhileALessonHoldsTheMatch) {
  app->StepFrames(120);
  hud->ShowTutorDialog("WELCOME", "Hi there.", false);
  Step();
  ASSERT_TRUE(Game::IsPause());
  Tap(Key::P);
  EXPECT_FALSE(hud->pauseMenuShown);
  EXPECT_TRUE(Game::IsPause());
}
}  // namespace
