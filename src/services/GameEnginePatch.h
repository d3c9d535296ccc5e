#pragma once
// The patch: a property list of values that may change after release,
// fetched once per run and kept enciphered on the device. At creation the
// cached copy is in force; a successful download replaces it, is cached,
// and is announced with the message "ApplyPatch" to every live scene object
// and then to the listeners of patchDownloadedDelegate.
#include <string>

#include "engine/base/GameEngineEvent.h"
#include "engine/base/GameEngineSingleton.h"
#include "platform/time/Routine.h"
#include "storage/GameEnginePropertyList.h"

class GameEnginePatch : public GameEngineSingleton<GameEnginePatch> {
 public:
  static constexpr const char* kDefaultCacheFileName = "patch_v1.plist";

  GameEnginePropertyList plist;
  std::string localCacheFileName = kDefaultCacheFileName;
  bool isDownloading = false;
  bool hasDownloaded = false;
  static inline GameEngineEvent patchDownloadedDelegate;

  static int AddDownloadedListener(GameEngineEvent::Callback fn) {
    return patchDownloadedDelegate.Subscribe(std::move(fn));
  }
  static void RemoveDownloadedListener(int id) { patchDownloadedDelegate.Unsubscribe(id); }

 protected:
  void Initialize() override;

 private:
  void LoadCache();
  Routine DownloadRoutine(std::string address);
  void SendApplyPatch();
};
