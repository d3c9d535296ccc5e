/*
 * Holds one renderer pointer without owning it, so it must be uninstalled before the renderer is
 * destroyed.
 */
#include "menus/KitPreview.h"

namespace {
KitPreviewRenderer* installed = nullptr;
}

namespace KitPreview {
void Install(KitPreviewRenderer* renderer) {
  installed = renderer;
}
KitPreviewRenderer* Renderer() {
  return installed;
}
}  // namespace KitPreview
