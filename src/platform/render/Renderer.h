#pragma once
// Draws the world once a frame. Headless runs use the null renderer; the GL
// renderer lives in render/gl/ and is chosen at start-up.
class World;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(World& world) = 0;
  virtual void Present() {}
  // Wait for the display's refresh at Present (backends without a swap ignore it).
  virtual void SetVSync(bool /*on*/) {}
  // Samples per pixel for edge smoothing; 0 or 1 turns it off (graphics quality).
  virtual void SetMultisampling(int /*samples*/) {}
  virtual const char* name() const = 0;
};

class NullRenderer : public Renderer {
 public:
  void Render(World&) override {}
  const char* name() const override { return "null"; }
};
