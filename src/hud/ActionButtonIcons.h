#pragma once
// The on-screen action buttons' icons, painted by code into the UI atlas the
// first time they are asked for: white shapes to be tinted by the image.
struct UiSprite;

class ActionButtonIcons {
 public:
  enum class Icon { buttonPass, buttonShoot, buttonDefend, buttonSlide };
  static constexpr int kSize = 96;
  // The icon's sprite ("buttonPass", ...); nullptr when the atlas is full.
  static const UiSprite* Get(Icon icon);
  static const char* Name(Icon icon);
};
