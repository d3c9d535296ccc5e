/*
 * Slides the texture offset between 0 and 0.5 and back, with a wait between the moves.
 */
#include "match/Bande.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

void Bande::Start() {
  offsetY = 0.0f;
  scrollDown = true;
  if (auto* mr = GetComponent<MeshRenderer>()) material = mr->material;
}

void Bande::Update() {
  if (scroll) {
    // The offset covers 1.0 per scrollTime, so the half texture passes in half that time: 0.5 s
    // for 1. A scrollTime of zero or less jumps in one frame.
    const float step = scrollTime > 0.0f ? Time::deltaTime() / scrollTime : 1.0f;
    offsetY = std::clamp(scrollDown ? offsetY + step : offsetY - step, 0.0f, 0.5f);
    if (material) material->textureOffset = {0.0f, offsetY};
    if ((scrollDown && offsetY >= 0.5f) || (!scrollDown && offsetY <= 0.0f)) {
      scrollDown = !scrollDown;
      scroll = false;
    }
    return;
  }
  timeUntilScroll -= Time::unscaledDeltaTime();
  if (timeUntilScroll < 0.0f) {
    timeUntilScroll = 3.0f;
    scroll = true;
  }
}
