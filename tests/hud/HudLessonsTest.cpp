// The lessons in headless match scenes: the tutorial's order, the easy hint,
// the words and pictures for each way of playing, and the slow-motion
// lead-in with its ramp back up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HudKeyboardFixture.h"
#include "MatchFixture.h"
#include "hud/DialogTutor.h"
#include "hud/Hud.h"
#include "hud/LessonPicture.h"
#include "menus/GameEngineMenuManager.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace {
using T = MatchHud::TutorInfo;

DialogTutor* OpenLesson(Hud* h) {
  return h && h->menuManager ? dynamic_cast<DialogTutor*>(h->menuManager->CurrentMenu) : nullptr;
}

class HudLessonsTest : public MatchFixture {
 protected:
  Hud* Overlay() {
    auto* h = dynamic_cast<Hud*>(hud);
    EXPECT_NE(h, nullptr);
    return h;
  }
  // Steps until a lesson dialog is in front; its header, or "" after `seconds`.
  std::string NextLesson(float seconds, int* frames = nullptr) {
    Hud* h = Overlay();
    for (int f = 0; f < int(seconds * 60.0f); ++f) {
      if (DialogTutor* d = OpenLesson(h)) {
        if (frames) *frames = f;
        return d->labelHeader ? d->labelHeader->text : "?";
      }
      Step();
    }
    return "";
  }
};

// The tutorial as the game-mode menu's card starts it: Easy, manual running.
TEST_F(HudLessonsTest, TheTutorialTeachesRunningOffenseThenDefenseWhenTheOpponentHasTheBall) {
  StartMatch("GameModeTutorial", [](PlayerProfile& p) {
    p.level = 0;
    p.autoRun = false;
  });
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->menuManager);
  ASSERT_TRUE(game->isTutor);
  std::vector<std::string> seen;
  std::vector<int> gaps;  // frames from one OK to the next lesson
  for (const char* expected : {"WELCOME", "RUNNING", "OFFENSE"}) {
    int frames = 0;
    const std::string title = NextLesson(5.0f, &frames);
    ASSERT_EQ(title, expected) << "after " << ::testing::PrintToString(seen);
    seen.push_back(title);
    gaps.push_back(frames);
    EXPECT_TRUE(Game::IsPause());
    // The match stands while the lesson is read.
    const float clock = Game::time, timer = game->timer;
    const glm::vec3 ballAt = ball->transform().position();
    Step(90);
    EXPECT_EQ(OpenLesson(h)->labelHeader->text, title);
    EXPECT_EQ(Game::time, clock);
    EXPECT_EQ(game->timer, timer);
    EXPECT_EQ(ball->transform().position(), ballAt);
    OpenLesson(h)->OnLeftButtonClicked();
    Step();
    EXPECT_FALSE(Game::IsPause());
  }
  EXPECT_EQ(game->tutorShown, 3);
  // Each lesson follows the previous one's OK after half a second of play.
  for (size_t i = 1; i < gaps.size(); ++i) {
    EXPECT_GE(gaps[i], 29) << seen[i];
    EXPECT_LE(gaps[i], 33) << seen[i];
  }
  // Defense waits for the opponent: not while team 1 keeps the ball.
  Stick* own = game->stick[9];
  for (int f = 0; f < 60; ++f) {
    game->hasBall = own->KI;
    Step();
    ASSERT_EQ(OpenLesson(h), nullptr) << f;
  }
  EXPECT_EQ(game->tutorShown, 3);
  game->hasBall = game->stick[13]->KI;  // an opponent takes it
  ASSERT_EQ(NextLesson(1.0f), "DEFENSE");
  EXPECT_EQ(game->tutorShown, 4);
  OpenLesson(h)->OnLeftButtonClicked();
  // Every lesson once: nothing more however long the match goes on.
  EXPECT_EQ(NextLesson(20.0f), "");
  EXPECT_EQ(game->tutorShown, 4);
  EXPECT_EQ(game->easyShown, 0);  // the tutorial is no easy-mode match
}

