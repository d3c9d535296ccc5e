// Sections: context and targets | uploads | drawing a camera | read-back.
#include "platform/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <type_traits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/app/Screen.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawables.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/gl/FontFiles.h"
#include "platform/render/gl/GlEdgeSmoothing.h"
#include "platform/render/gl/GlPresent.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlUiCache.h"
#include "platform/render/gl/GlUiProgram.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/sdl/UiTtfFont.h"

struct GlRenderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  long long lastUsed = 0;
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<Texture> source;
  std::uint64_t version = 0;
  GLuint id = 0;
  bool opaque = false;  // every pixel's alpha is 255
  bool mipmaps = false, linear = true, trilinear = false;
  long long lastUsed = 0;
};

struct GlRenderer::Target {
  int w = 0, h = 0, samples = 0;
  GLuint fbo = 0, color = 0, depth = 0;     // what is drawn into (multisampled when asked)
  GLuint resolveFbo = 0, resolveColor = 0;  // single-sampled picture for reading
};

// One drawn copy of a mesh: what the vertex shader reads per instance.
struct GlRenderer::Instance {
  glm::mat4 model;
  glm::vec3 normal0, normal1, normal2;
  glm::vec4 color;
  glm::vec4 uv;     // offset xy, scale zw
  glm::vec2 light;  // emission, unlit
};

namespace {
using GlShaders::Kind;

void SetupVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
}

// The six planes of a view volume, worked out once per camera.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::vec4 rows[4] = {glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]),
                         glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
                         glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]),
                         glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
    glm::vec4 p[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                      rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    std::copy(p, p + 6, planes);
  }
  bool Visible(const Bounds& b) const {
    if (!b.valid()) return false;
    for (const glm::vec4& p : planes) {
      glm::vec3 n(p);
      glm::vec3 positive{n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                         n.z >= 0 ? b.max.z : b.min.z};
      if (glm::dot(n, positive) + p.w < 0) return false;
    }
    return true;
  }
};

// Flattens everything onto the plane y = height along the light's direction.
glm::mat4 PlanarShadow(const glm::vec3& light, float height) {
  glm::mat4 m(1.0f);
  float ly = std::min(light.y, -0.05f);  // a light grazing the turf would throw endless shadows
  m[1] = glm::vec4(-light.x / ly, 0.0f, -light.z / ly, 0.0f);
  m[3] = glm::vec4(light.x * height / ly, height, light.z * height / ly, 1.0f);
  return m;
}

// A picture cut into tiles (sprites in one plane, turned alike, whose pictures
// continue from tile to tile) is drawn whole: one quad rasterises far faster
// than hundreds with seams. The quad's centre, half axes and uv rect, or
// nothing when the tiles do not make one picture.
struct WholeQuad {
  glm::vec3 centre, ax, ay;
  glm::vec4 uv;
};
std::optional<WholeQuad> JoinTiles(const std::vector<SpriteRenderer*>& tiles,
                                   const std::vector<glm::mat4>& worlds) {
  if (tiles.size() < 2) return std::nullopt;
  const glm::mat4& m0 = worlds[0];
  const glm::vec3 axisX(m0[0]), axisY(m0[1]);
  const float lx = glm::length(axisX), ly = glm::length(axisY);
  if (lx < 1e-6f || ly < 1e-6f) return std::nullopt;
  const glm::vec3 ux = axisX / lx, uy = axisY / ly, n = glm::normalize(glm::cross(ux, uy));
  const glm::vec3 origin(m0[3]);
  struct Tile {
    float x0, x1, y0, y1;  // in the plane, along ux and uy
    glm::vec4 uv;
  };
  std::vector<Tile> t;
  t.reserve(tiles.size());
  float area = 0.0f;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const SpriteRenderer* s = tiles[i];
    const glm::mat4& m = worlds[i];
    if (s->billboard || s->color != tiles[0]->color) return std::nullopt;
    if (glm::distance(glm::vec3(m[0]), axisX) > 1e-3f * lx ||
        glm::distance(glm::vec3(m[1]), axisY) > 1e-3f * ly)
      return std::nullopt;
    glm::vec3 d = glm::vec3(m[3]) - origin;
    if (std::fabs(glm::dot(d, n)) > 1e-3f) return std::nullopt;  // not in one plane
    float cx = glm::dot(d, ux), cy = glm::dot(d, uy);
    float hx = s->size.x * lx * 0.5f, hy = s->size.y * ly * 0.5f;
    t.push_back({cx - hx, cx + hx, cy - hy, cy + hy, s->uvRect});
    area += 4.0f * hx * hy;
    lo = glm::min(lo, glm::vec2(cx - hx, cy - hy));
    hi = glm::max(hi, glm::vec2(cx + hx, cy + hy));
  }
  // Covering the whole, overlapping a little at most (tiles are often made a
  // shade larger so that no seam shows).
  const float whole = (hi.x - lo.x) * (hi.y - lo.y);
  if (area < whole * 0.999f || area > whole * 1.03f) return std::nullopt;
  // The picture's uv runs with x and against y (uv's y counts from the top).
  auto leftmost =
      std::min_element(t.begin(), t.end(), [](auto& a, auto& b) { return a.x0 < b.x0; });
  auto rightmost =
      std::max_element(t.begin(), t.end(), [](auto& a, auto& b) { return a.x1 < b.x1; });
  auto top = std::max_element(t.begin(), t.end(), [](auto& a, auto& b) { return a.y1 < b.y1; });
  auto bottom = std::min_element(t.begin(), t.end(), [](auto& a, auto& b) { return a.y0 < b.y0; });
  const float u0 = leftmost->uv.x, u1 = rightmost->uv.x + rightmost->uv.z;
  const float v0 = top->uv.y, v1 = bottom->uv.y + bottom->uv.w;
  for (const Tile& k : t) {
    // Each tile's picture must sit where the whole picture puts it.
    float cu = u0 + (u1 - u0) * ((k.x0 + k.x1) * 0.5f - lo.x) / (hi.x - lo.x);
    float cv = v0 + (v1 - v0) * (hi.y - (k.y0 + k.y1) * 0.5f) / (hi.y - lo.y);
    if (std::fabs(cu - (k.uv.x + k.uv.z * 0.5f)) > 0.05f * std::fabs(k.uv.z) + 1e-5f ||
        std::fabs(cv - (k.uv.y + k.uv.w * 0.5f)) > 0.05f * std::fabs(k.uv.w) + 1e-5f)
      return std::nullopt;
  }
  glm::vec2 mid = (lo + hi) * 0.5f;
  return WholeQuad{origin + ux * mid.x + uy * mid.y, ux * (hi.x - lo.x) * 0.5f,
                   uy * (hi.y - lo.y) * 0.5f, glm::vec4(u0, v0, u1 - u0, v1 - v0)};
}

