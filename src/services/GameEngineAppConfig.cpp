/*
 * Composes the address of the remote configuration for this build and platform, fetches the
 * document and swaps it in whole. Initialize() sets the address and asks for the first download,
 * CheckForDownload() decides whether a request may start, and DownloadRoutine() waits for the
 * reply on the frame loop. isDownloading keeps requests from overlapping, and hasDownloaded
 * switches on the hourly limit.
 */
#include "services/GameEngineAppConfig.h"

#include "engine/GameEngine.h"
#include "engine/GameEngineDevice.h"
#include "platform/net/HttpService.h"
#include "services/AnalyticsEventHook.h"
#include "services/RemoteDownload.h"
#include "storage/GameEngineStorage.h"

std::string GameEngineAppConfig::PlatformSuffix() {
  GameEngineDevice* device = GameEngineDevice::Instance();
  if (!device) return ".plist";
  using P = GameEngineDevice::Platform;
  switch (device->platform) {
    case P::WSA:
      return ".windows.plist";
    case P::WebGL:
      return ".webgl.plist";
    case P::XboxOne:
      return ".xboxone.plist";
    // The desktop build has its own document, like the store builds.
    case P::Android:
    case P::Amazon:
    case P::MacOS:
    case P::Linux:
      return "." + device->platformName + ".plist";
    default:
      return ".plist";
  }
}

void GameEngineAppConfig::Initialize() {
  appConfig = GameEnginePropertyList();
  const GameEngineBuildConfiguration* config = GameEngine::buildConfiguration();
  const std::string base = config ? RemoteDownload::BaseAddress(*config) : std::string();
  // A non-empty base also proves that config is not null, which the address below relies on.
  if (base.empty()) {
    Log::Info("GameEngineAppConfig: no download address for this build");
    return;
  }
  appConfigFile = base + "/appconfig_v" + config->appConfigVersion + PlatformSuffix();
  GameEngineDevice* device = GameEngineDevice::Instance();
  // WebGL keeps the plain address without the query, and no download starts from here.
  if (device && device->platform == GameEngineDevice::Platform::WebGL) return;
  appConfigFile += RemoteDownload::NoCacheQuery();
  Log::Info("GameEngineAppConfig: appconfig file located at '" + appConfigFile + "'");
  CheckForDownload("App Start");
}

void GameEngineAppConfig::CheckForDownload(std::string_view reason) {
  if (appConfigFile.empty() || isDownloading) return;
  GameEngineStorage* storage = GameEngineStorage::Instance();
  // The limit counts from the start of the last attempt, but applies only once a download has
  // succeeded in this run. After a success at 10:00 a check at 10:30 is refused; one at 11:05 goes
  // out and stores 11:05, so even if it fails the next waits until 12:05.
  if (hasDownloaded) {
    const DateTime last =
        storage ? storage->plist.getDate(kLastDownloadDateKey) : DateTime::MinValue();
    if (DateTime::Now().SecondsSince(last) < kMinSecondsBetweenDownloads) {
      Log::Info("GameEngineAppConfig: don't downloaded appconfig, too early");
      return;
    }
  }
  isDownloading = true;
  Log::Info("GameEngineAppConfig: downloading appconfig....");
  if (storage) storage->plist.setDate(kLastDownloadDateKey, DateTime::Now());
  LogAnalyticsEvent("Appconfig Download", {{"Reason", std::string(reason)}});
  StartCoroutine(DownloadRoutine());
}

Routine GameEngineAppConfig::DownloadRoutine() {
  auto request = HttpService::Fetch(appConfigFile, RemoteDownload::Options());
  // A plain pointer: GCC 12 may destroy captures of a co_await temporary twice.
  const HttpRequest* r = request.get();
  co_await waitUntil([r] { return r->done(); });
  // Cleared before the result is examined, so that a failed download also leaves the way open for
  // the next check.
  isDownloading = false;
  const HttpRequest::Result& result = r->result();
  GameEnginePropertyList downloaded;
  const std::string error = RemoteDownload::ReadDocument(result, downloaded);
  if (!error.empty()) {
    // The configuration in force stays.
    LogAnalyticsEvent("Appconfig Failed", {{"Reason", error}});
    Log::Warning("GameEngineAppConfig: Failed to download appconfig, " + error);
    co_return;
  }
  hasDownloaded = true;
  Log::Info("GameEngineAppConfig: appconfig file downloaded successfully");
  appConfig = std::move(downloaded);
  // Raised last, so that listeners already find the new document in appConfig.
  appConfigDownloadedEvent.Raise();
}