// The tutorial's own kick-offs take the timer back: the welcome still comes once.
TEST_F(HudLessonsTest, ALessonAskedForAgainShowsNothing) {
  StartMatch("GameModeTutorial", [](PlayerProfile& p) { p.level = 0; });
  Hud* h = Overlay();
  ASSERT_EQ(NextLesson(2.0f), "WELCOME");
  OpenLesson(h)->OnLeftButtonClicked();
  Step();
  for (T info : {T::welcome, T::easyGame, T::end}) {
    const bool first = !h->shownInfo[static_cast<size_t>(info)];
    EXPECT_EQ(h->ShowTutor(info), first) << int(info);
    if (first && info == T::easyGame) OpenLesson(h)->OnLeftButtonClicked(), Step();
  }
  // The second request of each: no dialog, the match runs on.
  for (T info : {T::welcome, T::easyGame, T::end}) EXPECT_FALSE(h->ShowTutor(info)) << int(info);
  Step(2);
  EXPECT_EQ(OpenLesson(h), nullptr);
  EXPECT_FALSE(Game::IsPause());
}

struct EasyCase {
  const char* name;
  const char* mode;
  int level;
  bool demo;
  bool hint;
};

class EasyHintTest : public MatchFixture, public ::testing::WithParamInterface<EasyCase> {};

TEST_P(EasyHintTest, ShownOnceHalfASecondIntoAnEasyMatchWithAUser) {
  const EasyCase& c = GetParam();
  StartMatch(c.mode, [&](PlayerProfile& p) {
    p.level = c.level;
    p.demo = c.demo;
  });
  auto* h = dynamic_cast<Hud*>(hud);
  ASSERT_NE(h, nullptr);
  // Not before half a second of play.
  Step(20);
  EXPECT_EQ(OpenLesson(h), nullptr);
  Step(60);
  DialogTutor* d = OpenLesson(h);
  if (!c.hint) {
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(game->easyShown, 0);
    return;
  }
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->labelHeader->text, "WELCOME");
  EXPECT_EQ(d->labelText->text,
            "You are playing the game with EASY difficulty.\nOnce you are familiar with the "
            "basics increase the difficulty\nto experience the ultimate soccer fun.");
  EXPECT_EQ(game->easyShown, 1);
  EXPECT_TRUE(Game::IsPause());
  d->OnLeftButtonClicked();
  Step(600);
  EXPECT_EQ(OpenLesson(h), nullptr);
  EXPECT_EQ(game->easyShown, 1);
}

const EasyCase kEasyCases[] = {
    {"QuickGameEasy", "GameModeQuickGame", 0, false, true},
    {"QuickGameNormal", "GameModeQuickGame", 1, false, false},
    {"ShootoutEasy", "GameModeShootout", 0, false, false},
    {"DemonstrationEasy", "GameModeQuickGame", 0, true, false},
};
INSTANTIATE_TEST_SUITE_P(Modes, EasyHintTest, ::testing::ValuesIn(kEasyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudLessonsTest, SlowMotionLeadsInAndTheTimeScaleRampsBackUp) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->menuManager);
  StepSeconds(1.0f);
  ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f);
  h->ShowTutorDialog("NOTICE", "Slowly now.", true);
  // Half a second of real time in slow motion, then the dialog and a standstill.
  std::vector<float> leadIn;
  while (!OpenLesson(h) && leadIn.size() < 120) {
    leadIn.push_back(Time::timeScale());
    Step();
  }
  ASSERT_NE(OpenLesson(h), nullptr);
  EXPECT_GE(leadIn.size(), 29u);
  EXPECT_LE(leadIn.size(), 31u);
  for (float s : leadIn) EXPECT_FLOAT_EQ(s, Hud::kSlowMotion);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(OpenLesson(h)->labelHeader->text, "NOTICE");

  game->timer = 4.0f;
  OpenLesson(h)->OnLeftButtonClicked();
  std::vector<float> ramp;
  while (Time::timeScale() < 1.0f && ramp.size() < 120) {
    ramp.push_back(Time::timeScale());
    Step();
  }
  // Up by a hundredth a frame for half a second, then full speed and the timer reset.
  ASSERT_GE(ramp.size(), 30u);
  EXPECT_LE(ramp.size(), 32u);
  for (size_t i = 1; i < ramp.size(); ++i) EXPECT_NEAR(ramp[i] - ramp[i - 1], 0.01f, 1e-4f) << i;
  EXPECT_NEAR(ramp.back(), 0.01f * float(ramp.size() - 1), 0.011f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_LT(game->timer, 0.1f);
  EXPECT_EQ(OpenLesson(h), nullptr);
}