// The screen rectangle, inset a little, that a flat quad (centre, half axes)
// covers wholly in a view of w x h pixels (GL's window coordinates): x0, y0,
// x1, y1. Nothing when it covers too little to be worth the trouble.
std::optional<glm::ivec4> CoveredRect(const glm::vec3& c, const glm::vec3& ax, const glm::vec3& ay,
                                      const glm::mat4& vp, int w, int h) {
  // The quad in clip space, cut at the near plane (what lies before it is not drawn).
  std::vector<glm::vec4> poly;
  for (glm::vec3 p : {c - ax - ay, c - ax + ay, c + ax + ay, c + ax - ay})
    poly.push_back(vp * glm::vec4(p, 1.0f));
  std::vector<glm::vec4> cut;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const glm::vec4 &a = poly[i], &b = poly[(i + 1) % poly.size()];
    const float da = a.z + a.w, db = b.z + b.w;
    if (da >= 0.0f) cut.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) cut.push_back(a + (b - a) * (da / (da - db)));
  }
  if (cut.size() < 3) return std::nullopt;
  std::vector<glm::vec2> px;
  for (const glm::vec4& q : cut) {
    if (q.w <= 1e-6f) return std::nullopt;
    px.push_back((glm::vec2(q) / q.w * 0.5f + 0.5f) * glm::vec2(w, h));
  }
  // The polygon's span at height y (convex: one span).
  auto span = [&](float y) {
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t i = 0; i < px.size(); ++i) {
      glm::vec2 a = px[i], b = px[(i + 1) % px.size()];
      if ((a.y - y) * (b.y - y) > 0.0f || a.y == b.y) continue;
      float x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    return glm::vec2(std::max(lo, 0.0f), std::min(hi, float(w)));
  };
  float ylo = 1e30f, yhi = -1e30f;
  for (glm::vec2 p : px) {
    ylo = std::min(ylo, p.y);
    yhi = std::max(yhi, p.y);
  }
  ylo = std::max(ylo, 0.0f);
  yhi = std::min(yhi, float(h));
  // On a convex polygon the narrowest span between two heights is at one of
  // them: try pairs of heights for the largest rectangle.
  constexpr int kSteps = 24;
  glm::vec4 best(0.0f);
  float bestArea = 0.0f;
  for (int i = 0; i < kSteps; ++i)
    for (int j = i + 1; j <= kSteps; ++j) {
      float y0 = ylo + (yhi - ylo) * i / kSteps, y1 = ylo + (yhi - ylo) * j / kSteps;
      glm::vec2 s0 = span(y0), s1 = span(y1);
      float x0 = std::max(s0.x, s1.x), x1 = std::min(s0.y, s1.y);
      float area = (x1 - x0) * (y1 - y0);
      if (x1 > x0 && area > bestArea) {
        bestArea = area;
        best = {x0, y0, x1, y1};
      }
    }
  if (bestArea < 0.1f * float(w) * float(h)) return std::nullopt;
  // Inset: the turf's own edge pixels may go either way.
  glm::ivec4 r(int(std::ceil(best.x)) + 2, int(std::ceil(best.y)) + 2, int(std::floor(best.z)) - 2,
               int(std::floor(best.w)) - 2);
  if (r.z <= r.x || r.w <= r.y) return std::nullopt;
  return r;
}
}  // namespace

// ---- context and targets --------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options, std::string* why) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init(options, why)) return nullptr;
  return r;
}

bool GlRenderer::Init(const Options& o, std::string* why) {
  // Texts are drawn soon after: fontconfig gets ready while the GL driver loads.
  WarmUpFontConfig();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("cannot open the display: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  offscreen_ = !o.visible;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!window_) {
    if (why) *why = std::string("cannot create the window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (why) *why = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
    return false;
  }
  if (epoxy_gl_version() < 33) {
    if (why)
      *why = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version()) + ")";
    return false;
  }
  SDL_GL_SetSwapInterval(o.vsync && o.visible ? 1 : 0);
  samples_ = std::max(0, o.msaaSamples);
  static_assert(std::extent_v<decltype(programs_)> == static_cast<int>(Kind::Count));
  for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
    Program& p = programs_[k];
    p.id = GlShaders::Build(static_cast<Kind>(k), why);
    if (!p.id) return false;
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.lightDir = glGetUniformLocation(p.id, "uLightDir");
    p.lightColor = glGetUniformLocation(p.id, "uLightColor");
    p.ambient = glGetUniformLocation(p.id, "uAmbient");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTex"), 0);
  }
  glUseProgram(0);
  ui_ = std::make_unique<GlUiProgram>();
  if (!ui_->Init(why)) return false;
  uiCache_ = std::make_unique<GlUiCache>();
  if (!offscreen_) {
    present_ = std::make_unique<GlPresent>();
    std::string refused;
    if (!present_->Init(&refused)) {
      Log::Error("GlRenderer: the picture goes to the window by a blit: " + refused);
      present_.reset();
    }
  }
  glGenVertexArrays(1, &dynVao_);
  shadowProxy_ = std::make_shared<Mesh>(MeshFactory::Sphere(0.5f, 6, 4));
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex_);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  main_ = std::make_unique<Target>();
  preview_ = std::make_unique<Target>();
  if (offscreen_) {
    width_ = o.width;
    height_ = o.height;
    Screen::Set(width_, height_, 96.0f, false);
  } else {
    UpdateSize();
  }
  const std::string device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  for (const char* cpu : {"llvmpipe", "softpipe", "Software"})
    if (device.find(cpu) != std::string::npos) software_ = true;
  Log::Infof("GlRenderer: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             device);
  return true;
}

