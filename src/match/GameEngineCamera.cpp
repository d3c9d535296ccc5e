/*
 * Converts the design's vertical angle and aspect to a horizontal angle, then derives the vertical
 * angle the current screen needs to show the same width. The result goes to the given camera or to
 * every one found in the current world.
 */
#include "match/GameEngineCamera.h"

#include <cmath>

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/util/MathUtil.h"

float GameEngineCamera::VerticalFieldOfViewFor(float w, float h) {
  hFOVInRads = 2.0f * std::atan(std::tan(designTimeVerticalFieldOfView * Mathf::Deg2Rad / 2.0f) *
                                designTimeWidth / designTimeHeight);
  float aspect = h > 0 ? w / h : 1.0f;
  // With the default 60 degrees at 1136 x 640, a square screen needs about 91.4 degrees. A zero
  // height counts as aspect 1, which avoids dividing by zero.
  return 2.0f * std::atan(std::tan(hFOVInRads / 2.0f) / aspect) * Mathf::Rad2Deg;
}

void GameEngineCamera::UpdateCameraFOV_VerticalMinus(Camera* camera) {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float fov = VerticalFieldOfViewFor(w, h);
  float aspect = h > 0 ? w / h : 1.0f;
  Log::Info("GameEngineCamera: Screen resolution change. Recomputing aspect ratio (" +
            fmt::format("{}", aspect) + ") and field of view (" + fmt::format("{}", fov) + ")");
  const char* orientation = w >= h ? "LandscapeLeft" : "Portrait";
  Log::Info(std::string("GameEngineCamera: Orientation ") + orientation +
            " w/h: " + std::to_string(Screen::width()) + "/" + std::to_string(Screen::height()));
  if (camera) {
    camera->fieldOfView = fov;
    return;
  }
  for (Camera* c : World::current()->FindObjectsOfType<Camera>()) c->fieldOfView = fov;
}