TEST_F(HudLessonsTest, ThePauseMenuOpenedDuringTheRampKeepsTheMatchPaused) {
  StartMatch("GameModeQuickGame");
  Hud* h = Overlay();
  ASSERT_TRUE(h && h->menuManager && h->menuPause);
  StepSeconds(1.0f);
  h->ShowTutorDialog("NOTICE", "Slowly now.", true);
  StepSeconds(1.0f);
  ASSERT_NE(OpenLesson(h), nullptr);
  OpenLesson(h)->OnLeftButtonClicked();
  Step(10);
  ASSERT_GT(Time::timeScale(), 0.0f);
  h->OnPauseClicked();
  Step(60);
  EXPECT_TRUE(h->PauseMenuOpen());
  EXPECT_TRUE(Game::IsPause());
}

// The words and the picture for each way of playing, through the real input service.
class HudLessonVariantsTest : public HudKeyboardFixture {};

TEST_F(HudLessonVariantsTest, WordsAndPictureFollowTheWayTheUserPlays) {
  const char* const kKeysRun = "Use A,W,S,D or cursor keys to define the run and shot direction.";
  const char* const kPadRun = "Use the left stick or DPAD to define the run and shot direction.";
  const char* const kTouchRun =
      "Use the left stick to define the run and shot direction.\nIf you are using automatic "
      "running,\nthen simply touch the player you want to pass to.";
  const char* const kButtonsOffense =
      "Use the PASS button to pass to your focused teammate.\nThe SHOOT button will shoot on "
      "goal.\n\nThe longer you press a button, the harder the shots will be.";
  const char* const kKeysOffense =
      "Use the CTRL or , key to pass to your focused teammate.\nThe ALT or . key will shoot on "
      "goal.\n\nThe longer you press the key, the harder the shots will be.";
  const char* const kButtonsDefense =
      "Use the SWITCH button to change your controlled player. \n\n The SLIDE button will "
      "perform a hard attack\nto stop the opponent.";
  const char* const kKeysDefense =
      "Use the CTRL or . key to change your controlled player. \n\n The ALT or . key will "
      "perform a hard attack\nto stop the opponent.";
  const char* const kWelcome =
      "Hi there. I am your trainer and I will\nteach you the gameplay basics.";
  enum Kind { Keys, Pad, Touch, PadAndTouch };
  const struct {
    Kind kind;
    T info;
    const char* title;
    const char* text;
    const char* picture;  // the texture's name; "" none
  } cases[] = {
      {Keys, T::welcome, "WELCOME", kWelcome, ""},
      {Keys, T::info1, "RUNNING", kKeysRun, "keysRun"},
      {Keys, T::info2, "OFFENSE", kKeysOffense, "keysOffense"},
      {Keys, T::info3, "DEFENSE", kKeysDefense, "keysDefense"},
      {Pad, T::welcome, "WELCOME", kWelcome, "controllerSpriteGEN"},
      {Pad, T::info1, "RUNNING", kPadRun, "controllerSpriteGENRun"},
      {Pad, T::info2, "OFFENSE", kButtonsOffense, "controllerSpriteGENOffense"},
      {Pad, T::info3, "DEFENSE", kButtonsDefense, "controllerSpriteGENDefense"},
      {Touch, T::info1, "RUNNING", kTouchRun, ""},
      {Touch, T::info2, "OFFENSE", kButtonsOffense, ""},
      {Touch, T::info3, "DEFENSE", kButtonsDefense, ""},
      // A controller wins over the touch screen.
      {PadAndTouch, T::info1, "RUNNING", kPadRun, "controllerSpriteGENRun"},
      {PadAndTouch, T::easyGame, "WELCOME",
       "You are playing the game with EASY difficulty.\nOnce you are familiar with the basics "
       "increase the difficulty\nto experience the ultimate soccer fun.",
       "controllerSpriteGEN"},
  };
  app->StepFrames(120);
  int pad = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " kind " + std::to_string(c.kind));
    const bool wantPad = c.kind == Pad || c.kind == PadAndTouch;
    input->touchDevice = c.kind == Touch || c.kind == PadAndTouch;
    if (wantPad && pad < 0) pad = input->ConnectController("Scripted Controller 1");
    if (!wantPad && pad >= 0) input->DisconnectController(pad), pad = -1;
    Step(2);
    // A disconnected controller brings its own notice first.
    if (DialogTutor* d = OpenLesson(hud)) d->OnLeftButtonClicked(), Step(2);
    hud->shownInfo = {};
    ASSERT_TRUE(hud->ShowTutor(c.info));
    Step();
    DialogTutor* d = OpenLesson(hud);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->labelHeader->text, c.title);
    EXPECT_EQ(d->labelText->text, c.text);
    EXPECT_EQ(d->labelButtonLeft->text, "OK");
    ASSERT_NE(d->imageTutorController, nullptr);
    const bool shown = d->imageTutorController->gameObject()->activeSelf();
    EXPECT_EQ(shown, *c.picture != 0);
    if (shown) {
      ASSERT_NE(d->imageTutorController->sprite, nullptr);
      EXPECT_EQ(d->imageTutorController->sprite->name, c.picture);
    }
    d->OnLeftButtonClicked();
    Step(2);
    EXPECT_EQ(OpenLesson(hud), nullptr);
  }
}

