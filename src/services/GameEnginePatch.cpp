/*
 * Puts the cached property list in force at creation, then fetches a newer one in a coroutine and
 * swaps it in only after it has been read without error. A failed download therefore leaves the
 * cached values, or an empty list, in place. The cache is read and written with the key from the
 * build configuration.
 */
#include "services/GameEnginePatch.h"

#include "engine/GameEngine.h"
#include "platform/io/FileOps.h"
#include "platform/net/HttpService.h"
#include "platform/scene/World.h"
#include "services/RemoteDownload.h"
#include "storage/GameEngineStorage.h"

namespace {
// Without a key the cache is neither read nor written: both callers test the optional before they
// touch the file.
std::optional<std::string> CacheKey() {
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  if (!config || config->patchCacheKey.empty()) return std::nullopt;
  return config->patchCacheKey;
}
}  // namespace

void GameEnginePatch::Initialize() {
  isDownloading = true;
  // Runs before the early returns below, so the cached values apply even when no download follows.
  LoadCache();
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  if (!config || !config->IsPatchDownloadSupported) {
    isDownloading = false;
    // Set although nothing was fetched; no message or delegate goes out on this path. A missing
    // address below leaves the flag false instead.
    hasDownloaded = true;
    return;
  }
  const std::string base = RemoteDownload::BaseAddress(*config);
  if (base.empty()) {
    Log::Warning("Patch: Failed to download patch, no download address for this build");
    isDownloading = false;
    return;
  }
  StartCoroutine(DownloadRoutine(base + "/patch_v1.plist" + RemoteDownload::NoCacheQuery()));
}

void GameEnginePatch::LoadCache() {
  plist = GameEnginePropertyList();
  auto key = CacheKey();
  const auto path = GameEngineStorage::GetAbsoluteExistingStoragePath(localCacheFileName);
  Files::RemoveStaleTemporaries(GameEngineStorage::GetInternalStoragePath(localCacheFileName));
  // A cache that cannot be read or deciphered counts as none; a first run has none.
  if (key && Files::Exists(path) && plist.LoadFromFile(path, key)) {
    Log::Info("Patch: Loaded from local cache");
    return;
  }
  Log::Info("Patch: No local cached patch available");
  // Drops whatever a failed load may have left in the list.
  plist = GameEnginePropertyList();
}

Routine GameEnginePatch::DownloadRoutine(std::string address) {
  Log::Info("Patch: Trying to download patch '" + address + "'...");
  auto request = HttpService::Fetch(address, RemoteDownload::Options());
  // A plain pointer: GCC 12 may destroy captures of a co_await temporary twice.
  const HttpRequest* r = request.get();
  co_await waitUntil([r] { return r->done(); });
  isDownloading = false;
  const HttpRequest::Result& result = r->result();
  GameEnginePropertyList downloaded;
  const std::string error = RemoteDownload::ReadDocument(result, downloaded);
  if (!error.empty()) {
    Log::Warning("Patch: Failed to download patch, " + error);
    co_return;
  }
  Log::Info("Patch: Patch downloaded successfully");
  plist = std::move(downloaded);
  // A failed save costs only the cache: the new list still applies for this run.
  if (auto key = CacheKey()) {
    std::string why;
    if (!plist.WriteFile(GameEngineStorage::GetInternalStoragePath(localCacheFileName), key, &why))
      Log::Warning("Patch: cannot save the local cache, " + why);
  }
  hasDownloaded = true;
  SendApplyPatch();
  patchDownloadedDelegate.Raise();
}

void GameEnginePatch::SendApplyPatch() {
  // Handlers may create or destroy objects; destruction waits for the frame's end.
  std::vector<GameObject*> live;
  for (const auto& obj : World::current()->objects())
    if (obj->activeInHierarchy() && !obj->isDestroyed()) live.push_back(obj.get());
  // Objects that a handler creates are not in the copied list and so miss this message.
  for (GameObject* obj : live) obj->SendMessage("ApplyPatch");
}
