#pragma once
// The UI's still lower layers kept as a picture. A menu stands on a
// full-screen opaque background with panels, texts and pictures over it that
// mostly stay put; blending those layers again costs a software rasteriser
// several screens of pixels every frame. Everything beneath the last
// full-screen opaque quad is hidden and skipped. From there on, the quads
// unchanged since the last frame (same vertices, same textures at the same
// versions) are drawn once into a picture of its own, copied in on the frames
// after, and only the others are drawn over the copy. A quad that changes is
// drawn over the copy together with every later quad that overlaps it, so each
// pixel still sees its quads in their order: the copy holds the very pixels a
// redraw would give.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiBatcher.h"

class GlUiCache {
 public:
  GlUiCache() = default;
  GlUiCache(const GlUiCache&) = delete;
  GlUiCache& operator=(const GlUiCache&) = delete;
  ~GlUiCache();

  // What a batch's texture shows: the texture and its version (null: plain white).
  // A texture that changed a short while ago (a camera's moving picture drawn
  // every other frame) counts as changing every frame.
  struct Stamp {
    const void* texture = nullptr;
    std::uint64_t version = 0;
    bool operator==(const Stamp&) const = default;
  };
  // Draws vertices [first, end) of the list into the bound target.
  using DrawRange = std::function<void(std::size_t first, std::size_t end)>;

  // Draws `list` into `target` (w x h, bound on return), through `draw` and
  // the kept picture. `stamps` holds one per batch; `white` is the uv rect
  // (u0, v0, u1, v1) of the atlas' solid white block, whose quads are opaque.
  void Draw(const UiDrawList& list, const std::vector<Stamp>& stamps, const void* atlas,
            glm::vec4 white, int w, int h, unsigned target, const DrawRange& draw);
  // Forgets the picture (the next frames draw everything again).
  void Drop();
  // Quads in the kept picture, and quads skipped as hidden, in the last frame.
  std::size_t keptQuads() const { return used_; }
  std::size_t hiddenQuads() const { return hidden_; }

 private:
  struct Frame {
    std::vector<Vertex> vertices;  // from the opaque quad on
    std::vector<Stamp> stamps;     // one per quad
    std::size_t quads() const { return stamps.size(); }
  };
  // Whether quad q of `now` differs from the same quad of `ref` (or is moving).
  static bool Differs(const Frame& now, const Frame& ref, std::size_t q);
  // The quads to draw over a picture holding the others: `seed` and every
  // later quad overlapping one of them. Returns their area in pixels.
  double Over(const Frame& now, std::vector<char>& seed) const;
  void EnsurePicture(int w, int h);
  // The stamp, its version replaced by kMoving while the texture keeps changing.
  Stamp Settled(const Stamp& s);
  static constexpr std::uint64_t kMoving = ~std::uint64_t{0};
  struct Seen {
    std::uint64_t version = 0;
    long long changed = 0;  // frame
  };
  std::unordered_map<const void*, Seen> seen_;
  long long frame_ = 0;

  Frame last_;                   // the previous frame
  Frame kept_;                   // the frame the picture was made from
  std::vector<char> inPicture_;  // per quad of kept_
  bool hasPicture_ = false;
  std::vector<glm::vec4> boxes_;  // this frame's quads: x0, y0, x1, y1
  unsigned fbo_ = 0, color_ = 0;
  int w_ = 0, h_ = 0;
  int framesWithout_ = 0;  // frames without an opaque quad under the UI
  std::size_t used_ = 0, hidden_ = 0;
};
