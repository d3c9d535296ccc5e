// A headless match scene for the controller's tests: the real scene builder,
// a profile with the chosen mode and teams, a fixed seed, and helpers that
// move the ball by hand (no team AI yet).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "competitions/GameModeDefinition.h"
#include "competitions/SeasonManager.h"
#include "engine/GameEngine.h"
#include "engine/GameEngineTesting.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/Hud.h"
#include "match/Joypad.h"
#include "match/MatchServices.h"
#include "match/Recorder.h"
#include "match/Stick.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioDevice.h"
#include "platform/io/Paths.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"
#include "storage/GameEngineStorage.h"

class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("bq_game_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Paths::SetDataDirOverride(dataDir_);
    Game::ResetStatics();
    MatchServices::Reset();
    Random::InitState(7);
    // Silent clips named after their fields: the tests count what plays.
    GameScene::clipForField = [](std::string_view field) {
      auto c = std::make_shared<AudioClip>();
      c->name = std::string(field);
      c->samples().assign(441, 0.0f);
      return AudioClipPtr(c);
    };
    app_ = std::make_unique<Application>();
    pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
  }
  void TearDown() override {
    app_.reset();
    Game::ResetStatics();
    MatchServices::Reset();
    GameScene::clipForField = nullptr;
    GameEngineTesting::ResetAll();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dataDir_);
  }

  GameModeDefinition* Mode(const std::string& assetName) {
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == assetName) return g;
    ADD_FAILURE() << "no game mode " << assetName;
    return nullptr;
  }

  // Selects the mode (by asset name; empty leaves nothing selected), one user
  // on team 1, then builds the scene and runs its first frame.
  void StartMatch(const std::string& mode, const std::function<void(PlayerProfile&)>& tweak = {}) {
    pp->selectedGameModeDefinition = mode.empty() ? nullptr : Mode(mode);
    pp->selectedTeam1 = pp->teamDefinitions[0];
    pp->selectedTeam2 = pp->teamDefinitions[1];
    pp->players = 1;
    pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
    pp->level = 1;
    pp->time = 0;
    pp->demo = false;
    if (tweak) tweak(*pp);
    GameScene::Build(app_->world());
    app_->Step();
    game = GameObject::Find("Game")->GetComponent<Game>();
    ball = game->ball;
    hud = game->hud;
    ASSERT_NE(ball, nullptr);
  }

  NullAudioDevice* audio() { return dynamic_cast<NullAudioDevice*>(&app_->audio()); }
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& p : audio()->played()) n += p.clip == clip;
    return n;
  }
  // Puts every figure on its run target and ends the walk-on, as if they had arrived.
  void Arrive() {
    for (Stick* s : game->stick) s->pos3d = s->runTo;
  }
  // Holds the ball at a point for one frame (no physics between placing and looking).
  void BallAt(glm::vec3 p) {
    ball->reset(p.x, p.y, p.z);
    game->checkBall();
  }
  void Step(int frames = 1) { app_->StepFrames(frames); }
  void StepSeconds(float s) { app_->StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }

  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app_;
  PlayerProfile* pp = nullptr;
  Game* game = nullptr;
  Ball* ball = nullptr;
  Hud* hud = nullptr;
};
