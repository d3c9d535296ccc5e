#pragma once
// The remote app configuration: a property list fetched at start and when the
// app returns from the background, at most once an hour after a success.
// Not cached on the device; until a download succeeds `appConfig` is empty.
#include <string>
#include <string_view>

#include "engine/base/GameEngineEvent.h"
#include "engine/base/GameEngineSingleton.h"
#include "platform/time/Routine.h"
#include "storage/GameEnginePropertyList.h"

class GameEngineAppConfig : public GameEngineSingleton<GameEngineAppConfig> {
 public:
  static constexpr const char* kLastDownloadDateKey = "AppConfigLastDownloadDate";
  static constexpr std::int64_t kMinSecondsBetweenDownloads = 3600;

  std::string appConfigFile;  // empty: nothing to download
  GameEnginePropertyList appConfig;
  bool hasDownloaded = false;
  bool isDownloading = false;
  // Raised after every successful download.
  static inline GameEngineEvent appConfigDownloadedEvent;

  static int AddDownloadedListener(GameEngineEvent::Callback fn) {
    return appConfigDownloadedEvent.Subscribe(std::move(fn));
  }
  static void RemoveDownloadedListener(int id) { appConfigDownloadedEvent.Unsubscribe(id); }

  // reason: "App Start" or "App Resume".
  void CheckForDownload(std::string_view reason);

  // The address suffix of the device's platform, e.g. ".linux.plist".
  static std::string PlatformSuffix();

 protected:
  void Initialize() override;

 private:
  Routine DownloadRoutine();
};
