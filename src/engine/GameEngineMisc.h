#pragma once
// Small helpers of the engine library that do not belong to one service.
#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace GameEngineMisc {
// Shows one picture of an atlas on a material: the material takes the atlas as
// its texture, offset (x / W, y / H) and scale (w / W, h / H), where `rect` is
// the picture's x, y, width and height in pixels (y from the top row) and W x H
// the atlas's size. A missing atlas or an empty rectangle leaves the material
// as it was and returns false.
bool SpriteFromAtlasToMaterial(const TexturePtr& atlas, const glm::vec4& rect, Material& material);
}  // namespace GameEngineMisc
