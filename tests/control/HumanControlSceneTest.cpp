// The real match scene with scripted users: who steers which figure, the
// quick switch, the pass line, the auto-run tap and inputs reaching the joypads.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchHud.h"
#include "match/Joypad.h"
#include "match/Stick.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

namespace {
using GEI = GameEngineInput;

class HumanControlTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    Random::InitState(7);
    pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
  }
  void ResetServices() override {
    ControlFixture::ResetServices();
    Game::ResetStatics();
  }
  void StartMatch(std::vector<GameTeam> users, bool autoRun = false) {
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == "GameModeQuickGame") pp->selectedGameModeDefinition = g;
    ASSERT_NE(pp->selectedGameModeDefinition, nullptr);
    pp->selectedTeam1 = pp->teamDefinitions[0];
    pp->selectedTeam2 = pp->teamDefinitions[1];
    pp->players = static_cast<int>(users.size());
    pp->playersTeam = {GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
    for (size_t i = 0; i < users.size(); ++i) pp->playersTeam[i] = users[i];
    pp->level = 1;
    pp->time = 0;
    pp->demo = false;
    pp->autoRun = autoRun;
    GameScene::Build(app->world());
    // The cases start at the kick-off, without the ceremony.
    GameObject::Find("Game")->GetComponent<Game>()->skipIntro = true;
    Step();
    game = GameObject::Find("Game")->GetComponent<Game>();
    ASSERT_NE(game->joypad, nullptr);
    // The cases place figures and the ball by hand: the team AI stays out.
    game->updateSticksStep = [](Game&) {};
  }
  // Open play: no restart running, nobody holds the ball, it lies at p.
  void OpenPlay(glm::vec3 p) {
    game->kickoff = game->goalkick = game->corner = game->throwin = game->penalty = 0;
    game->start = 1;
    game->hasBall = game->getBall = -1;
    game->ball->reset(p.x, p.y, p.z);
    game->evalCtrl = 0.0f;
  }
  void Spread() {
    // Team 1 along its own goal line, far from everything; team 2 likewise.
    for (int i = 0; i < 22; ++i) {
      Stick* s = game->stick[i];
      s->pos3d = s->runTo = {i < 11 ? -40.0f : 40.0f, 0.0f, -20.0f + 4.0f * (i % 11)};
    }
  }
  void Place(int who, glm::vec3 p) { game->stick[who]->pos3d = game->stick[who]->runTo = p; }
  void Tap(int player, const char* action, int frames) {
    input->Press(player, action);
    Step(frames);
    input->Release(player, action);
  }

  PlayerProfile* pp = nullptr;
  Game* game = nullptr;
};
}  // namespace

TEST_F(HumanControlTest, KickoffHandsOutFiguresInListOrder) {
  StartMatch({GameTeam::Team1, GameTeam::Team1, GameTeam::Team1, GameTeam::Team2});
  EXPECT_EQ(game->hasCtrl[0], 9);
  EXPECT_EQ(game->hasCtrl[1], 8);
  EXPECT_EQ(game->hasCtrl[2], 10);
  EXPECT_EQ(game->hasCtrl[3], 20);
  EXPECT_TRUE(game->CtrlUsed(8));
  EXPECT_FALSE(game->CtrlUsed(7));
  EXPECT_FALSE(game->CtrlUsed(-1));
  EXPECT_TRUE(game->HasCtrl(10, true));
  EXPECT_EQ(game->joypad->currentJoypad, 2);
  EXPECT_FALSE(game->HasCtrl(7, true));
  EXPECT_EQ(game->joypad->currentJoypad, Joypad::kNeutral);
}

