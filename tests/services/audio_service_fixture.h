#pragma once
// A fresh data directory and application for each test of the audio and
// quality services; Restart() ends the run (the store is saved as the app
// goes to the background) and starts a new one on the same directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameTestFixture.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"
#include "platform/time/Time.h"
#include "services/GameEngineAudio.h"
#include "services/GameEngineQuality.h"
#include "storage/GameEngineStorage.h"

class AudioQualityTest : public GameTestFixture {
 protected:
  AudioQualityTest() : GameTestFixture("bq_audio") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    GameEngineQuality::isAndroidTV = nullptr;
    Start();
  }
  void TearDown() override {
    GameTestFixture::TearDown();
    GameEngineQuality::isAndroidTV = nullptr;
  }
  void Restart() {
    app->SendMinimized(true);
    Start();
  }
  GameEnginePropertyList& store() { return GameEngineStorage::Instance()->plist; }
  void ResetServices() override {
    GameEngineStorage::ResetForTests();
    GameEngineAudio::ResetForTests();
    GameEngineQuality::ResetForTests();
  }

 private:
  void Start() {
    StartApp();
    Time::setTimeScale(1.0f);
  }
};
