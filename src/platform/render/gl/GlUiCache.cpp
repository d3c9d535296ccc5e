#include "platform/render/gl/GlUiCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Log.h"

namespace {
constexpr std::size_t kQuad = 6;  // vertices: two triangles

// The quad at vertex i fills the whole target with full-alpha plain white times an opaque colour.
bool Covers(const UiDrawList& list, std::size_t i, const void* texture, const void* atlas,
            glm::vec4 white, int w, int h) {
  if (texture != atlas) return false;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (std::size_t k = i; k < i + kQuad; ++k) {
    const Vertex& v = list.vertices[k];
    if (v.color.a < 1.0f || v.color != list.vertices[i].color) return false;
    if (v.uv.x < white.x || v.uv.x > white.z || v.uv.y < white.y || v.uv.y > white.w) return false;
    lo = glm::min(lo, glm::vec2(v.position));
    hi = glm::max(hi, glm::vec2(v.position));
  }
  // The batcher's quads are axis-aligned boxes (bl, tl, tr, bl, tr, br); a turned one is not.
  const Vertex* q = &list.vertices[i];
  if (q[0].position.x != q[1].position.x || q[1].position.y != q[2].position.y ||
      q[2].position.x != q[5].position.x || q[0].position.y != q[5].position.y)
    return false;
  return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= float(w) && hi.y >= float(h);
}
}  // namespace

GlUiCache::~GlUiCache() {
  Drop();
}

void GlUiCache::Drop() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  fbo_ = color_ = 0;
  w_ = h_ = 0;
  hasPicture_ = false;
  kept_ = Frame{};
  inPicture_.clear();
}

void GlUiCache::EnsurePicture(int w, int h) {
  if (fbo_ && w == w_ && h == h_) return;
  Drop();
  w_ = w;
  h_ = h;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlUiCache: the picture's target is incomplete");
}

bool GlUiCache::Differs(const Frame& now, const Frame& ref, std::size_t q) {
  return q >= ref.quads() || !(now.stamps[q] == ref.stamps[q]) ||
         now.stamps[q].version == kMoving ||
         std::memcmp(&now.vertices[q * kQuad], &ref.vertices[q * kQuad], kQuad * sizeof(Vertex)) !=
             0;
}

double GlUiCache::Over(const Frame& now, std::vector<char>& over) const {
  std::vector<std::size_t> drawn;
  double area = 0.0;
  for (std::size_t q = 0; q < now.quads(); ++q) {
    const glm::vec4& b = boxes_[q];
    if (!over[q])
      for (std::size_t d : drawn) {
        const glm::vec4& o = boxes_[d];
        if (b.x < o.z && o.x < b.z && b.y < o.w && o.y < b.w) {
          over[q] = 1;
          break;
        }
      }
    if (over[q]) {
      drawn.push_back(q);
      area += double(b.z - b.x) * double(b.w - b.y);
    }
  }
  return area;
}

GlUiCache::Stamp GlUiCache::Settled(const Stamp& s) {
  if (!s.texture) return s;
  // A texture seen for the first time counts as settled long ago.
  auto [it, fresh] = seen_.try_emplace(s.texture, Seen{s.version, frame_ - 1000});
  if (!fresh && it->second.version != s.version) it->second = {s.version, frame_};
  // Half a second without a change: a picture that stopped moving.
  return frame_ - it->second.changed < 30 ? Stamp{s.texture, kMoving} : s;
}

