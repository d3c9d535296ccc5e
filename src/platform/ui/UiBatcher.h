#pragma once
// Turns every canvas of the scene into triangles for the renderer: one
// vertex stream, cut into batches only where the texture changes (the UI
// atlas holds sprites and glyphs, so a canvas is usually one batch).
// Positions are pixels with the origin at the bottom left.
#include <cstddef>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

struct UiDrawBatch {
  Texture* texture = nullptr;        // the atlas, or an image's own texture
  TexturePtr keep;                   // holds an image's own texture for the frame
  std::size_t first = 0, count = 0;  // vertices
};

struct UiDrawList {
  std::vector<Vertex> vertices;
  std::vector<UiDrawBatch> batches;
  int quads = 0;
  void Clear() {
    vertices.clear();
    batches.clear();
    quads = 0;
  }
};

namespace UiBatcher {
// The whole UI of the current world at the screen's size.
void Build(UiDrawList& out);
}  // namespace UiBatcher