// Giving a figure that a user already steers changes nothing but the press time.
TEST_F(HumanControlTest, SetCtrlOnAControlledFigureOnlyClearsThePressTime) {
  StartMatch({GameTeam::Team1});
  ASSERT_EQ(game->hasCtrl[0], 9);
  game->joyRunTo[0] = {12.0f, 3.0f};
  game->evalCtrl = 1.5f;
  game->joypad->currentJoypad = 0;
  game->joypad->current().buttonPressTime = 0.4f;
  game->SetCtrl(9, true);
  EXPECT_EQ(game->hasCtrl[0], 9);
  EXPECT_EQ(game->joyRunTo[0], glm::vec2(12.0f, 3.0f));
  EXPECT_FLOAT_EQ(game->evalCtrl, 1.5f);
  EXPECT_FLOAT_EQ(game->joypad->current().buttonPressTime, 0.0f);
  game->SetCtrl(8, true);  // a free figure of the user's side: given, run point cleared
  EXPECT_FLOAT_EQ(game->evalCtrl, 0.0f);
  EXPECT_EQ(game->joyRunTo[0], glm::vec2(0.0f));
}

TEST_F(HumanControlTest, AShortTapOfPassSwitchesAtOnceALongOneDoesNot) {
  StartMatch({GameTeam::Team1});
  struct Case {
    int frames;
    bool switches;
  };
  for (const Case c : {Case{36, false}, Case{12, true}}) {  // 0.6 s, 0.2 s
    Spread();
    Place(7, {-5.0f, 0.0f, 2.0f});
    OpenPlay({-5.0f, 0.0f, 2.0f});
    game->hasCtrl[0] = 2;
    Tap(0, GEI::kPass, c.frames);
    Step(3);
    EXPECT_EQ(game->hasCtrl[0], c.switches ? 7 : 2) << c.frames << " frames";
    if (c.switches) {
      EXPECT_EQ(game->joypad->data[0].button1, 0);  // both buttons reset
    }
    Step(6);
  }
}

TEST_F(HumanControlTest, OneIdleUserMovesToTheBestPlacedFigureEveryTwoSeconds) {
  StartMatch({GameTeam::Team1});
  Spread();
  Place(7, {-5.0f, 0.0f, 2.0f});
  OpenPlay({-5.0f, 0.0f, 2.0f});
  game->hasCtrl[0] = 2;
  Step(114);  // 1.9 s
  EXPECT_EQ(game->hasCtrl[0], 2);
  Step(12);
  EXPECT_EQ(game->hasCtrl[0], 7);
  EXPECT_LT(game->evalCtrl, 0.5f);

  // Not while the user's own figure holds the ball.
  Place(3, {-5.0f, 0.0f, 2.0f});
  game->hasCtrl[0] = 3;
  game->hasBall = 3;
  game->evalCtrl = 0.0f;
  for (int i = 0; i < 180; ++i) {
    game->hasBall = 3;
    Step();
  }
  EXPECT_EQ(game->hasCtrl[0], 3);
}

TEST_F(HumanControlTest, SeveralUsersSwitchOnlyByTapping) {
  StartMatch({GameTeam::Team1, GameTeam::Team1});
  Spread();
  Place(7, {-5.0f, 0.0f, 2.0f});
  OpenPlay({-5.0f, 0.0f, 2.0f});
  game->hasCtrl[0] = 2;
  game->hasCtrl[1] = 7;
  Step(180);
  EXPECT_EQ(game->hasCtrl[0], 2);
  EXPECT_EQ(game->evalCtrl, 0.0f);
  // The quick switch skips figures other users steer.
  Place(6, {-8.0f, 0.0f, 2.0f});
  Tap(0, GEI::kPass, 12);
  Step(3);
  EXPECT_EQ(game->hasCtrl[0], 6);
  EXPECT_EQ(game->hasCtrl[1], 7);
}

