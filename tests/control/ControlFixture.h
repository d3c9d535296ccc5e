// An application with scripted input and a temporary data directory, for the
// input service and the joypads.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameTestFixture.h"
#include "control/GameEngineInput.h"
#include "match/MatchServices.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "profile/GameStore.h"

class ControlFixture : public GameTestFixture {
 protected:
  ControlFixture() : GameTestFixture("bq_control") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    Screen::Set(1280, 720, 96, false);
    // The application owns the scripted input and this plain pointer only borrows it. A test that
    // starts the application again must store a new one here first.
    input = new ScriptedInput();
    StartApp(Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
  }
  void ResetServices() override {
    GameEngineInput::ResetForTests();
    // These hooks are static and the tests give them functions that refer to their own local
    // variables, so they must not outlive the test.
    GameEngineInput::onControllerConnected = nullptr;
    GameEngineInput::onControllerDisconnected = nullptr;
    GameEngineInput::onControllerConfigure = nullptr;
    MatchServices::Reset();
    GameTestFixture::ResetServices();
  }
  // Asked for anew on each call, since a restart replaces the service.
  GameEngineInput* in() { return GameEngineInput::Instance(); }
  void Step(int frames = 1) { app->StepFrames(frames); }

  ScriptedInput* input = nullptr;
};
