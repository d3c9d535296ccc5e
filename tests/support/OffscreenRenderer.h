// The GL renderer of the render suites: offscreen (without a display), no
// multisampling, at a given size; a failure to make one fails the case.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/Screen.h"
#include "platform/render/gl/GlRenderer.h"

inline std::unique_ptr<GlRenderer> MakeOffscreenRenderer(int width, int height) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GlRenderer::Options o;
  o.width = width;
  o.height = height;
  o.visible = false;
  o.msaaSamples = 0;
  std::string why;
  auto r = GlRenderer::Create(o, &why);
  if (!r)
    ADD_FAILURE() << why;
  else
    Screen::Set(width, height, 96, false);
  return r;
}
