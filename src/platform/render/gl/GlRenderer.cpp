// Sections: context and targets | uploads | drawing a camera | read-back.
#include "platform/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/app/Screen.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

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
  long long lastUsed = 0;
};

struct GlRenderer::Target {
  int w = 0, h = 0, samples = 0;
  GLuint fbo = 0, color = 0, depth = 0;       // what is drawn into (multisampled when asked)
  GLuint resolveFbo = 0, resolveColor = 0;   // single-sampled copy for reading
};

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uTexScale + uTexOffset;
  vColor = aColor;
  vWorld = (uModel * vec4(aPos, 1.0)).xyz;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmission;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uTex, vUv);
  if (base.a < 0.003) discard;
  if (uUnlit == 1) { fragColor = base; return; }
  vec3 n = normalize(vNormal);
  float diff = abs(dot(n, -uLightDir));
  if (dot(n, -uLightDir) < 0.0) diff *= 0.35;
  vec3 lit = base.rgb * (uAmbient + uLightColor * diff);
  fragColor = vec4(mix(lit, base.rgb, uEmission), base.a);
}
)";

GLuint Compile(GLenum type, const char* src, std::string* why) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (why) *why = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void SetupVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
}
}  // namespace

// ---- context and targets --------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options, std::string* why) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init(options, why)) return nullptr;
  return r;
}

bool GlRenderer::Init(const Options& o, std::string* why) {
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
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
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
    if (why) *why = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version()) + ")";
    return false;
  }
  SDL_GL_SetSwapInterval(o.vsync && o.visible ? 1 : 0);
  samples_ = std::max(0, o.msaaSamples);
  std::string err;
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, &err), fs = Compile(GL_FRAGMENT_SHADER, kFragment, &err);
  if (!vs || !fs) {
    if (why) *why = err;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (why) *why = "shader program does not link";
    return false;
  }
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  SetupVertexLayout();
  glBindVertexArray(0);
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
  Log::Infof("GlRenderer: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

GlRenderer::~GlRenderer() {
  if (context_) {
    for (auto& [k, m] : meshes_) {
      glDeleteVertexArrays(1, &m->vao);
      glDeleteBuffers(1, &m->vbo);
      glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t->id);
    if (main_) DestroyTarget(*main_);
    if (preview_) DestroyTarget(*preview_);
    glDeleteProgram(program_);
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

void GlRenderer::SetMultisampling(int samples) { samples_ = std::max(0, samples); }

void GlRenderer::DestroyTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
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
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glGenFramebuffers(1, &t.resolveFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
  glGenTextures(1, &t.resolveColor);
  glBindTexture(GL_TEXTURE_2D, t.resolveColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.resolveColor, 0);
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
    glBindVertexArray(0);
  }
  if (slot->version != mesh->version()) {
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh->vertices.size() * sizeof(Vertex), mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(std::uint32_t), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    slot->count = static_cast<GLsizei>(mesh->indices.size());
    slot->version = mesh->version();
  }
  slot->lastUsed = frame_;
  return slot.get();
}

unsigned GlRenderer::TextureId(const std::shared_ptr<Texture>& tex) {
  if (!tex) return whiteTex_;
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    bool linear = tex->filter == Texture::Filter::Linear;
    if (tex->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    tex->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                 : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = tex->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    slot->version = tex->version();
  }
  slot->lastUsed = frame_;
  return slot->id;
}

// ---- drawing ----------------------------------------------------------------

void GlRenderer::Render(World& world) {
  ++frame_;
  drawCalls_ = 0;
  triangles_ = 0;
  auto cams = world.FindObjectsOfType<Camera>();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  EnsureTarget(*main_, width_, height_, samples_);
  glBindFramebuffer(GL_FRAMEBUFFER, main_->fbo);
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
                    tex->pixels().begin() + static_cast<std::ptrdiff_t>(tex->height() - 1 - y) * tex->width());
      tex->MarkChanged();
      glBindFramebuffer(GL_FRAMEBUFFER, main_->fbo);
      glViewport(0, 0, width_, height_);
    } else {
      DrawCamera(world, *cam, width_, height_);
    }
  }
  DrawUI(world);
  // Resolve multisampling into the readable copy.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, main_->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, main_->resolveFbo);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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

