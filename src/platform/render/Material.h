#pragma once
// How a surface looks: colour, an optional texture with offset and scale.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

struct Material {
  glm::vec4 color{1.0f};
  TexturePtr texture;              // none: plain colour
  glm::vec2 textureOffset{0.0f};   // added to uv after scaling
  glm::vec2 textureScale{1.0f};
  bool unlit = false;              // ignores the lights (markers, lines, sky)
  bool transparent = false;        // blended, drawn after the opaque ones, far to near
  bool depthWrite = true;
  float emission = 0.0f;           // 0..1 glow that lighting cannot darken
};
using MaterialPtr = std::shared_ptr<Material>;