GlRenderer::~GlRenderer() {
  if (context_) {
    smoothing_.reset();
    present_.reset();
    ui_.reset();
    uiCache_.reset();
    for (auto& [k, m] : meshes_) {
      glDeleteVertexArrays(1, &m->vao);
      glDeleteBuffers(1, &m->vbo);
      glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t->id);
    if (main_) DestroyTarget(*main_);
    if (preview_) DestroyTarget(*preview_);
    for (Program& p : programs_)
      if (p.id) glDeleteProgram(p.id);
    if (!streamBuffers_.empty())
      glDeleteBuffers(static_cast<GLsizei>(streamBuffers_.size()), streamBuffers_.data());
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteTextures(1, &whiteTex_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
}

void GlRenderer::UpdateSize() {
  if (offscreen_ || !window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  Screen::Set(width_, height_, Screen::dpi(), full);
}

void GlRenderer::SetMultisampling(int samples) {
  samples_ = std::max(0, samples);
}

void GlRenderer::DestroyTarget(Target& t) {
  if (t.fbo && t.fbo != t.resolveFbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.resolveFbo) glDeleteFramebuffers(1, &t.resolveFbo);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.resolveColor) glDeleteTextures(1, &t.resolveColor);
  t = Target{};
}

void GlRenderer::EnsureTarget(Target& t, int w, int h, int samples) {
  if (samples < 2) samples = 0;
  if (t.fbo && t.w == w && t.h == h && t.samples == samples) return;
  DestroyTarget(t);
  t.w = w;
  t.h = h;
  t.samples = samples;
  // The readable picture; without multisampling it is drawn into directly.
  glGenFramebuffers(1, &t.resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
  glGenTextures(1, &t.resolveColor);
  glBindTexture(GL_TEXTURE_2D, t.resolveColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveColor, 0);
  if (samples == 0) {
    t.fbo = t.resolveFbo;
  } else {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  // Depth, and stencil so that overlapping shadows darken only once.
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlRenderer: the frame target is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---- uploads ----------------------------------------------------------------

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && slot->source.lock() != mesh) {
    glDeleteVertexArrays(1, &slot->vao);
    glDeleteBuffers(1, &slot->vbo);
    glDeleteBuffers(1, &slot->ibo);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->source = mesh;
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    SetupVertexLayout();
    for (int a = GlShaders::kInstanceModel; a <= GlShaders::kInstanceLight; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
  }
  if (slot->version != mesh->version()) {
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh->vertices.size() * sizeof(Vertex), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(std::uint32_t),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    slot->count = static_cast<GLsizei>(mesh->indices.size());
    slot->version = mesh->version();
  }
  slot->lastUsed = frame_;
  return slot.get();
}

GlRenderer::GpuTexture* GlRenderer::TextureSlot(const std::shared_ptr<Texture>& tex) {
  auto& slot = textures_[tex.get()];
  if (slot && slot->source.lock() != tex) {
    glDeleteTextures(1, &slot->id);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    slot->source = tex;
    glGenTextures(1, &slot->id);
  }
  if (slot->version != tex->version()) {
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, tex->pixels().data());
    slot->linear = tex->filter == Texture::Filter::Linear;
    slot->mipmaps = tex->mipmaps;
    if (tex->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, slot->linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    slot->opaque = std::all_of(tex->pixels().begin(), tex->pixels().end(),
                               [](const glm::u8vec4& p) { return p.a == 255; });
    slot->trilinear = !trilinear_;  // forces the filter below
    slot->version = tex->version();
  }
  if (slot->trilinear != trilinear_) {
    // Blending between mipmap levels costs a second lookup per fragment: the
    // quality level decides.
    glBindTexture(GL_TEXTURE_2D, slot->id);
    GLint min = !slot->mipmaps ? (slot->linear ? GL_LINEAR : GL_NEAREST)
                : slot->linear ? (trilinear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                               : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    slot->trilinear = trilinear_;
  }
  slot->lastUsed = frame_;
  return slot.get();
}

unsigned GlRenderer::TextureId(const std::shared_ptr<Texture>& tex) {
  return tex ? TextureSlot(tex)->id : whiteTex_;
}

const glm::mat4& GlRenderer::WorldMatrix(const Transform& t) {
  auto it = worldMatrices_.find(&t);
  if (it != worldMatrices_.end()) return it->second;
  glm::mat4 m = t.localMatrix();
  if (Transform* p = t.parent()) m = WorldMatrix(*p) * m;
  return worldMatrices_.emplace(&t, m).first->second;
}

void GlRenderer::UseProgram(const Program& p, const glm::mat4& viewProj) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
}

void GlRenderer::SetPlainInstance(const glm::vec4& color) {
  glVertexAttrib4f(GlShaders::kInstanceModel + 0, 1, 0, 0, 0);
  glVertexAttrib4f(GlShaders::kInstanceModel + 1, 0, 1, 0, 0);
  glVertexAttrib4f(GlShaders::kInstanceModel + 2, 0, 0, 1, 0);
  glVertexAttrib4f(GlShaders::kInstanceModel + 3, 0, 0, 0, 1);
  glVertexAttrib3f(GlShaders::kInstanceNormal + 0, 1, 0, 0);
  glVertexAttrib3f(GlShaders::kInstanceNormal + 1, 0, 1, 0);
  glVertexAttrib3f(GlShaders::kInstanceNormal + 2, 0, 0, 1);
  glVertexAttrib4fv(GlShaders::kInstanceColor, glm::value_ptr(color));
  glVertexAttrib4f(GlShaders::kInstanceUv, 0, 0, 1, 1);
  glVertexAttrib2f(GlShaders::kInstanceLight, 0, 1);
}

unsigned GlRenderer::StreamBuffer() {
  // Each buffer is written once a frame: rewriting one that a queued draw
  // still reads would make the rasteriser finish everything queued first.
  if (streamNext_ == streamBuffers_.size()) {
    unsigned id = 0;
    glGenBuffers(1, &id);
    streamBuffers_.push_back(id);
  }
  return streamBuffers_[streamNext_++];
}

void GlRenderer::StreamVertices(const std::vector<Vertex>& verts) {
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, StreamBuffer());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
               verts.data(), GL_STREAM_DRAW);
  SetupVertexLayout();
  SetPlainInstance();
}

void GlRenderer::PointInstances(std::size_t first) {
  // GL 3.3 has no base instance: the instance arrays are pointed at the run instead.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  const GLsizei stride = sizeof(Instance);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(GlShaders::kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
  glVertexAttribPointer(GlShaders::kInstanceNormal + 0, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, normal0)));
  glVertexAttribPointer(GlShaders::kInstanceNormal + 1, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, normal1)));
  glVertexAttribPointer(GlShaders::kInstanceNormal + 2, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, normal2)));
  glVertexAttribPointer(GlShaders::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, color)));
  glVertexAttribPointer(GlShaders::kInstanceUv, 4, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, uv)));
  glVertexAttribPointer(GlShaders::kInstanceLight, 2, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(Instance, light)));
}