TEST(LessonPictures, ControllerNamesPickTheirPicture) {
  using C = LessonPicture::Controller;
  const struct {
    const char* name;
    C picture;
  } cases[] = {
      {"XInput Controller #1", C::XBOX},
      {"Xbox One XInput Controller", C::XBOX},  // XInput is asked first
      {"NVIDIA Shield", C::SHIELD},
      {"Wireless Dualshock 4", C::PS},
      {"Sony DualShock 3", C::PS},  // any case
      {"PLAYSTATION(R)3 Controller", C::PS},
      {"Shield Playstation adapter", C::SHIELD},  // Shield before the others
      {"Xbox One Wireless Controller", C::XBOXONE},
      {"Xbox 360 Controller", C::GEN},
      {"Scripted Controller 1", C::GEN},
      {"", C::GEN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LessonPicture::ControllerForName(c.name), c.picture) << c.name;
  EXPECT_STREQ(LessonPicture::SpriteName(C::XBOXONE), "controllerSpriteXBOXONE");
}

// Every picture is painted: the card, a body, and the lit controls in the
// lesson's colours (lime for the first action, gold for the second).
TEST(LessonPictures, TheLessonsControlsAreLit) {
  using C = LessonPicture::Controller;
  using L = LessonPicture::Controls;
  auto count = [](const Texture& t, auto pred) {
    int n = 0;
    for (const glm::u8vec4& p : t.pixels()) n += pred(p);
    return n;
  };
  // For a look at them: BRASQUELL_TEST_SCREENSHOT_DIR=DIR writes each as a PNG.
  const char* dir = std::getenv("BRASQUELL_TEST_SCREENSHOT_DIR");
  auto keep = [dir](const TexturePtr& t) {
    if (dir && t)
      WritePng(std::string(dir) + "/" + t->name + ".png", t->width(), t->height(), t->pixels());
  };
  auto lime = [](glm::u8vec4 p) { return p.a > 250 && p.r > 190 && p.g > 240 && p.b < 90; };
  auto gold = [](glm::u8vec4 p) {
    return p.a > 250 && p.r > 225 && p.g > 185 && p.g < 215 && p.b < 100;
  };
  for (C c : {C::PS, C::XBOX, C::XBOXONE, C::SHIELD, C::GEN}) {
    SCOPED_TRACE(LessonPicture::SpriteName(c));
    const TexturePtr plain = LessonPicture::ControllerPicture(c, L::None);
    const TexturePtr run = LessonPicture::ControllerPicture(c, L::Run);
    const TexturePtr offense = LessonPicture::ControllerPicture(c, L::Offense);
    ASSERT_TRUE(plain && run && offense);
    keep(plain), keep(run), keep(offense);
    EXPECT_EQ(plain->width(), LessonPicture::kWidth);
    EXPECT_EQ(plain, LessonPicture::ControllerPicture(c, L::None));  // painted once, kept
    EXPECT_EQ(count(*plain, lime), 0);
    EXPECT_GT(count(*run, lime), 3000);
    EXPECT_EQ(count(*run, gold), 0);
    EXPECT_GT(count(*offense, lime), 1000);
    EXPECT_GT(count(*offense, gold), 2000);  // two shoot buttons
    // The corners stay clear: the card is rounded.
    EXPECT_EQ(plain->GetPixel(0, 0).a, 0);
  }
  EXPECT_EQ(LessonPicture::KeysPicture(L::None), nullptr);
  for (L l : {L::Run, L::Offense, L::Defense}) {
    const TexturePtr keys = LessonPicture::KeysPicture(l);
    ASSERT_NE(keys, nullptr);
    keep(keys);
    EXPECT_GT(count(*keys, lime), 5000) << int(l);
    EXPECT_EQ(count(*keys, gold) > 5000, l != L::Run) << int(l);
  }
}
}  // namespace

