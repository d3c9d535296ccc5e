#pragma once
// Puts the finished picture (3D and UI, in a colour texture) on the window.
// A draw of our own rather than glBlitFramebuffer: the software rasteriser
// builds the blit's shader from scratch in every process (about 50 ms at the
// first frame), while this program's compiled form is kept in the driver's
// shader cache from one start to the next. Per frame both cost the same.
#include <string>

class GlPresent {
 public:
  GlPresent() = default;
  GlPresent(const GlPresent&) = delete;
  GlPresent& operator=(const GlPresent&) = delete;
  ~GlPresent();

  // Builds the program; false and `why` when the driver refuses it.
  bool Init(std::string* why);
  // Copies `texture` (w x h) pixel for pixel into the bound draw framebuffer.
  void Draw(unsigned texture, int w, int h);

 private:
  unsigned program_ = 0, vao_ = 0, sampler_ = 0;
};
