/*
 * Moves one confetti piece from activation until it drops to its end line, where it deactivates
 * itself and becomes free for reuse. Activate draws the random colour, speeds and size; Update
 * then applies them each frame.
 */
#include "menus/Glitter.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Random.h"

void Glitter::Awake() {
  if (!spriteRenderer) spriteRenderer = GetComponent<Image>();
}

void Glitter::Activate(float minX, float maxX, float actY, float deacY) {
  gameObject()->SetActive(true);
  if (auto* rt = GetComponent<RectTransform>())
    rt->anchoredPosition = {Random::Range(minX, maxX), actY};
  static const glm::vec4 kColours[] = {{1.0f, 0.0f, 0.0f, 222.0f / 255.0f},
                                       {50.0f / 255.0f, 50.0f / 255.0f, 1.0f, 222.0f / 255.0f},
                                       {1.0f, 1.0f, 1.0f, 222.0f / 255.0f}};
  // Relies on the integer range leaving out its upper bound, as the table ends at index 2.
  const glm::vec4 colour = kColours[Random::Range(0, 3)];
  if (spriteRenderer) spriteRenderer->color = colour;
  // Pieces that start lower are nearer and smaller (actY 320..640 maps to 0.5..1).
  const float s = 0.5f + (actY - 320.0f) / 640.0f;
  rotationChange = static_cast<float>(Random::Range(-60, 60));
  // Negative, so the piece falls: from actY 480, s is 0.75 and the speed lies between -165 and
  // -127.5.
  fallSpeed = s * Random::Range(-220.0f, -170.0f);
  sideSpeed = s * Random::Range(-100.0f, 100.0f);
  baseScale = Random::Range(0.7f, 1.0f);
  transform().setLocalScale({baseScale, baseScale, 1.0f});
  scaleMode = ScaleMode::Shrink;
  deactivationY = deacY;
  sideX = maxX;
  // Gives steps of 0.12 to 0.22 per frame.
  scaleSpeed = 0.02f * Random::Range(6.0f, 11.0f);
}

void Glitter::Deactivate() {
  gameObject()->SetActive(false);
}

void Glitter::Update() {
  auto* rt = GetComponent<RectTransform>();
  // Without a rectangle the piece neither moves nor ends.
  if (!rt) return;
  if (rt->anchoredPosition.y <= deactivationY) {
    Deactivate();
    return;
  }
  // Menus run in real time: confetti keeps falling over a paused match.
  const float dt = Time::unscaledDeltaTime();
  rt->anchoredPosition += glm::vec2(sideSpeed, fallSpeed) * dt;
  const glm::quat spin = glm::angleAxis(glm::radians(rotationChange * dt), glm::vec3(0, 0, 1));
  transform().setLocalRotation(spin * transform().localRotation());
  glm::vec3 scale = transform().localScale();
  // Only y changes, which looks like a piece turning over. With a step of 0.2, a height of 0.1
  // can't shrink past 0.05, so it holds for one frame while the mode flips to Grow; the upper turn
  // at baseScale works the same way.
  if (scaleMode == ScaleMode::Grow) {
    if (scale.y + scaleSpeed > baseScale)
      scaleMode = ScaleMode::Shrink;
    else
      scale.y += scaleSpeed;
  } else {
    if (scale.y - scaleSpeed < 0.05f)
      scaleMode = ScaleMode::Grow;
    else
      scale.y -= scaleSpeed;
  }
  transform().setLocalScale(scale);
}
