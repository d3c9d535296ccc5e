#pragma once
// A fresh data directory, a clock the test moves and the providers of the
// storage settings, for each storage test.
#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "platform/io/FileOps.h"
#include "platform/io/Paths.h"
#include "storage/DateTime.h"
#include "storage/GameEngineStorage.h"
#include "storage/StorageSettings.h"

class StorageTest : public GameTestFixture {
 protected:
  StorageTest() : GameTestFixture("bq_storage") {}
  void SetUp() override {
    GameTestFixture::SetUp();
    now_ = *DateTime::FromUtc(2026, 3, 1, 12, 0, 0);
    DateTime::SetNowForTests([this] { return now_; });
    StorageSettings::TakePendingNotifications();  // nothing from an earlier test
    StorageSettings::Providers p;
    p.gameVersion = [this] { return version_; };
    p.resetAskToRateApp = [this] { ++rateResets_; };
    p.showNotification = [this](std::string_view t) { notices_.emplace_back(t); };
    StorageSettings::SetProviders(std::move(p));
  }
  void TearDown() override {
    StorageSettings::SetProviders({});
    DateTime::SetNowForTests(nullptr);
    GameTestFixture::TearDown();
  }

  std::filesystem::path SavePath() const { return dataDir / "gameData.plist"; }
  void Advance(double seconds) {
    now_ = DateTime::FromTicks(now_.ticks() +
                               static_cast<std::int64_t>(seconds * DateTime::kTicksPerSecond));
  }
  // The save file as the game reads it; nullopt when it does not load whole.
  std::optional<GameEnginePropertyList> ReadSave() const {
    GameEnginePropertyList t;
    if (!t.LoadFromFile(SavePath(), StorageSettings::StorageKeyText())) return std::nullopt;
    return t;
  }

  DateTime now_;
  std::string version_ = "1.2";
  int rateResets_ = 0;
  std::vector<std::string> notices_;
};

// File operations that fail the way a full or read-only disk does.
class FailingFileOps : public FileOps {
 public:
  enum class Fail { None, NoSpaceOnWrite, NoPermissionOnOpen, Fsync };
  explicit FailingFileOps(Fail f) : fail_(f) {}
  int Open(const char* path, int flags, int mode) override {
    if (fail_ == Fail::NoPermissionOnOpen && (flags & O_CREAT)) {
      errno = EACCES;
      return -1;
    }
    return FileOps::Open(path, flags, mode);
  }
  long Write(int fd, const void* data, std::size_t size) override {
    if (fail_ == Fail::NoSpaceOnWrite) {
      // Part of the data lands, then the disk is full.
      if (size > 8) return FileOps::Write(fd, data, size / 2);
      errno = ENOSPC;
      return -1;
    }
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (fail_ == Fail::Fsync) {
      errno = EIO;
      return -1;
    }
    return FileOps::Fsync(fd);
  }

 private:
  Fail fail_;
};
