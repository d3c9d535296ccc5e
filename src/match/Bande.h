#pragma once
// An advertising board whose texture shows two halves in turn: every 3 s
// (real time, so it keeps going while the match is paused) the texture
// scrolls for `scrollTime` seconds to the other half.
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

class Bande : public CloneableComponent<Bande> {
 public:
  float scrollTime = 1.0f;
  bool scroll = false;
  float timeUntilScroll = 1.0f;
  MaterialPtr material;
  float offsetY = 0.0f;
  bool scrollDown = true;

  void Start() override;
  void Update() override;
};
