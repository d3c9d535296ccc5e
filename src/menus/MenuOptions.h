#pragma once
// The options of the menus: graphics quality (Low, Medium, High), sound on
// or off and full screen on or off; every choice is kept for the next start.
// The chosen button of each row takes the active colour. "CHANGE" in the
// controls row opens the controls page (MenuControls), built on first use.
#include <functional>

#include <glm/vec4.hpp>

#include "menus/Menu.h"

class Image;
class MenuManager;

class MenuOptions : public Menu {
 public:
  static constexpr const char* kFullScreenKey = "FullScreen";

  Image* imageQualityLow = nullptr;
  Image* imageQualityMedium = nullptr;
  Image* imageQualityHigh = nullptr;
  Image* imageSoundOn = nullptr;
  Image* imageSoundOff = nullptr;
  Image* imageFullScreenOn = nullptr;
  Image* imageFullScreenOff = nullptr;
  MenuManager* menuManager = nullptr;
  GameEngineMenu* menuControls = nullptr;
  glm::vec4 colorInactiveSettingsButton{0.07f, 0.25f, 0.16f, 1.0f};
  glm::vec4 colorActiveSettingsButton{0.56f, 0.71f, 0.07f, 1.0f};

  // Switches the window; set by the application (nothing happens without it).
  static inline std::function<void(bool fullScreen)> applyFullScreen;
  // The stored choice (false when none is stored).
  static bool StoredFullScreen();

  void OnQualityChanged(int quality);
  void OnAudioChanged(bool muted);
  void OnFullScreenChanged(bool fullScreen);
  void OnBackClicked();
  void OnControlsClicked();
  void UpdateOptions();

  void Awake() override;
  void OnMenuShow() override;

 private:
  GameEngineMenu* returnTo_ = nullptr;  // where back leads, kept past the controls page
};
