/*
 * Packs the UI's sprites and the rooms handed out for glyphs into one square texture, filling it
 * row by row from the top. Adding a sprite reserves its room, paints or queues its pixels, records
 * the touched rows and files it by name. While the constructor runs, painting is only queued, so
 * names and uvs are ready at once and the pixels follow when the texture calls for them. The row
 * record is tied to the texture's version number, so a change must be marked on the texture first
 * and its rows recorded second.
 */
#include "platform/ui/UiAtlas.h"

#include "platform/ui/UiMediaIcons.h"

#include <algorithm>
#include <cmath>

namespace {
// Coverage of a pixel by a shape given by its signed distance (negative inside).
float Cover(float d) {
  // Gives a soft edge one pixel wide: 1 at half a pixel inside, 0.5 on the outline, 0 at half a
  // pixel outside.
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Measures to the box shrunk by the radius, then takes the radius off, which rounds the corners.
// With half 11 and radius 8, the centre gives -3 - 8 = -11 and the point (11, 0) gives 8 - 8 = 0.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float radius) {
  glm::vec2 q = glm::abs(p) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Paints white with alpha from `alpha(x, y)` at pixel centres of a w x h room.
template <class F>
void PaintAlpha(Texture& t, glm::ivec2 o, int w, int h, F alpha) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = std::clamp(alpha(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      t.SetPixel(o.x + x, o.y + y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f + 0.5f)});
    }
}
}  // namespace

UiAtlas& UiAtlas::Shared() {
  static UiAtlas atlas;
  return atlas;
}

// The painter handed to the texture holds this, which works because the one instance is the static
// in Shared(). The clear colour is white with zero alpha, so filtering at a shape's edge changes
// its alpha and not its colour.
UiAtlas::UiAtlas() {
  texture_ = Texture::Lazy(
      kSize, kSize,
      [this](Texture& t) {
        for (const auto& paint : deferred_) paint(t);
        deferred_.clear();
      },
      glm::u8vec4(255, 255, 255, 0));
  texture_->name = "UI atlas";
  texture_->mipmaps = false;  // glyphs are drawn near their size; mipmaps would bleed between rooms
  texture_->wrap = Texture::Wrap::Clamp;
  deferring_ = true;
  PaintBuiltIns();
  deferring_ = false;
}

// A shelf packer: the pen moves right, and a room that does not fit starts a new row below the
// tallest room of the last one. Rooms are never given back. An 8-wide room at x 1 moves the pen to
// 11.
std::optional<glm::ivec2> UiAtlas::Allocate(int w, int h) {
  if (w <= 0 || h <= 0 || w + 2 > kSize) return std::nullopt;
  if (penX_ + w + 1 > kSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 2;
    rowHeight_ = 0;
  }
  if (penY_ + h + 1 > kSize) return std::nullopt;
  glm::ivec2 at{penX_, penY_};
  penX_ += w + 2;  // a blank pixel between rooms keeps filtering from bleeding
  rowHeight_ = std::max(rowHeight_, h);
  return at;
}

// Stamps the rows with the texture's current version, hence the need to call MarkChanged() before
// this. Dropping the oldest half of a long record only costs a full upload to a reader that has
// fallen that far behind.
void UiAtlas::MarkRows(int y0, int y1) {
  changes_.push_back({texture_->version(), std::max(0, y0), std::min(kSize, y1)});
  if (changes_.size() > 512) changes_.erase(changes_.begin(), changes_.begin() + 256);
}

std::optional<std::pair<int, int>> UiAtlas::RowsChangedSince(std::uint64_t since) const {
  // Every change after `since` must still be on record, the first one included.
  auto first = std::find_if(changes_.begin(), changes_.end(),
                            [&](const Change& c) { return c.version > since; });
  // With versions 5, 6 and 7 on record, 5 yields the rows of 6 and 7. Asking since 4 yields
  // nothing, as what came before 5 is unknown, and so does 7, as nothing newer is recorded.
  if (first == changes_.end() || first == changes_.begin() || std::prev(first)->version != since)
    return std::nullopt;
  if (texture_->version() != changes_.back().version) return std::nullopt;  // painted unmarked
  int y0 = kSize, y1 = 0;
  for (auto it = first; it != changes_.end(); ++it) {
    y0 = std::min(y0, it->y0);
    y1 = std::max(y1, it->y1);
  }
  return std::make_pair(y0, y1);
}

