#pragma once
// A fresh data directory and application for each test of the audio and
// quality services; Restart() ends the run (the store is saved as the app
// goes to the background) and starts a new one on the same directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/time/Time.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineQuality.h"
#include "storage/GameEngineStorage.h"

class AudioQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("bq_audio_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Paths::SetDataDirOverride(dir_);
    GameEngineQuality::isAndroidTV = nullptr;
    Start();
  }
  void TearDown() override {
    app_.reset();
    ResetServices();
    GameEngineQuality::isAndroidTV = nullptr;
    Paths::ClearDataDirOverride();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Restart() {
    app_->SendMinimized(true);
    app_.reset();
    Start();
  }
  GameEnginePropertyList& store() { return GameEngineStorage::Instance()->plist; }

  std::filesystem::path dir_;
  std::unique_ptr<Application> app_;

 private:
  static void ResetServices() {
    GameEngineStorage::ResetForTests();
    GameEngineAudio::ResetForTests();
    GameEngineQuality::ResetForTests();
  }
  void Start() {
    ResetServices();
    app_ = std::make_unique<Application>();
    Time::setTimeScale(1.0f);
  }
};
