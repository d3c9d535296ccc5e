// A quick match built by the scene builder, with scripted keys and the
// overlay's own type at hand.
#pragma once
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "hud/Hud.h"
#include "match/Game.h"
#include "match/Joypad.h"
#include "platform/util/Random.h"
#include "profile/PlayerProfile.h"
#include "scenes/GameScene.h"

class HudKeyboardFixture : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    input->touchDevice = touch;
    Game::ResetStatics();
    Random::InitState(7);
    PlayerProfile* pp = PlayerProfile::Instance();
    ASSERT_TRUE(pp->contentLoaded());
    for (GameModeDefinition* g : pp->gameModeDefinitions)
      if (g->assetName == "GameModeQuickGame") pp->selectedGameModeDefinition = g;
    pp->selectedTeam1 = pp->teamDefinitions[0];
    pp->selectedTeam2 = pp->teamDefinitions[1];
    pp->players = 1;
    pp->playersTeam = {GameTeam::Team1, GameTeam::NotSet, GameTeam::NotSet, GameTeam::NotSet};
    pp->demo = false;
    pp->level = 1;        // above Easy: the easy hint would hold the match
    pp->autoRun = false;  // automatic running hides the on-screen joypad
    GameScene::Build(app->world());
    GameObject::Find("Game")->GetComponent<Game>()->skipIntro = true;
    Step();
    game = GameObject::Find("Game")->GetComponent<Game>();
    hud = dynamic_cast<Hud*>(game->hud);
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override {
    ControlFixture::TearDown();
    Game::ResetStatics();
  }
  // One press and release, a frame each.
  void Tap(Key key) {
    input->state.setKey(key, true);
    Step();
    input->state.setKey(key, false);
    Step();
  }
  Hud* hud = nullptr;
  Game* game = nullptr;
  bool touch = false;  // set before SetUp for a touch screen
};