TEST_F(HumanControlTest, PassLineWithACentredStickTakesTheNearestCloseBy) {
  StartMatch({GameTeam::Team1});
  struct Mate {
    int who;
    glm::vec2 at;
  };
  struct Case {
    const char* what;
    std::vector<Mate> mates;
    int expected;
  };
  const Case cases[] = {
      {"within 2", {{5, {1.5f, 0.0f}}}, 5},
      {"nearest of two within 2", {{4, {0.0f, 1.9f}}, {6, {-1.0f, 0.0f}}}, 6},
      {"within 2.5 only", {{5, {0.0f, 2.3f}}}, 5},
      {"nobody close", {{5, {3.0f, 0.0f}}}, -1},
  };
  for (const Case& c : cases) {
    Spread();
    Place(9, {0.0f, 0.0f, 0.0f});
    for (const Mate& m : c.mates) Place(m.who, {m.at.x, 0.0f, m.at.y});
    game->HasCtrl(game->hasCtrl[0], true);
    game->joypad->current().joy = {0.0f, 0.0f};
    EXPECT_EQ(game->StickOnUserPassline(9), c.expected) << c.what;
  }
  // Along the stick: the first team-mate near the line, narrow before wide.
  Spread();
  Place(9, {0.0f, 0.0f, 0.0f});
  Place(4, {12.0f, 0.0f, 1.0f});
  Place(3, {0.0f, 0.0f, -12.0f});
  game->joypad->current().joy = {1.0f, 0.0f};
  EXPECT_EQ(game->StickOnUserPassline(9), 4);
  game->joypad->current().joy = {0.0f, -0.5f};
  EXPECT_EQ(game->StickOnUserPassline(9), 3);
  for (int i : {0, 1, 2, 5, 6, 7, 8, 10}) game->stick[i]->active = false;  // they cannot run
  game->joypad->current().joy = {-1.0f, 0.0f};
  EXPECT_EQ(game->StickOnUserPassline(9), -1);
}

TEST_F(HumanControlTest, AutoRunTapPicksTheTeamMateNearThePoint) {
  StartMatch({GameTeam::Team1}, true);
  Spread();
  Place(5, {-10.0f, 0.0f, 4.0f});
  OpenPlay({20.0f, 0.0f, 0.0f});
  Camera* cam = game->mainCamera->GetComponent<Camera>();
  input->state.mouseButtons[0] = true;
  Step();
  EXPECT_EQ(game->touchEndPassTo, -1);  // only the end of a tap counts
  // The camera follows play: aim with the view the next frame starts from.
  const glm::vec3 screen = cam->WorldToScreenPoint({-9.0f, 0.0f, 4.0f});
  ASSERT_GT(screen.z, 0.0f);
  input->state.mousePosition = {screen.x, screen.y};
  input->state.mouseButtons[0] = false;
  Spread();
  Place(5, {-10.0f, 0.0f, 4.0f});
  Step();
  EXPECT_EQ(game->touchEndPassTo, 5);
  EXPECT_NEAR(game->touchEndNodeSpace.x, -9.0f, 0.05f);
  EXPECT_NEAR(game->touchEndNodeSpace.z, 4.0f, 0.05f);
  EXPECT_EQ(game->StickOnUserPassline(game->hasCtrl[0]), 5);
  Step();
  EXPECT_EQ(game->touchEndPassTo, -1);
}

