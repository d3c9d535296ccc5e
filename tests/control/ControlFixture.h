// An application with scripted input and a temporary data directory, for the
// input service and the joypads.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "control/GameEngineInput.h"
#include "engine/GameEngineTesting.h"
#include "match/MatchServices.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/io/Paths.h"
#include "profile/GameStore.h"

class ControlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("bq_control_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    Paths::SetDataDirOverride(dataDir_);
    Screen::Set(1280, 720, 96, false);
    ClearStatics();
    input = new ScriptedInput();
    app = std::make_unique<Application>(
        Backends{std::unique_ptr<InputBackend>(input), nullptr, nullptr});
  }
  void TearDown() override {
    app.reset();
    ClearStatics();
    GameEngineTesting::ResetAll();
    Paths::ClearDataDirOverride();
    std::filesystem::remove_all(dataDir_);
  }
  static void ClearStatics() {
    GameEngineInput::ResetForTests();
    GameEngineInput::onControllerConnected = nullptr;
    GameEngineInput::onControllerDisconnected = nullptr;
    GameEngineInput::onControllerConfigure = nullptr;
    MatchServices::Reset();
  }
  GameEngineInput* in() { return GameEngineInput::Instance(); }
  void Step(int frames = 1) { app->StepFrames(frames); }

  std::filesystem::path dataDir_;
  std::unique_ptr<Application> app;
  ScriptedInput* input = nullptr;
};
