// A headless match scene for the controller's tests: the real scene builder
// (team AI included), a profile with the chosen mode and teams, a fixed seed,
// and helpers that put the ball and the figures where a case needs them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GameTestFixture.h"
#include "competitions/SeasonManager.h"
#include "competitions/records/GameModeDefinition.h"
#include "engine/GameEngine.h"
#include "match/Ball.h"
#include "match/Game.h"
#include "match/MatchHud.h"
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

class MatchFixture : public GameTestFixture {
 protected:
  MatchFixture() : GameTestFixture("bq_game") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    Random::InitState(7);
    StartApp();
    // Silent clips named after their fields: the tests count what plays.
    GameScene::clipForField = [](std::string_view field) {
      auto c = std::make_shared<AudioClip>();
      c->name = std::string(field);
      c->samples().assign(441, 0.0f);
      return AudioClipPtr(c);
    };
    pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
  }
  void TearDown() override {
    GameTestFixture::TearDown();
    GameScene::clipForField = nullptr;
  }
  void ResetServices() override {
    Game::ResetStatics();
    MatchServices::Reset();
    GameTestFixture::ResetServices();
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
    GameScene::Build(app->world());
    // Cases about play start at the kick-off; the ceremony's own cases ask for it.
    if (!ceremony) GameObject::Find("Game")->GetComponent<Game>()->skipIntro = true;
    app->Step();
    game = GameObject::Find("Game")->GetComponent<Game>();
    ball = game->ball;
    hud = game->hud;
    ASSERT_NE(ball, nullptr);
  }

  bool ceremony = false;  // StartMatch keeps the intro ceremony of the mode

  NullAudioDevice* audio() { return dynamic_cast<NullAudioDevice*>(&app->audio()); }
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
  void Step(int frames = 1) { app->StepFrames(frames); }
  void StepSeconds(float s) { app->StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }

  PlayerProfile* pp = nullptr;
  Game* game = nullptr;
  Ball* ball = nullptr;
  MatchHud* hud = nullptr;
};