void GlRenderer::DrawCamera(World& world, Camera& cam, int w, int h) {
  glViewport(0, 0, w, h);
  if (cam.clearColor) {
    glm::vec4 c = cam.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
  GLint uMvp = glGetUniformLocation(program_, "uMvp"), uModel = glGetUniformLocation(program_, "uModel"),
        uNormal = glGetUniformLocation(program_, "uNormalMat"), uColor = glGetUniformLocation(program_, "uColor"),
        uUnlit = glGetUniformLocation(program_, "uUnlit"), uOff = glGetUniformLocation(program_, "uTexOffset"),
        uScale = glGetUniformLocation(program_, "uTexScale"), uEm = glGetUniformLocation(program_, "uEmission");
  Light* light = world.FindObjectOfType<Light>();
  glm::vec3 ldir = light ? light->direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
  glm::vec3 lcol = light ? light->color * light->intensity : glm::vec3(0.8f);
  glm::vec3 amb = light ? light->ambient : glm::vec3(0.45f);
  glUniform3fv(glGetUniformLocation(program_, "uLightDir"), 1, glm::value_ptr(ldir));
  glUniform3fv(glGetUniformLocation(program_, "uLightColor"), 1, glm::value_ptr(lcol));
  glUniform3fv(glGetUniformLocation(program_, "uAmbient"), 1, glm::value_ptr(amb));
  glm::mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
  glm::vec3 camPos = cam.transform().position();

  struct Item {
    MeshRenderer* r;
    float dist;
  };
  std::vector<Item> transparent;
  auto setMaterial = [&](const Material& m) {
    glUniform4fv(uColor, 1, glm::value_ptr(m.color));
    glUniform1i(uUnlit, m.unlit ? 1 : 0);
    glUniform2fv(uOff, 1, glm::value_ptr(m.textureOffset));
    glUniform2fv(uScale, 1, glm::value_ptr(m.textureScale));
    glUniform1f(uEm, m.emission);
    glBindTexture(GL_TEXTURE_2D, TextureId(m.texture));
    glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
  };
  static const Material kDefault;
  auto draw = [&](MeshRenderer* r) {
    glm::mat4 model = r->gameObject()->transform().localToWorldMatrix();
    glm::mat4 mvp = vp * model;
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(nm));
    setMaterial(r->material ? *r->material : kDefault);
    GpuMesh* g = Upload(r->mesh);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += g->count / 3;
  };

  glDisable(GL_BLEND);
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    if (!r->mesh || r->mesh->indices.empty() || !(cam.cullingMask & (1 << r->layer))) continue;
    Bounds b = r->bounds();
    if (!cam.IsVisible(b)) continue;
    if (r->material && r->material->transparent) {
      transparent.push_back({r, glm::distance(camPos, b.center())});
      continue;
    }
    draw(r);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    return a.dist > b.dist;
  });
  for (const Item& it : transparent) draw(it.r);

  // Effects, built as one stream of unlit triangles per texture.
  std::vector<Vertex> verts;
  glm::vec3 camRight = cam.transform().right(), camUp = cam.transform().up();
  auto quad = [&](glm::vec3 c, glm::vec3 ax, glm::vec3 ay, glm::vec4 col, glm::vec4 uv = {0, 0, 1, 1}) {
    float u0 = uv.x, u1 = uv.x + uv.z, v0 = uv.y, v1 = uv.y + uv.w;
    Vertex a{c - ax - ay, {0, 1, 0}, {u0, v1}, col}, b{c - ax + ay, {0, 1, 0}, {u0, v0}, col},
        d{c + ax + ay, {0, 1, 0}, {u1, v0}, col}, e{c + ax - ay, {0, 1, 0}, {u1, v1}, col};
    verts.insert(verts.end(), {a, b, d, a, d, e});
  };
  auto flush = [&](const TexturePtr& tex, bool depthTest) {
    if (verts.empty()) return;
    glm::mat4 id(1.0f);
    glUniformMatrix4fv(uMvp, 1, GL_FALSE, glm::value_ptr(vp));
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(id));
    Material m;
    m.unlit = true;
    m.texture = tex;
    m.depthWrite = false;
    setMaterial(m);
    if (depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
    triangles_ += static_cast<long long>(verts.size() / 3);
    verts.clear();
    glEnable(GL_DEPTH_TEST);
  };
  for (TrailRenderer* t : world.FindObjectsOfType<TrailRenderer>()) {
    const auto& pts = t->points();
    if (pts.size() < 2) continue;
    double newest = pts.back().time;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      auto at = [&](std::size_t k) {
        float age = static_cast<float>((newest - pts[k].time) / std::max(1e-3f, t->time));
        float u = std::clamp(age, 0.0f, 1.0f);
        return std::pair{t->startWidth + (t->endWidth - t->startWidth) * u, t->startColor + (t->endColor - t->startColor) * u};
      };
      glm::vec3 p0 = pts[i].position, p1 = pts[i + 1].position;
      glm::vec3 dir = p1 - p0;
      if (glm::length(dir) < 1e-5f) continue;
      glm::vec3 side = glm::normalize(glm::cross(dir, camPos - p0));
      auto [w0, c0] = at(i);
      auto [w1, c1] = at(i + 1);
      Vertex a{p0 - side * w0 * 0.5f, {0, 1, 0}, {0, 0}, c0}, b{p0 + side * w0 * 0.5f, {0, 1, 0}, {0, 1}, c0},
          c{p1 + side * w1 * 0.5f, {0, 1, 0}, {1, 1}, c1}, d{p1 - side * w1 * 0.5f, {0, 1, 0}, {1, 0}, c1};
      verts.insert(verts.end(), {a, b, c, a, c, d});
    }
  }
  flush(nullptr, true);
  for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>())
    for (const auto& p : ps->particles()) quad(p.position, camRight * p.size * 0.5f, camUp * p.size * 0.5f, p.color);
  flush(nullptr, true);
  auto sprites = world.FindObjectsOfType<SpriteRenderer>();
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](SpriteRenderer* a, SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  TexturePtr batchTex;
  bool batchDepth = true;
  for (SpriteRenderer* s : sprites) {
    // Consecutive sprites of one texture go out in one draw.
    if (!verts.empty() && (s->texture != batchTex || s->depthTest != batchDepth)) flush(batchTex, batchDepth);
    batchTex = s->texture;
    batchDepth = s->depthTest;
    const Transform& tr = s->transform();
    glm::vec3 sc = tr.lossyScale();
    glm::vec3 ax = (s->billboard ? camRight : tr.right()) * s->size.x * 0.5f * sc.x;
    glm::vec3 ay = (s->billboard ? camUp : tr.up()) * s->size.y * 0.5f * sc.y;
    quad(tr.position(), ax, ay, s->color, s->uvRect);
  }
  flush(batchTex, batchDepth);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::SetVSync(bool on) {
  if (context_) SDL_GL_SetSwapInterval(on && !offscreen_ ? 1 : 0);
}

void GlRenderer::Present() {
  if (offscreen_ || !window_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, main_->resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(window_);
}

// ---- the UI ----------------------------------------------------------------

void GlRenderer::AddText(const Text& t, std::vector<Vertex>& out, float alpha) {
  auto* rt = t.GetComponent<RectTransform>();
  if (!rt || t.text.empty()) return;
  if (!font_ && !fontFailed_) {
    font_ = std::make_unique<GlyphAtlas>();
    std::string why;
    if (!font_->Open(false, &why)) {
      Log::Error("GlRenderer: texts cannot be drawn: " + why);
      font_.reset();
      fontFailed_ = true;
    }
  }
  if (!font_) return;
  Rect r = rt->screenRect();
  Canvas* canvas = t.GetComponentInParent<Canvas>();
  float px = t.fontSize * (canvas ? canvas->scaleFactor() : 1.0f);
  float k = px / GlyphAtlas::kBaseSize;
  std::u32string text = DecodeUtf8(t.text);
  // Break into lines: at newlines, and at spaces when a line would overflow.
  std::vector<std::u32string> lines(1);
  std::vector<float> widths(1, 0.0f);
  std::size_t lastSpace = std::u32string::npos;
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
      widths.push_back(0.0f);
      lastSpace = std::u32string::npos;
      continue;
    }
    const GlyphAtlas::Glyph* g = font_->Get(c);
    float adv = g ? g->advance * k : 0.0f;
    if (t.wrap && widths.back() + adv > r.width && lastSpace != std::u32string::npos && c != U' ') {
      std::u32string rest = lines.back().substr(lastSpace + 1);
      lines.back().erase(lastSpace);
      float w = 0;
      for (char32_t cc : lines.back()) w += font_->Get(cc) ? font_->Get(cc)->advance * k : 0;
      widths.back() = w;
      float rw = 0;
      for (char32_t cc : rest) rw += font_->Get(cc) ? font_->Get(cc)->advance * k : 0;
      lines.push_back(rest);
      widths.push_back(rw);
      lastSpace = std::u32string::npos;
    }
    if (c == U' ') lastSpace = lines.back().size();
    lines.back().push_back(c);
    widths.back() += adv;
  }
  float lh = font_->lineHeight() * k;
  float total = lh * lines.size();
  int a = static_cast<int>(t.alignment);
  int col = a % 3, row = a / 3;  // 0 upper/left .. 2 lower/right
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;
  glm::vec4 color = t.color;
  color.a *= alpha;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - widths[i]) / 2 : r.x + r.width - widths[i];
    float y = top - lh * i;  // top of this line
    for (char32_t c : lines[i]) {
      const GlyphAtlas::Glyph* g = font_->Get(c);
      if (!g) continue;
      float gx0 = x + g->offset.x * k, gy1 = y - g->offset.y * k;
      float gx1 = gx0 + g->size.x * k, gy0 = gy1 - g->size.y * k;
      Vertex v0{{gx0, gy0, 0}, {0, 0, 1}, {g->uv0.x, g->uv1.y}, color}, v1{{gx0, gy1, 0}, {0, 0, 1}, {g->uv0.x, g->uv0.y}, color},
          v2{{gx1, gy1, 0}, {0, 0, 1}, {g->uv1.x, g->uv0.y}, color}, v3{{gx1, gy0, 0}, {0, 0, 1}, {g->uv1.x, g->uv1.y}, color};
      out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
      x += g->advance * k;
    }
  }
}

