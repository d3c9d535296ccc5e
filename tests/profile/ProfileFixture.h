#pragma once
// A fresh run with the player profile, for the profile's tests: the storage
// and the profile start from the case's own data directory.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "profile/PlayerProfile.h"

class ProfileFixture : public GameTestFixture {
 protected:
  ProfileFixture() : GameTestFixture("bq_profile") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    Restart();
  }
  // A new run of the program: storage and profile read again from the files.
  void Restart() {
    StartApp();
    profile = PlayerProfile::Instance();
    ASSERT_NE(profile, nullptr);
  }
  void ResetServices() override {
    GameTestFixture::ResetServices();
    PlayerProfile::ResetForTests();
  }
  PlayerProfile* profile = nullptr;
};