const UiSprite* UiAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

const UiSprite* UiAtlas::AddSprite(const std::string& name, int w, int h, glm::vec4 border,
                                   const std::function<void(Texture&, glm::ivec2)>& paint) {
  auto at = Allocate(w, h);
  if (!at) return nullptr;
  // A queued painter runs after this call has returned, so it keeps its own copies of paint and
  // the origin.
  if (deferring_)
    deferred_.push_back([paint, o = *at](Texture& t) { paint(t, o); });
  else
    paint(*texture_, *at);
  texture_->MarkChanged();
  MarkRows(at->y, at->y + h);
  // The map owns the sprite through a pointer, so its address holds while other sprites are added.
  auto s = std::make_unique<UiSprite>();
  s->name = name;
  s->origin = *at;
  s->size = {w, h};
  s->border = border;
  float k = 1.0f / kSize;
  s->uv0 = glm::vec2(*at) * k;
  s->uv1 = glm::vec2(*at + glm::ivec2(w, h)) * k;
  UiSprite* raw = s.get();
  sprites_[name] = std::move(s);
  return raw;
}

const UiSprite* UiAtlas::AddPicture(const std::string& name, const Texture& picture,
                                    glm::vec4 border) {
  const int w = picture.width(), h = picture.height();
  // The painter refers to the caller's picture, so it has to run before this returns, as it does
  // when deferring_ is false.
  return AddSprite(name, w, h, border, [&](Texture& t, glm::ivec2 o) {
    const auto& px = picture.pixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        t.SetPixel(o.x + x, o.y + y, px[static_cast<std::size_t>(y) * w + x]);
  });
}