// ---- drawing ----------------------------------------------------------------

void GlRenderer::Render(World& world) {
  ++frame_;
  drawCalls_ = 0;
  triangles_ = 0;
  worldMatrices_.clear();
  smoothRegions_.clear();
  streamNext_ = 0;
  trilinear_ = QualitySettings::current().trilinearFiltering;
  const Drawables& drawables = Drawables::Of(world);
  std::vector<Camera*> cams;
  for (Camera* c : drawables.cameras.items())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  EnsureTarget(*main_, width_, height_, multisampling());
  glBindFramebuffer(GL_FRAMEBUFFER, main_->fbo);
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  for (Camera* cam : cams) {
    if (cam->targetTexture) {
      TexturePtr tex = cam->targetTexture->texture;
      EnsureTarget(*preview_, tex->width(), tex->height(), 0);
      glBindFramebuffer(GL_FRAMEBUFFER, preview_->fbo);
      DrawCamera(world, *cam, tex->width(), tex->height());
      glBindFramebuffer(GL_READ_FRAMEBUFFER, preview_->fbo);
      std::vector<glm::u8vec4> px(static_cast<std::size_t>(tex->width()) * tex->height());
      glReadPixels(0, 0, tex->width(), tex->height(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      for (int y = 0; y < tex->height(); ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * tex->width(), tex->width(),
                    tex->pixels().begin() +
                        static_cast<std::ptrdiff_t>(tex->height() - 1 - y) * tex->width());
      tex->MarkChanged();
      glBindFramebuffer(GL_FRAMEBUFFER, main_->fbo);
      glViewport(0, 0, width_, height_);
    } else {
      DrawCamera(world, *cam, width_, height_);
    }
  }
  // The UI goes on top of the finished 3D picture, never smoothed with it.
  FinishScene();
  DrawUI(world);
  // Forget uploads nobody used for a while.
  if (frame_ % 300 == 0) {
    std::erase_if(meshes_, [&](auto& kv) {
      if (frame_ - kv.second->lastUsed < 300 && !kv.second->source.expired()) return false;
      glDeleteVertexArrays(1, &kv.second->vao);
      glDeleteBuffers(1, &kv.second->vbo);
      glDeleteBuffers(1, &kv.second->ibo);
      return true;
    });
    std::erase_if(textures_, [&](auto& kv) {
      if (frame_ - kv.second->lastUsed < 300 && !kv.second->source.expired()) return false;
      glDeleteTextures(1, &kv.second->id);
      return true;
    });
  }
}

void GlRenderer::FinishScene() {
  if (main_->fbo != main_->resolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, main_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, main_->resolveFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return;
  }
  if (!smoothingPass() || smoothingFailed_ || smoothRegions_.empty()) return;
  if (!smoothing_) {
    smoothing_ = std::make_unique<GlEdgeSmoothing>();
    std::string why;
    if (!smoothing_->Init(&why)) {
      Log::Error("GlRenderer: edges stay unsmoothed: " + why);
      smoothing_.reset();
      smoothingFailed_ = true;
      return;
    }
  }
  smoothing_->Run(main_->resolveFbo, width_, height_, smoothRegions_);
}

// A camera's drawing, in the order that lets the software rasteriser shade
// the fewest fragments:
//  1. opaque sprites (the pitch picture) with depth, so that what lies under
//     the turf is rejected before it is shaded;
//  2. opaque meshes in runs of one mesh and texture, one instanced draw a run,
//     and those beneath the turf only where the turf does not hide them;
//  3. cast shadows, blended once per pixel through the stencil;
//  4. transparent meshes far to near, trails, particles, then blended sprites.
void GlRenderer::DrawCamera(World& world, Camera& cam, int w, int h) {
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  if (cam.clearColor) {
    glm::vec4 c = cam.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  const QualitySettings& quality = QualitySettings::current();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  // Seen through the engine's left-handed view, outside faces wind clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  const Drawables& drawables = Drawables::Of(world);
  Light* light = nullptr;
  for (Light* l : drawables.lights.items())
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  glm::vec3 ldir = light ? light->direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
  glm::vec3 lcol = light ? light->color * light->intensity : glm::vec3(0.8f);
  glm::vec3 amb = light ? light->ambient : glm::vec3(0.45f);
  for (const Program& p : programs_) {
    glUseProgram(p.id);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(ldir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lcol));
    glUniform3fv(p.ambient, 1, glm::value_ptr(amb));
  }
  const glm::mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
  const Frustum frustum(vp);
  const glm::vec3 camPos = cam.transform().position();
  const glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up();

  // Streams of quads (sprites, particles, trails) drawn from the dynamic buffer.
  std::vector<Vertex> verts;
  auto quad = [&](glm::vec3 c, glm::vec3 ax, glm::vec3 ay, glm::vec4 col,
                  glm::vec4 uv = {0, 0, 1, 1}) {
    float u0 = uv.x, u1 = uv.x + uv.z, v0 = uv.y, v1 = uv.y + uv.w;
    Vertex a{c - ax - ay, {0, 1, 0}, {u0, v1}, col}, b{c - ax + ay, {0, 1, 0}, {u0, v0}, col},
        d{c + ax + ay, {0, 1, 0}, {u1, v0}, col}, e{c + ax - ay, {0, 1, 0}, {u1, v1}, col};
    verts.insert(verts.end(), {a, b, d, a, d, e});
  };
  // A sprite's centre and half axes.
  auto spriteQuad = [&](SpriteRenderer* s, glm::vec3* c, glm::vec3* ax, glm::vec3* ay) {
    const Transform& tr = s->transform();
    const glm::mat4& m = WorldMatrix(tr);
    *c = glm::vec3(m[3]);
    *ax = (s->billboard ? camRight * tr.lossyScale().x : glm::vec3(m[0])) * s->size.x * 0.5f;
    *ay = (s->billboard ? camUp * tr.lossyScale().y : glm::vec3(m[1])) * s->size.y * 0.5f;
  };
  auto addSprite = [&](SpriteRenderer* s) {
    glm::vec3 c, ax, ay;
    spriteQuad(s, &c, &ax, &ay);
    quad(c, ax, ay, s->color, s->uvRect);
  };
  // The opaque sprites' quads, one batch per texture, come first: a flat one
  // that the camera looks down on (the turf) hides whatever lies beneath it.
  std::vector<SpriteRenderer*> sprites;
  sprites.reserve(drawables.sprites.items().size());
  for (SpriteRenderer* s : drawables.sprites.items())
    if (s->isActiveAndEnabled()) sprites.push_back(s);
  std::stable_sort(sprites.begin(), sprites.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<SpriteRenderer*> solid, blended;
  blended.reserve(sprites.size());
  for (SpriteRenderer* s : sprites) {
    bool isOpaque =
        s->depthTest && s->color.a >= 0.999f && s->texture && TextureSlot(s->texture)->opaque;
    (isOpaque ? solid : blended).push_back(s);
  }
  std::stable_sort(solid.begin(), solid.end(),
                   [](SpriteRenderer* a, SpriteRenderer* b) { return a->texture < b->texture; });
  std::vector<std::pair<TexturePtr, std::vector<Vertex>>> solidBatches;
  std::optional<glm::ivec4> groundRect;  // screen pixels where the ground hides what is beneath
  float groundY = 0.0f, groundArea = 0.0f;
  auto offerGround = [&](glm::vec3 c, glm::vec3 ax, glm::vec3 ay) {
    glm::vec3 n = glm::cross(ax, ay);
    if (glm::length(n) < 1e-6f || std::fabs(glm::normalize(n).y) < 0.999f || camPos.y <= c.y)
      return;
    if (auto r = CoveredRect(c, ax, ay, vp, w, h)) {
      float area = float(r->z - r->x) * float(r->w - r->y);
      if (area > groundArea) {
        groundRect = r;
        groundY = c.y;
        groundArea = area;
      }
    }
  };
  std::vector<SpriteRenderer*> group;
  std::vector<glm::mat4> groupWorlds;
  for (std::size_t i = 0; i < solid.size(); ++i) {
    group.push_back(solid[i]);
    groupWorlds.push_back(WorldMatrix(solid[i]->transform()));
    if (i + 1 < solid.size() && solid[i + 1]->texture == solid[i]->texture) continue;
    if (auto whole = JoinTiles(group, groupWorlds)) {
      quad(whole->centre, whole->ax, whole->ay, group[0]->color, whole->uv);
      offerGround(whole->centre, whole->ax, whole->ay);
    } else {
      for (SpriteRenderer* s : group) {
        glm::vec3 c, ax, ay;
        spriteQuad(s, &c, &ax, &ay);
        quad(c, ax, ay, s->color, s->uvRect);
        if (group.size() == 1) offerGround(c, ax, ay);
      }
    }
    solidBatches.emplace_back(solid[i]->texture, std::move(verts));
    verts.clear();
    group.clear();
    groupWorlds.clear();
  }

  // Gather the meshes: one instance each, keyed for grouping.
  struct Item {
    GpuMesh* mesh;
    const Texture* texKey;
    const TexturePtr* texture;
    bool depthWrite;
    bool cull;  // a closed surface whose far side can be skipped
    int sortingOrder;
    float dist;
    Instance instance;
  };
  std::vector<Item> opaque, beneath, transparent, shadows;
  static const Material kDefault;
  static const TexturePtr kNoTexture;
  const bool castShadows = quality.shadows != QualitySettings::Shadows::Blob && light;
  const glm::mat4 shadowMatrix = PlanarShadow(ldir, 0.02f);
  // Below the highest detail a rounded part throws the shadow of a coarse
  // ball stretched over its box: a tenth of the triangles, much the same shape.
  const bool fullShadows = quality.shadows == QualitySettings::Shadows::FiguresAndFrames;
  GpuMesh* proxy = castShadows && !fullShadows ? Upload(shadowProxy_) : nullptr;
  // Edges are smoothed around objects (figures, their shadows, ball, frames),
  // not over the scenery that spans the view, whose pictures are filtered
  // already: a pass over the whole frame would cost as much as the frame.
  const bool smoothEdges = smoothingPass() && !cam.targetTexture;
  constexpr float kObjectSize = 8.0f;  // the crossbar is 7.7 long
  auto addSmoothRegion = [&](const Bounds& b) {
    glm::vec3 extent = b.max - b.min;
    if (std::max({extent.x, extent.y, extent.z}) > kObjectSize) return;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 8; ++k) {
      glm::vec4 c = vp * glm::vec4(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                                   k & 4 ? b.max.z : b.min.z, 1.0f);
      if (c.w <= 1e-4f) return;  // reaches behind the camera: near and large
      glm::vec2 p = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(w, h);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    lo = glm::max(lo - 2.0f, glm::vec2(0.0f));
    hi = glm::min(hi + 2.0f, glm::vec2(w, h));
    GlEdgeSmoothing::AddRegion(smoothRegions_, glm::ivec4(glm::floor(lo), glm::ceil(hi)));
  };
  // Parts smaller than this on screen are drawn from their simpler version,
  // and below half of it from that one's simpler version: a limb a few pixels
  // wide shows no difference, and the figures' vertices are most of this
  // thread's work.
  constexpr float kCoarseBelowPixels = 32.0f;
  const float pixelsPerUnit = h / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
  for (MeshRenderer* r : drawables.meshes.items()) {
    if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty() ||
        !(cam.cullingMask & (1 << r->layer)))
      continue;
    const Material& m = r->material ? *r->material : kDefault;
    if (m.transparent && m.color.a <= 0.003f) continue;  // nothing would show
    const glm::mat4& model = WorldMatrix(r->transform());
    Bounds b = r->mesh->bounds().Transformed(model);
    bool visible = frustum.Visible(b);
    bool shadow = castShadows && r->castShadows && !m.transparent && b.max.y > 0.02f &&
                  (!r->sceneryShadow || fullShadows);
    if (!visible && !shadow) continue;
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    const MeshPtr* drawn = &r->mesh;
    if (r->mesh->coarse()) {
      float away = std::max(glm::distance(camPos, b.center()), cam.nearClipPlane);
      float pixels = glm::length(b.max - b.min) * pixelsPerUnit / away;
      for (float below = kCoarseBelowPixels; pixels < below; below *= 0.5f) {
        const MeshPtr& coarse = (*drawn)->coarse();
        if (!coarse || coarse->indices.empty()) break;
        drawn = &coarse;
      }
    }
    bool cull = (*drawn)->closed && glm::determinant(glm::mat3(model)) > 0.0f;
    Item it{
        Upload(*drawn),
        m.texture.get(),
        m.texture ? &m.texture : &kNoTexture,
        m.depthWrite,
        cull,
        r->sortingOrder,
        0.0f,
        Instance{model, nm[0], nm[1], nm[2], m.color, glm::vec4(m.textureOffset, m.textureScale),
                 glm::vec2(m.emission, m.unlit ? 1.0f : 0.0f)}};
    if (shadow) {
      Item s = it;
      // Flattened and faint, a shadow shows no facets: it is thrown by the
      // next simpler version of what is drawn.
      if (const MeshPtr& coarse = (*drawn)->coarse(); coarse && !coarse->indices.empty())
        s.mesh = Upload(coarse);
      s.instance.model = shadowMatrix * model;
      const Bounds& mb = r->mesh->bounds();
      if (proxy && s.mesh->count > proxy->count) {
        s.mesh = proxy;
        s.cull = glm::determinant(glm::mat3(model)) > 0.0f;
        s.instance.model = s.instance.model * glm::translate(glm::mat4(1.0f), mb.center()) *
                           glm::scale(glm::mat4(1.0f), glm::max(mb.max - mb.min, glm::vec3(1e-3f)));
      }
      s.instance.color = glm::vec4(0, 0, 0, quality.shadowStrength);
      s.instance.light = {0.0f, 1.0f};
      // The coarse ball's own box: the model matrix now maps that, not the part's.
      Bounds sb = (s.mesh == proxy ? shadowProxy_->bounds() : mb).Transformed(s.instance.model);
      if (frustum.Visible(sb)) {
        shadows.push_back(s);
        if (smoothEdges) addSmoothRegion(sb);
      }
    }
    if (!visible) continue;
    // Nets and glass are pictures with soft edges of their own.
    if (smoothEdges && !m.transparent) addSmoothRegion(b);
    if (m.transparent) {
      it.dist = glm::distance(camPos, b.center());
      transparent.push_back(it);
    } else if (groundRect && b.max.y < groundY - 1e-3f) {
      beneath.push_back(it);
    } else {
      opaque.push_back(it);
    }
  }
  // Plain before textured (another program), then by texture and mesh.
  auto byState = [](const Item& a, const Item& b) {
    if ((a.texKey != nullptr) != (b.texKey != nullptr)) return a.texKey == nullptr;
    if (a.texKey != b.texKey) return a.texKey < b.texKey;
    if (a.depthWrite != b.depthWrite) return a.depthWrite;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.cull < b.cull;
  };
  std::sort(opaque.begin(), opaque.end(), byState);
  std::sort(beneath.begin(), beneath.end(), byState);
  std::sort(shadows.begin(), shadows.end(), [](const Item& a, const Item& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.cull < b.cull;
  });
  std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.dist > b.dist;
  });
  // All instances of the camera go up in one buffer.
  std::vector<Instance> instances;
  instances.reserve(opaque.size() + beneath.size() + shadows.size() + transparent.size());
  for (auto* list : {&opaque, &beneath, &shadows, &transparent})
    for (const Item& it : *list) instances.push_back(it.instance);
  if (!instances.empty()) {
    // Fresh storage each time: rewriting storage that a queued draw still
    // reads would make the rasteriser finish that draw first.
    instanceVbo_ = StreamBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
  }
  // Draws `list` (its first instance at `base`) in runs of equal state.
  auto drawRuns = [&](const std::vector<Item>& list, std::size_t base, bool merge, Kind plain,
                      Kind textured) {
    const Program* current = nullptr;
    bool culling = false;
    glDisable(GL_CULL_FACE);
    for (std::size_t i = 0; i < list.size();) {
      std::size_t j = i + 1;
      if (merge)
        while (j < list.size() && list[j].mesh == list[i].mesh &&
               list[j].texKey == list[i].texKey && list[j].depthWrite == list[i].depthWrite &&
               list[j].cull == list[i].cull)
          ++j;
      const Item& it = list[i];
      const Program& p = programs_[static_cast<int>(it.texKey ? textured : plain)];
      if (&p != current) {
        UseProgram(p, vp);
        current = &p;
      }
      glBindTexture(GL_TEXTURE_2D, TextureId(*it.texture));
      glDepthMask(it.depthWrite ? GL_TRUE : GL_FALSE);
      if (it.cull != culling) {
        (it.cull ? glEnable : glDisable)(GL_CULL_FACE);
        culling = it.cull;
      }
      glBindVertexArray(it.mesh->vao);
      PointInstances(base + i);
      auto count = static_cast<GLsizei>(j - i);
      glDrawElementsInstanced(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr, count);
      ++drawCalls_;
      triangles_ += static_cast<long long>(it.mesh->count / 3) * count;
      i = j;
    }
    glDisable(GL_CULL_FACE);
  };

  auto flush = [&](const TexturePtr& tex, bool depthTest, Kind kind) {
    if (verts.empty()) return;
    UseProgram(programs_[static_cast<int>(kind)], vp);
    glBindTexture(GL_TEXTURE_2D, TextureId(tex));
    if (depthTest)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    StreamVertices(verts);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
    triangles_ += static_cast<long long>(verts.size() / 3);
    verts.clear();
    glEnable(GL_DEPTH_TEST);
  };
  // 1. Opaque sprites, one draw per texture.
  for (auto& [tex, batch] : solidBatches) {
    verts = std::move(batch);
    flush(tex, true, Kind::OpaqueTextured);
  }

  // No flush after the turf: a frame in two batches has the rasteriser load
  // and store every tile twice, which costs more than it overlaps.

  // 2. Opaque meshes.
  drawRuns(opaque, 0, true, Kind::OpaquePlain, Kind::OpaqueTextured);
  // What lies beneath the ground (the apron under the turf) only around the
  // rectangle that the ground hides: rasterised there, its fragments would
  // all fail the depth test, at the cost of a plain draw over most of the frame.
  if (!beneath.empty()) {
    const glm::ivec4 r = *groundRect;
    const glm::ivec4 bands[] = {
        {0, 0, w, r.y}, {0, r.w, w, h}, {0, r.y, r.x, r.w}, {r.z, r.y, w, r.w}};
    const long long before = triangles_;
    int drawn = 0;
    glEnable(GL_SCISSOR_TEST);
    for (const glm::ivec4& band : bands) {
      if (band.z <= band.x || band.w <= band.y) continue;
      glScissor(band.x, band.y, band.z - band.x, band.w - band.y);
      drawRuns(beneath, opaque.size(), true, Kind::OpaquePlain, Kind::OpaqueTextured);
      ++drawn;
    }
    glDisable(GL_SCISSOR_TEST);
    if (drawn > 1) triangles_ = before + (triangles_ - before) / drawn;  // the same triangles
  }

  // 3. Shadows: each pixel darkened once, however many parts overlap there.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!shadows.empty()) {
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    drawRuns(shadows, opaque.size() + beneath.size(), true, Kind::Shadow, Kind::Shadow);
    glDisable(GL_STENCIL_TEST);
  }

  // 4. Transparent meshes, each in its place in the far-to-near order.
  drawRuns(transparent, opaque.size() + beneath.size() + shadows.size(), false, Kind::Blended,
           Kind::Blended);
  glDepthMask(GL_FALSE);
  for (TrailRenderer* t : drawables.trails.items()) {
    if (!t->isActiveAndEnabled()) continue;
    const auto& pts = t->points();
    if (pts.size() < 2) continue;
    double newest = pts.back().time;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      auto at = [&](std::size_t k) {
        float age = static_cast<float>((newest - pts[k].time) / std::max(1e-3f, t->time));
        float u = std::clamp(age, 0.0f, 1.0f);
        return std::pair{t->startWidth + (t->endWidth - t->startWidth) * u,
                         t->startColor + (t->endColor - t->startColor) * u};
      };
      glm::vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
      glm::vec3 dir = p1 - p0;
      if (glm::length(dir) < 1e-5f) continue;
      auto [w0, c0] = at(i);
      auto [w1, c1] = at(i + 1);
      if (c0.a <= 0.003f && c1.a <= 0.003f) continue;  // a faded trail adds nothing
      glm::vec3 side = glm::normalize(glm::cross(dir, camPos - p0));
      Vertex a{p0 - side * w0 * 0.5f, {0, 1, 0}, {0, 0}, c0},
          b{p0 + side * w0 * 0.5f, {0, 1, 0}, {0, 1}, c0},
          c{p1 + side * w1 * 0.5f, {0, 1, 0}, {1, 1}, c1},
          d{p1 - side * w1 * 0.5f, {0, 1, 0}, {1, 0}, c1};
      verts.insert(verts.end(), {a, b, c, a, c, d});
    }
  }
  flush(nullptr, true, Kind::Blended);
  for (ParticleSystem* ps : drawables.particles.items())
    if (ps->isActiveAndEnabled())
      for (const auto& p : ps->particles())
        quad(p.position, camRight * p.size * 0.5f, camUp * p.size * 0.5f, p.color);
  flush(nullptr, true, Kind::Blended);
  TexturePtr batchTex;
  bool batchDepth = true;
  for (SpriteRenderer* s : blended) {
    if (s->color.a <= 0.003f) continue;
    // Consecutive sprites of one texture go out in one draw.
    if (!verts.empty() && (s->texture != batchTex || s->depthTest != batchDepth))
      flush(batchTex, batchDepth, Kind::Blended);
    batchTex = s->texture;
    batchDepth = s->depthTest;
    addSprite(s);
  }
  flush(batchTex, batchDepth, Kind::Blended);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::SetVSync(bool on) {
  if (context_) SDL_GL_SetSwapInterval(on && !offscreen_ ? 1 : 0);
}