namespace {
// The controller goes while a lesson is open: its notice comes over the
// lesson, and closing the notice leaves the match held by the lesson.
TEST_F(HudLessonVariantsTest, ANoticeOverALessonLeavesTheMatchHeldByTheLesson) {
  const int pad = input->ConnectController("Xbox One Wireless Controller");
  app->StepFrames(120);
  ASSERT_TRUE(hud->ShowTutor(T::info2));
  Step();
  DialogTutor* lesson = OpenLesson(hud);
  ASSERT_NE(lesson, nullptr);
  ASSERT_TRUE(lesson->imageTutorController->gameObject()->activeSelf());
  EXPECT_EQ(lesson->imageTutorController->sprite->name, "controllerSpriteXBOXONEOffense");
  input->DisconnectController(pad);
  Step(2);
  DialogTutor* notice = OpenLesson(hud);
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice, lesson);
  EXPECT_EQ(notice->labelHeader->text, "CONTROLLER DISCONNECTED");
  EXPECT_EQ(notice->labelText->text, "Please reconnect the controller and continue with OK.");
  EXPECT_FALSE(notice->imageTutorController->gameObject()->activeSelf());  // none left to show
  notice->OnLeftButtonClicked();
  Step(30);
  EXPECT_EQ(OpenLesson(hud), lesson);
  EXPECT_TRUE(Game::IsPause());
  const float clock = Game::time;
  Step(60);
  EXPECT_EQ(Game::time, clock);
  lesson->OnLeftButtonClicked();
  Step(30);
  EXPECT_EQ(OpenLesson(hud), nullptr);
  EXPECT_FALSE(Game::IsPause());
}
}  // namespace