void UiAtlas::PaintBuiltIns() {
  // Plain rectangles sample the middle of a solid block, away from its edges.
  white_ = AddSprite("white", 8, 8, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    t.FillRect(o.x, o.y, 8, 8, {255, 255, 255, 255});
  });
  if (white_) {
    // Narrows the uvs to one texel around the block's centre, so that filtering reads only white
    // texels.
    auto* w = const_cast<UiSprite*>(white_);
    float k = 1.0f / kSize;
    w->uv0 = (glm::vec2(w->origin) + glm::vec2(3.5f)) * k;
    w->uv1 = (glm::vec2(w->origin) + glm::vec2(4.5f)) * k;
  }
  // Rounded panels and buttons: nine-slice with the corner in the border.
  for (int radius : {8, 16, 24}) {
    // Radius 8 gives a size of 24 with borders of 10, leaving 4 pixels in the middle to stretch.
    // The box is drawn one pixel inside its room to leave space for the soft edge.
    int size = radius * 2 + 8;
    float half = size / 2.0f, r = float(radius);
    glm::vec4 border(radius + 2.0f);
    AddSprite("rounded" + std::to_string(radius), size, size, border,
              [=](Texture& t, glm::ivec2 o) {
                PaintAlpha(t, o, size, size, [=](float x, float y) {
                  return Cover(RoundedBoxDistance({x - half, y - half}, {half - 1, half - 1}, r));
                });
              });
    AddSprite("outline" + std::to_string(radius), size, size, border,
              [=](Texture& t, glm::ivec2 o) {
                PaintAlpha(t, o, size, size, [=](float x, float y) {
                  float d = RoundedBoxDistance({x - half, y - half}, {half - 1, half - 1}, r);
                  return Cover(d) * Cover(-(d + 3.0f));  // a 3-pixel ring
                });
              });
  }
  // A soft glow around a rounded box, for the focus.
  AddSprite("glow", 64, 64, glm::vec4(30.0f), [](Texture& t, glm::ivec2 o) {
    PaintAlpha(t, o, 64, 64, [](float x, float y) {
      float d = RoundedBoxDistance({x - 32, y - 32}, {14, 14}, 6);
      // Full strength inside the box, then a bell-shaped falloff to about 0.03 at the middle of
      // the room's sides.
      return d <= 0 ? 1.0f : std::exp(-d * d / 90.0f);
    });
  });
  AddSprite("circle", 64, 64, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    PaintAlpha(t, o, 64, 64, [](float x, float y) {
      return Cover(glm::length(glm::vec2(x - 32, y - 32)) - 30.0f);
    });
  });
  AddSprite("ring", 64, 64, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    PaintAlpha(t, o, 64, 64, [](float x, float y) {
      float d = glm::length(glm::vec2(x - 32, y - 32));
      // The product keeps what lies inside radius 30 and outside radius 26, a band 4 pixels wide.
      return Cover(d - 30.0f) * Cover(26.0f - d);
    });
  });
  // A vertical fade, opaque at the top.
  AddSprite("fade", 8, 128, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    PaintAlpha(t, o, 8, 128, [](float, float y) { return 1.0f - y / 128.0f; });
  });
  // A tick for toggles.
  AddSprite("check", 64, 64, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    // Distance to the segment from a to b. Clamping h to its ends gives round caps; a and b must
    // differ, or the division is by zero.
    auto seg = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
      glm::vec2 ab = b - a;
      float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      return glm::length(p - a - ab * h);
    };
    PaintAlpha(t, o, 64, 64, [&](float x, float y) {
      glm::vec2 p{x, y};
      // The smaller distance joins both strokes into one shape, and taking off 5 makes them 10
      // pixels thick.
      float d = std::min(seg(p, {12, 34}, {26, 48}), seg(p, {26, 48}, {52, 16}));
      return Cover(d - 5.0f);
    });
  });
  // Chevrons for pagers and option pickers.
  for (int dir : {-1, 1}) {
    AddSprite(dir < 0 ? "arrowLeft" : "arrowRight", 48, 64, glm::vec4(0),
              [dir](Texture& t, glm::ivec2 o) {
                PaintAlpha(t, o, 48, 64, [dir](float x, float y) {
                  // The shape is defined pointing right; mirroring x, so that 0.5 reads 47.5,
                  // turns it left.
                  float px = dir > 0 ? x : 48 - x;
                  glm::vec2 p{px, y};
                  auto seg = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
                    glm::vec2 ab = b - a;
                    float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                    return glm::length(p - a - ab * h);
                  };
                  float d = std::min(seg(p, {14, 10}, {34, 32}), seg(p, {34, 32}, {14, 54}));
                  return Cover(d - 5.0f);
                });
              });
  }
  // A pointing hand for hints: the index finger up over a closed fist.
  AddSprite("finger", 64, 80, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    auto seg = [](glm::vec2 p, glm::vec2 a, glm::vec2 b) {
      glm::vec2 ab = b - a;
      float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      return glm::length(p - a - ab * h);
    };
    PaintAlpha(t, o, 64, 80, [&](float x, float y) {
      glm::vec2 p{x, y};
      float d = seg(p, {27, 10}, {27, 44}) - 7.5f;                              // the index finger
      // Each min adds a part to the union, so the parts merge without seams.
      d = std::min(d, RoundedBoxDistance(p - glm::vec2(34, 58), {17, 15}, 9));  // the fist
      d = std::min(d, seg(p, {14, 50}, {22, 62}) - 6.0f);                       // the thumb
      return Cover(d);
    });
  });
  // Mowed-turf stripes for backgrounds: light and dark bands.
  AddSprite("stripes", 64, 64, glm::vec4(0), [](Texture& t, glm::ivec2 o) {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        std::uint8_t v = ((x / 32) % 2) ? 255 : 200;
        t.SetPixel(o.x + x, o.y + y, {v, v, v, 255});
      }
  });
  // Still within the constructor's deferring stretch, so sprites added here through AddSprite are
  // queued too.
  UiMediaIcons::Paint(*this);
}
