#pragma once
// Edge smoothing as a pass over the finished 3D picture, limited to where
// objects stand (figures, ball, goal frames): where the brightness steps
// sharply a pixel is blended along the edge with its neighbours. On a
// software rasteriser it costs a small share of multisampling, which stores
// and resolves every sample of the whole frame.
#include <string>
#include <vector>

#include <glm/glm.hpp>

class GlEdgeSmoothing {
 public:
  GlEdgeSmoothing() = default;
  GlEdgeSmoothing(const GlEdgeSmoothing&) = delete;
  GlEdgeSmoothing& operator=(const GlEdgeSmoothing&) = delete;
  ~GlEdgeSmoothing();

  // Pixel rectangles x0, y0, x1, y1 (bottom-left origin, x1 and y1 excluded).
  using Rect = glm::ivec4;
  // Adds a region to smooth this frame; regions that mostly overlap become one.
  static void AddRegion(std::vector<Rect>& regions, Rect r);

  // Builds the program; false and `why` when the driver refuses it.
  bool Init(std::string* why);
  // Smooths `regions` of the colour target of `fbo` (w x h) in place.
  void Run(unsigned fbo, int w, int h, const std::vector<Rect>& regions);

 private:
  void EnsureCopy(int w, int h);
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  unsigned copyFbo_ = 0, copy_ = 0;  // the regions as drawn, read while they are rewritten
  int texelLoc_ = -1, sizeLoc_ = -1, w_ = 0, h_ = 0;
};
