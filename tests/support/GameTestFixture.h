#pragma once
// The shared fixture of the game's tests: each case runs like a fresh start
// of the program, in a temporary data directory of its own, with the services
// and hooks of the layers it uses forgotten before and after.
//
//   class MyTest : public GameTestFixture {
//    protected:
//     MyTest() : GameTestFixture("bq_mine") {}
//     void SetUp() override {
//       GameTestFixture::SetUp();  // data directory, services reset
//       ...                        // what must be in place before the run
//       StartApp();
//     }
//     void ResetServices() override {
//       GameTestFixture::ResetServices();  // the engine layer
//       Mine::ResetForTests();
//     }
//   };
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/GameEngineBuildSettings.h"
#include "engine/GameEngineTesting.h"
#include "platform/app/Application.h"
#include "platform/io/Paths.h"

// Makes `c` the one build configuration the run reads, and the active one.
inline void UseOnlyBuildConfiguration(const GameEngineBuildConfiguration& c) {
  GameEngineBuildSettings s;
  s.activeConfigurationName = c.configurationName;
  s.configurations = {c};
  GameEngineBuildSettings::ReplaceForTests(s);
}

class GameTestFixture : public ::testing::Test {
 protected:
  // The data directory is <temp>/<prefix>_<pid>_<suite>_<case>, emptied first.
  explicit GameTestFixture(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix_ + "_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                       "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised names
    dataDir = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir);
    Paths::SetDataDirOverride(dataDir);
    ResetServices();
  }
  void TearDown() override {
    StopApp();
    ResetServices();
    Paths::ClearDataDirOverride();
    std::error_code ec;
    // A case may have taken the directory's permissions away.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dataDir, ec);
  }

  // Every service and hook of the layers the test uses back to its state
  // before first use; runs with no Application alive. The engine layer here.
  virtual void ResetServices() { GameEngineTesting::ResetAll(); }

  // A fresh run of the program on the same data directory.
  void StartApp(Backends backends = {}) {
    StopApp();
    ResetServices();
    app = std::make_unique<Application>(std::move(backends));
  }
  void StopApp() { app.reset(); }

  std::filesystem::path dataDir;
  std::unique_ptr<Application> app;

 private:
  std::string prefix_;
};
