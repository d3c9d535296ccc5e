#pragma once
// The OpenGL 3.3 core renderer: a window's context (visible, or hidden for
// offscreen runs) and the drawing of every camera's view of the world.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"
#include "platform/ui/UiBatcher.h"

struct SDL_Window;
class Mesh;
class Texture;
class Camera;
class GlEdgeSmoothing;
class GlPresent;
class GlUiProgram;
class GlUiCache;

class GlRenderer : public Renderer {
 public:
  struct Options {
    int width = 1280, height = 720;
    bool visible = true;  // false: a hidden window, frames drawn into an offscreen target
    int msaaSamples = 4;  // 0 or 1 turns multisampling off
    bool vsync = true;
    std::string title = "Brasquell";
  };
  // Opens the window and context; nullptr and `why` when there is no display or no GL 3.3.
  static std::unique_ptr<GlRenderer> Create(const Options& options, std::string* why);
  ~GlRenderer() override;

  void Render(World& world) override;
  void Present() override;
  void SetVSync(bool on) override;
  const char* name() const override { return "gl"; }

  SDL_Window* window() const { return window_; }
  void SetMultisampling(int samples);
  // Resizes the drawing target to the window (call when it changed).
  void UpdateSize();
  // The last drawn frame, top row first, alpha 255.
  std::vector<glm::u8vec4> ReadPixels(int* width, int* height);
  // False, with the reason in why, when the file cannot be written.
  bool SaveScreenshot(const std::string& path, std::string* why = nullptr);
  // Draw calls and triangles of the last frame.
  int drawCalls() const { return drawCalls_; }
  long long triangles() const { return triangles_; }
  // Main-thread time of the last frame's UI: layout, batching and its draw calls.
  double uiMilliseconds() const { return uiMs_; }
  // Multisampling samples in effect (0: off). Asked for on a software
  // rasteriser, edges are smoothed by a pass over the picture instead.
  int multisampling() const { return samples_ < 2 || software_ ? 0 : samples_; }
  bool smoothingPass() const { return samples_ >= 2 && software_; }
  // The UI's still layers kept as a picture between frames (on by default;
  // off draws every quad every frame, the same pixels; the picture stays for
  // when it is on again).
  void SetUiCaching(bool on) { uiCaching_ = on; }
  // Of the last frame's UI: quads copied from the kept picture, and quads
  // skipped beneath a full-screen opaque one.
  std::size_t uiKeptQuads() const;
  std::size_t uiHiddenQuads() const;

 private:
  GlRenderer() = default;
  struct GpuMesh;
  struct GpuTexture;
  struct Target;
  struct Instance;
  struct Program {
    unsigned id = 0;
    int viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1;
  };
  bool Init(const Options& options, std::string* why);
  void DrawCamera(World& world, Camera& cam, int width, int height);
  void DrawUI(World& world);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  GpuTexture* TextureSlot(const std::shared_ptr<Texture>& tex);
  unsigned TextureId(const std::shared_ptr<Texture>& tex);
  // World matrices, each parent worked out once per frame.
  const glm::mat4& WorldMatrix(const class Transform& t);
  void UseProgram(const Program& p, const glm::mat4& viewProj);
  // Per-instance attributes for draws without an instance array.
  void SetPlainInstance(const glm::vec4& color = glm::vec4(1.0f));
  void PointInstances(std::size_t firstInstance);
  unsigned StreamBuffer();
  // Uploads a stream of vertices and readies the dynamic vertex array for it.
  void StreamVertices(const std::vector<struct Vertex>& verts);
  void EnsureTarget(Target& t, int w, int h, int samples);
  void DestroyTarget(Target& t);
  // Resolves or smooths the finished 3D picture in the readable target.
  void FinishScene();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool software_ = false;  // the rasteriser runs on the CPU
  std::unique_ptr<GlEdgeSmoothing> smoothing_;
  std::unique_ptr<GlUiProgram> ui_;
  std::unique_ptr<GlPresent> present_;  // a window's last pass
  std::unique_ptr<GlUiCache> uiCache_;
  bool uiCaching_ = true;
  bool smoothingFailed_ = false;
  std::vector<glm::ivec4> smoothRegions_;  // this frame's, in pixels
  int width_ = 0, height_ = 0, samples_ = 4;
  Program programs_[4];  // one per GlShaders::Kind
  unsigned dynVao_ = 0, instanceVbo_ = 0, whiteTex_ = 0;
  std::shared_ptr<Mesh> shadowProxy_;
  std::vector<unsigned> streamBuffers_;  // vertex and instance data, one use per frame each
  std::size_t streamNext_ = 0;
  bool trilinear_ = false;
  std::unordered_map<const class Transform*, glm::mat4> worldMatrices_;
  std::unique_ptr<Target> main_, preview_;
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
  int drawCalls_ = 0;
  long long triangles_ = 0;
  long long frame_ = 0;
  UiDrawList uiList_;
  double uiMs_ = 0.0;  // kept: its buffers are reused frame after frame
};
