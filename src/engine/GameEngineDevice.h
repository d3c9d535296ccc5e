#pragma once
// What the game runs on: the platform (from the build target), its names,
// whether it is a television device and whether a touch screen is attached.
#include <functional>
#include <string>

#include "engine/base/GameEngineSingleton.h"

class GameEngineDevice : public GameEngineSingleton<GameEngineDevice> {
 public:
  enum class Platform : int {
    iOS = 0,
    Android = 1,
    Amazon = 2,
    WSA = 3,
    WebGL = 4,
    MacOS = 5,
    XboxOne = 6,
    Linux = 7,
  };

  Platform platform = Platform::Android;
  std::string platformName;
  std::string platformReadableName;
  bool didCheckAndroidTV = false;
  bool isAndroidTV = false;

  // Worked out once: true only when the platform's user-interface mode
  // service reports a television; false on the Amazon and desktop targets.
  bool IsAndroidTV();
  // Whether a touch screen is attached (asked of the input backend each time).
  bool hasTouchDevice() const;

  // The platform's user-interface mode check (none on the desktop). It
  // returns true for the television mode; a throwing probe counts as false.
  static void SetTelevisionProbe(std::function<bool()> probe);

 protected:
  void Initialize() override;
};