void GlRenderer::Present() {
  if (offscreen_ || !window_) return;
  if (main_->resolveFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (present_) {
      present_->Draw(main_->resolveColor, width_, height_);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, main_->resolveFbo);
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    }
  }
  SDL_GL_SwapWindow(window_);
}

// ---- the UI ----------------------------------------------------------------

void GlRenderer::DrawUI(World& world) {
  (void)world;
  // Texts need fonts: the SDL_ttf faces unless something else was installed.
  if (!UiFonts::HasProvider()) UiTtfFont::Install();
  auto started = std::chrono::steady_clock::now();
  UiBatcher::Build(uiList_);
  if (uiList_.batches.empty()) {
    uiCache_->Drop();
    glBindFramebuffer(GL_FRAMEBUFFER, main_->resolveFbo);
    uiMs_ = 0.0;
    return;
  }
  // A target of the colour alone: with the depth buffer attached the software
  // rasteriser takes its slow general path for every UI pixel, depth test off or not.
  const unsigned target = ui_->BindTarget(main_->resolveColor);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // New glyphs: only the atlas rows they were painted into go up again.
  const TexturePtr& atlas = UiAtlas::Shared().texture();
  if (auto it = textures_.find(atlas.get()); it != textures_.end() && it->second &&
                                             it->second->source.lock() == atlas &&
                                             it->second->version != atlas->version()) {
    GpuTexture& slot = *it->second;
    if (auto rows = UiAtlas::Shared().RowsChangedSince(slot.version)) {
      glBindTexture(GL_TEXTURE_2D, slot.id);
      const auto& px = atlas->pixels();
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->first, atlas->width(), rows->second - rows->first,
                      GL_RGBA, GL_UNSIGNED_BYTE,
                      px.data() + static_cast<std::size_t>(rows->first) * atlas->width());
      slot.version = atlas->version();
    }
  }
  // One upload of the whole stream, then a draw per batch.
  const unsigned stream = StreamBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, stream);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiList_.vertices.size() * sizeof(Vertex)),
               uiList_.vertices.data(), GL_STREAM_DRAW);
  ui_->Use(width_, height_, stream);
  auto drawRange = [&](std::size_t first, std::size_t end) {
    for (const UiDrawBatch& b : uiList_.batches) {
      const std::size_t from = std::max(first, b.first), to = std::min(end, b.first + b.count);
      if (from >= to) continue;
      unsigned tex = b.texture == atlas.get() ? TextureId(atlas)
                     : b.keep                 ? TextureId(b.keep)
                                              : whiteTex_;
      glBindTexture(GL_TEXTURE_2D, tex);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(from), static_cast<GLsizei>(to - from));
      ++drawCalls_;
      triangles_ += static_cast<long long>((to - from) / 3);
    }
  };
  if (uiCaching_) {
    std::vector<GlUiCache::Stamp> stamps;
    stamps.reserve(uiList_.batches.size());
    for (const UiDrawBatch& b : uiList_.batches)
      // The atlas only ever gains rooms: new glyphs leave every drawn one as it was.
      stamps.push_back(b.texture == atlas.get() ? GlUiCache::Stamp{atlas.get(), 0}
                       : b.keep                 ? GlUiCache::Stamp{b.keep.get(), b.keep->version()}
                                                : GlUiCache::Stamp{});
    const UiSprite& white = UiAtlas::Shared().white();
    uiCache_->Draw(uiList_, stamps, atlas.get(),
                   glm::vec4(white.uv0.x, white.uv0.y, white.uv1.x, white.uv1.y), width_, height_,
                   target, drawRange);
  } else {
    drawRange(0, uiList_.vertices.size());
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, main_->resolveFbo);
  uiMs_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// ---- read-back ----------------------------------------------------------------

std::vector<glm::u8vec4> GlRenderer::ReadPixels(int* w, int* h) {
  std::vector<glm::u8vec4> px(static_cast<std::size_t>(width_) * height_);
  if (w) *w = width_;
  if (h) *h = height_;
  if (!main_->resolveFbo) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, main_->resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows start at the bottom.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y) * width_,
                     px.begin() + static_cast<std::ptrdiff_t>(y + 1) * width_,
                     px.begin() + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_);
  for (auto& p : px) p.a = 255;
  return px;
}

bool GlRenderer::SaveScreenshot(const std::string& path, std::string* why) {
  int w = 0, h = 0;
  auto px = ReadPixels(&w, &h);
  return WritePng(path, w, h, px, why);
}

std::size_t GlRenderer::uiKeptQuads() const {
  return uiCache_ ? uiCache_->keptQuads() : 0;
}

std::size_t GlRenderer::uiHiddenQuads() const {
  return uiCache_ ? uiCache_->hiddenQuads() : 0;
}
