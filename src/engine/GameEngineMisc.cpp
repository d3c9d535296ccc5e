/*
 * Points a material at one picture by dividing its pixel rectangle by the atlas size. In a 256 x
 * 128 atlas, (64, 32, 128, 64) gives offset (0.25, 0.25) and scale (0.5, 0.5).
 */
#include "engine/GameEngineMisc.h"

#include "platform/io/Log.h"

namespace GameEngineMisc {
bool SpriteFromAtlasToMaterial(const TexturePtr& atlas, const glm::vec4& rect, Material& material) {
  if (!atlas || atlas->width() <= 0 || atlas->height() <= 0 || rect.z <= 0.0f || rect.w <= 0.0f) {
    Log::Warning("GameEngineMisc: no picture to show on the material");
    return false;
  }
  const glm::vec2 size(static_cast<float>(atlas->width()), static_cast<float>(atlas->height()));
  material.texture = atlas;
  material.textureOffset = glm::vec2(rect.x, rect.y) / size;
  material.textureScale = glm::vec2(rect.z, rect.w) / size;
  return true;
}
}  // namespace GameEngineMisc
