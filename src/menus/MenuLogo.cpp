/*
 * Moves the logo along a closed path that depends on elapsed time alone. Start fixes the resting
 * point from canvas scale and screen height; Update adds unscaled time and places the object
 * afresh.
 */
#include "menus/MenuLogo.h"

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

glm::vec3 MenuLogo::PositionAt(glm::vec3 org, float scale, float t) {
  // At t = 0 and scale 1 the offset is (0, 40); it stays within 50 across and 40 up or down.
  return {org.x + std::sin(3.0f * t) * 50.0f * scale, org.y + std::cos(4.0f * t) * 40.0f * scale,
          org.z};
}

float MenuLogo::TurnAt(float t) {
  return std::sin(2.5f * t) * 20.0f;
}

void MenuLogo::Start() {
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  scaleFactor = canvas ? canvas->scaleFactor() : 1.0f;
  // Update divides by this factor, so it must be positive.
  if (scaleFactor <= 0.0f) scaleFactor = 1.0f;
  orgPos = {250.0f * scaleFactor, static_cast<float>(Screen::height()) - 200.0f * scaleFactor, 0};
  t_ = 0.0f;
  Update();
}

void MenuLogo::Update() {
  t_ += Time::unscaledDeltaTime();
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  // Screen pixels from the bottom left, placed in the canvas's units.
  const glm::vec3 p = PositionAt(orgPos, scaleFactor, t_);
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->anchoredPosition = glm::vec2(p) / scaleFactor;
  gameObject()->transform().setLocalEulerAngles({0.0f, 0.0f, TurnAt(t_)});
}