void GlUiCache::Draw(const UiDrawList& list, const std::vector<Stamp>& stamps, const void* atlas,
                     glm::vec4 white, int w, int h, unsigned target, const DrawRange& draw) {
  used_ = hidden_ = 0;
  ++frame_;
  if (frame_ % 600 == 0)
    std::erase_if(seen_, [&](auto& kv) { return frame_ - kv.second.changed > 600; });
  // The last opaque full-screen quad: nothing drawn before it shows.
  std::size_t base = list.vertices.size();
  for (std::size_t b = list.batches.size(); b-- > 0 && base == list.vertices.size();) {
    const UiDrawBatch& batch = list.batches[b];
    for (std::size_t i = batch.first + batch.count; i >= batch.first + kQuad; i -= kQuad)
      if (Covers(list, i - kQuad, batch.texture, atlas, white, w, h)) {
        base = i - kQuad;
        break;
      }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (base == list.vertices.size()) {
    // The picture beneath shows through: nothing can be kept. A match's HUD
    // never has such a quad, so the picture is freed after a while.
    draw(0, list.vertices.size());
    last_ = Frame{};
    hasPicture_ = false;
    if (++framesWithout_ > 120 && fbo_) Drop();
    return;
  }
  framesWithout_ = 0;
  hidden_ = base / kQuad;
  // This frame from the opaque quad on, with each quad's texture stamp and box.
  Frame now;
  now.vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(base),
                      list.vertices.end());
  now.stamps.reserve(now.vertices.size() / kQuad);
  for (std::size_t b = 0; b < list.batches.size(); ++b) {
    const UiDrawBatch& batch = list.batches[b];
    const Stamp stamp = Settled(stamps[b]);
    for (std::size_t i = batch.first; i + kQuad <= batch.first + batch.count; i += kQuad)
      if (i >= base) now.stamps.push_back(stamp);
  }
  const std::size_t n = now.quads();
  boxes_.assign(n, glm::vec4(1e30f, 1e30f, -1e30f, -1e30f));
  for (std::size_t q = 0; q < n; ++q)
    for (std::size_t k = 0; k < kQuad; ++k) {
      const glm::vec3& p = now.vertices[q * kQuad + k].position;
      boxes_[q] = {std::min(boxes_[q].x, p.x), std::min(boxes_[q].y, p.y),
                   std::max(boxes_[q].z, p.x), std::max(boxes_[q].w, p.y)};
    }
  // Over the kept picture: what is not in it or changed since, and what overlaps those.
  std::vector<char> overKept(n, 1);
  double keptArea = 0.0;
  bool valid = hasPicture_ && w == w_ && h == h_;
  if (valid) {
    for (std::size_t q = 0; q < n; ++q)
      overKept[q] = q >= kept_.quads() || !inPicture_[q] || Differs(now, kept_, q);
    keptArea = Over(now, overKept);
    for (std::size_t q = 0; q < kept_.quads() && valid; ++q)
      if (inPicture_[q] && (q >= n || overKept[q])) valid = false;  // the picture holds it wrongly
  }
  // Over a picture made now: what changed since the last frame, and what overlaps those.
  std::vector<char> overLast(n);
  for (std::size_t q = 0; q < n; ++q) overLast[q] = Differs(now, last_, q);
  const double lastArea = Over(now, overLast);
  const std::vector<char>* over = &overKept;
  // Remade when it is wrong, or when much that it lacks has since stood still.
  if (!valid || keptArea > lastArea + 0.05 * double(w) * double(h)) {
    over = &overLast;
    const bool any = std::find(overLast.begin(), overLast.end(), 0) != overLast.end();
    if (any) {
      EnsurePicture(w, h);  // before the flag: a new picture starts empty
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
      for (std::size_t q = 0; q < n;) {
        std::size_t e = q;
        while (e < n && !overLast[e]) ++e;
        if (e > q) draw(base + q * kQuad, base + e * kQuad);
        q = e + 1;
      }
      kept_ = now;
      inPicture_.assign(n, 0);
      for (std::size_t q = 0; q < n; ++q) inPicture_[q] = !overLast[q];
    }
    hasPicture_ = any;
  }
  last_ = std::move(now);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (!hasPicture_) {
    draw(base, list.vertices.size());
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  for (std::size_t q = 0; q < n;) {
    if (!(*over)[q]) {
      ++used_;
      ++q;
      continue;
    }
    std::size_t e = q;
    while (e < n && (*over)[e]) ++e;
    draw(base + q * kQuad, base + e * kQuad);
    q = e;
  }
}
