#pragma once
// The UI's own program: pixel positions, uv and colour in, one texture fetch
// times the colour out. The UI covers the screen several times over, and on a
// software rasteriser every one of those pixels runs the fragment shader, so
// it carries no lighting, instancing or normals.
#include <string>

class GlUiProgram {
 public:
  GlUiProgram() = default;
  GlUiProgram(const GlUiProgram&) = delete;
  GlUiProgram& operator=(const GlUiProgram&) = delete;
  ~GlUiProgram();

  // Builds the program and its vertex array; false and `why` when the driver refuses it.
  bool Init(std::string* why);
  // Makes the program current for a w x h target (pixels, origin at the bottom
  // left) and reads the UI's vertices (platform/render/Mesh.h Vertex) from `buffer`.
  void Use(int width, int height, unsigned buffer);
  // Binds a framebuffer holding only `colorTexture`: the UI needs no depth,
  // and the software rasteriser draws far faster into a target without one.
  // Returns the framebuffer.
  unsigned BindTarget(unsigned colorTexture);

 private:
  unsigned program_ = 0, vao_ = 0, fbo_ = 0;
  int viewProjLoc_ = -1;
};
