#pragma once
// One kind of build: identity, versions, service identifiers and feature
// switches. Values come from data/config/build-settings.plist (see
// GameEngineBuildSettings). The key texts are secrets: never log them.
#include <string>
#include <vector>

#include "engine/GameConfiguration.h"
#include "engine/NorvellaneBuildTarget.h"

struct GameEngineBuildConfiguration {
  std::string configurationName;
  NorvellaneBuildTarget buildTarget = NorvellaneBuildTarget::Android;
  std::string buildDefines;
  std::string appName;
  std::string appDisplayName;
  std::string appStoreID;
  std::string appStoreURL;
  std::string bundleID;
  std::string gameVersion;
  std::string gameVersionMultiplayerBase;
  std::string bundleVersionCode;
  std::string appConfigBucket;
  std::string appConfigVersion;
  std::vector<std::string> leaderboards;
  std::vector<std::string> achievements;
  std::string webAnalyticsTrackingID;
  std::string engineAnalyticsID;
  // Where the web-analytics tracker posts its hits (http or https); empty
  // leaves the tracker off.
  std::string webAnalyticsCollectorURL;
  std::vector<std::string> iconTextures;  // names of the generated icon images
  bool IsMoreGamesSupported = false;
  bool IsTouchSupported = false;
  bool IsMouseSupported = false;
  bool IsKeyboardSupported = false;
  bool IsPatchDownloadSupported = false;
  bool IsVideoSupported = false;
  bool IsRatingSupported = false;
  bool IsLeaderboardSupported = false;
  bool IsAchievementSupported = false;
  bool IsShareSupported = false;
  bool IsAudioSettingSupported = false;
  bool IsScreenRecordingSupported = false;
  std::string android_googlePlayServicesId;
  std::string macos_appStoreCategory;
  bool macos_signApplication = false;
  std::string xboxone_titleId;
  std::string xboxone_scId;
  std::string xboxone_sandboxId;
  std::string xboxone_presenceId;
  GameConfiguration gameConfiguration;
  std::string storageFileKey;  // 32 ASCII characters
  std::string patchCacheKey;   // 32 ASCII characters

  // The switches as the game reads them: false on a television device; on the
  // desktop touch also needs a touch device to be present.
  bool touchSupported() const;
  bool mouseSupported() const;
  bool keyboardSupported() const;
  bool moreGamesSupported() const;
  bool leaderboardsSupported() const;
  bool isShareSupported() const;
};
