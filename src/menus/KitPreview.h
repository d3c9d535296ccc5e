#pragma once
// Live pictures of one player of each team in its kit, for the set-up menus.
// The menus do not know the match's figures: the scene that owns them installs
// a renderer here, and a menu without one shows no picture.
#include <string>

#include "platform/render/Texture.h"

class KitPreviewRenderer {
 public:
  virtual ~KitPreviewRenderer() = default;
  // side 0 is the left team (team 1), 1 the right; kit 0 the first kit, 1 the second.
  virtual void Show(int side, const std::string& teamName, int kit) = 0;
  // The side's latest picture; null while nothing is shown.
  virtual TexturePtr Picture(int side) const = 0;
  // Frees the render targets and figures once the menu closes.
  virtual void Release() = 0;
};

namespace KitPreview {
void Install(KitPreviewRenderer* renderer);  // null uninstalls
KitPreviewRenderer* Renderer();              // null when none is installed
}  // namespace KitPreview