void GlRenderer::DrawUI(World& world) {
  (void)world;
  auto graphics = EventSystem::GraphicsInDrawOrder();
  if (graphics.empty()) return;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glm::mat4 ortho = glm::ortho(0.0f, float(width_), 0.0f, float(height_));
  glm::mat4 id(1.0f);
  glm::mat3 nm(1.0f);
  glUniformMatrix4fv(glGetUniformLocation(program_, "uMvp"), 1, GL_FALSE, glm::value_ptr(ortho));
  glUniformMatrix4fv(glGetUniformLocation(program_, "uModel"), 1, GL_FALSE, glm::value_ptr(id));
  glUniformMatrix3fv(glGetUniformLocation(program_, "uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
  glUniform4f(glGetUniformLocation(program_, "uColor"), 1, 1, 1, 1);
  glUniform1i(glGetUniformLocation(program_, "uUnlit"), 1);
  glUniform2f(glGetUniformLocation(program_, "uTexOffset"), 0, 0);
  glUniform2f(glGetUniformLocation(program_, "uTexScale"), 1, 1);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  std::vector<Vertex> verts;
  unsigned boundTex = 0;
  auto flush = [&] {
    if (verts.empty()) return;
    glBindTexture(GL_TEXTURE_2D, boundTex ? boundTex : whiteTex_);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    ++drawCalls_;
    verts.clear();
  };
  for (Graphic* g : graphics) {
    float alpha = UI::EffectiveAlpha(g->gameObject());
    if (alpha <= 0.003f) continue;
    if (auto* img = dynamic_cast<Image*>(g)) {
      auto* rt = img->GetComponent<RectTransform>();
      if (!rt) continue;
      unsigned tex = img->sprite ? TextureId(img->sprite) : whiteTex_;
      if (tex != boundTex) {
        flush();
        boundTex = tex;
      }
      Rect r = rt->screenRect();
      float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
      glm::vec4 c = img->color;
      c.a *= alpha;
      float x1 = r.x + r.width * fill;
      Vertex v0{{r.x, r.y, 0}, {0, 0, 1}, {0, 1}, c}, v1{{r.x, r.y + r.height, 0}, {0, 0, 1}, {0, 0}, c},
          v2{{x1, r.y + r.height, 0}, {0, 0, 1}, {fill, 0}, c}, v3{{x1, r.y, 0}, {0, 0, 1}, {fill, 1}, c};
      verts.insert(verts.end(), {v0, v1, v2, v0, v2, v3});
    } else if (auto* txt = dynamic_cast<Text*>(g)) {
      std::vector<Vertex> tv;
      AddText(*txt, tv, alpha);
      if (tv.empty() || !font_) continue;
      unsigned tex = TextureId(font_->texture());
      if (tex != boundTex) {
        flush();
        boundTex = tex;
      }
      verts.insert(verts.end(), tv.begin(), tv.end());
    }
  }
  flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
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

bool GlRenderer::SaveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  auto px = ReadPixels(&w, &h);
  return WritePng(path, w, h, px);
}