TEST_F(HumanControlTest, AScriptedUserRunsPassesAndShootsInTheMatch) {
  StartMatch({GameTeam::Team1, GameTeam::Team2});
  const int pad = input->ConnectController("Second");
  OpenPlay({20.0f, 0.0f, 0.0f});
  // User 0 on the keyboard runs right and up, then taps pass; user 1 on a controller shoots.
  input->At(input->frame() + 1, [](ScriptedInput& s) {
    s.state.setKey(Key::D, true);
    s.state.setKey(Key::W, true);
  });
  input->At(input->frame() + 30, [](ScriptedInput& s) { s.state.setKey(Key::LeftCtrl, true); });
  input->At(input->frame() + 45, [](ScriptedInput& s) { s.state.setKey(Key::LeftCtrl, false); });
  input->At(input->frame() + 50, [pad](ScriptedInput& s) { s.SetButton(pad, PadButton::B, true); });
  input->At(input->frame() + 90,
            [pad](ScriptedInput& s) { s.SetButton(pad, PadButton::B, false); });
  Step(20);
  const JoypadData& user0 = game->joypad->data[0];
  const JoypadData& user1 = game->joypad->data[1];
  EXPECT_EQ(user0.joy, glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(game->joyState[0].axis, glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(user1.joy, glm::vec2(0.0f));
  bool shotSeen = false;
  int switchedAt = -1;
  for (int i = 0; i < 80; ++i) {
    Step();
    if (switchedAt < 0 && game->hasCtrl[0] != 9) switchedAt = 20 + i + 1;
    shotSeen |= user1.button2 == Joypad::PUSH_END;
    EXPECT_EQ(game->joypad->data[Joypad::kNeutral].button2, 0);
  }
  EXPECT_TRUE(shotSeen);
  // Nobody held the ball: user 0's quarter-second tap of pass was a switch, in
  // the very frame of the release.
  EXPECT_EQ(switchedAt, 46);
  EXPECT_EQ(user0.lastButtonPushed, 0);
  EXPECT_EQ(user1.lastButtonPushed, 2);
  EXPECT_NEAR(user1.lastButtonPressTime, 39.0f / 60.0f, 0.02f);
  // Each user's queries answer from that user's joypad.
  if (game->HasCtrl(game->hasCtrl[1], true)) {
    EXPECT_EQ(&game->joypad->current(), &user1);
  }
}

// With the team AI running, a user on the ball shoots with the keyboard: the
// ball leaves the foot toward the goal the user's side attacks.
TEST_F(HumanControlTest, AUserOnTheBallShootsThroughTheRealMatch) {
  StartMatch({GameTeam::Team1});
  game->updateSticksStep = nullptr;  // the real team AI decides what the press does
  Spread();
  const float attack = static_cast<float>(-game->side);
  const glm::vec3 spot{28.0f * attack, 0.0f, 4.0f};
  OpenPlay(spot);
  Place(9, spot);
  game->hasCtrl[0] = 9;
  game->hasBall = game->hadBall = 9;
  game->ball->reset(spot.x, 0.375f, spot.z);
  game->ball->flyTime = 5.0f;
  Step();
  Tap(0, GEI::kShoot, 15);
  float furthest = spot.x * attack;
  for (int i = 0; i < 40; ++i) {
    Step();
    furthest = std::max(furthest, game->ball->transform().position().x * attack);
  }
  EXPECT_GT(furthest, spot.x * attack + 5.0f) << "the ball went toward the goal";
  EXPECT_NE(game->hasBall, 9);
  EXPECT_GE(game->stat_shots[1], 1);
}

// The same user passes: the press goes to the team-mate ahead, and the pass is counted.
TEST_F(HumanControlTest, AUserOnTheBallPassesThroughTheRealMatch) {
  StartMatch({GameTeam::Team1});
  game->updateSticksStep = nullptr;
  Spread();
  const float attack = static_cast<float>(-game->side);
  const glm::vec3 spot{5.0f * attack, 0.0f, 0.0f};
  OpenPlay(spot);
  Place(9, spot);
  Place(10, {spot.x + 10.0f * attack, 0.0f, 3.0f});
  game->hasCtrl[0] = 9;
  game->hasBall = game->hadBall = 9;
  game->ball->reset(spot.x, 0.375f, spot.z);
  game->ball->flyTime = 5.0f;
  Step();
  input->SetAction(0, GEI::kMoveHorizontal, attack);  // the stick points at the team-mate
  Tap(0, GEI::kPass, 12);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_GE(game->stat_passes[1], 1);
  EXPECT_NE(game->hasBall, 9);
}

TEST_F(HumanControlTest, ALostControllerAsksForItBackAndControlsFollowTheTouchScreen) {
  const int pad = input->ConnectController("Only");
  StartMatch({GameTeam::Team1});
  Step();
  EXPECT_FALSE(game->hud->tutorDialogShown);
  input->DisconnectController(pad);
  Step();
  EXPECT_TRUE(game->hud->tutorDialogShown);
  EXPECT_EQ(game->hud->tutorDialogTitle, "CONTROLLER DISCONNECTED");
  EXPECT_EQ(game->hud->tutorDialogText, "Please reconnect the controller and continue with OK.");

  // The on-screen joypad: the stored setting, by default whether there is touch input.
  game->joypad->UpdateControls();
  EXPECT_FALSE(game->joypad->showControls);
  GameStore::SetBool("ShowControls", true);
  game->joypad->UpdateControls();
  EXPECT_TRUE(game->joypad->showControls);
  game->settings->demo = true;  // the match reads its settings, not the profile
  game->joypad->UpdateControls();
  EXPECT_FALSE(game->joypad->showControls);
}
