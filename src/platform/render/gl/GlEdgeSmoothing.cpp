/*
 * Smooths edges inside chosen rectangles of a colour target. AddRegion gathers the rectangles and
 * joins those that overlap enough; Run then copies each one, with a margin, into a texture of the
 * frame's size and draws it back through the fragment shader. Reading from the copy keeps already
 * smoothed pixels from feeding into their neighbours. Init must have succeeded before Run, and the
 * GL context must be current for both and for the destructor.
 */
#include "platform/render/gl/GlEdgeSmoothing.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/io/Log.h"
#include "platform/render/gl/GlShaders.h"

namespace {
// Taps reach this far from a smoothed pixel.
constexpr int kReach = 9;

// Corners arrive in pixels and serve both as texture position and screen position: x = 480 in a
// frame 960 wide gives uv 0.5 and clip position 0, the middle.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPixel;
uniform vec2 uSize;
out vec2 vUv;
void main() {
  vUv = aPixel / uSize;
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The luma of the four diagonal neighbours gives the edge's direction; two
// and four taps along it give the blends, and the wider one is kept unless it
// reaches past the local brightness range (it crossed another edge). Where
// the brightness hardly changes (turf, cloth) the pixel stays as it was.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
  vec3 m = texture(uTex, vUv).rgb;
  float lNW = dot(texture(uTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb, kLuma);
  float lNE = dot(texture(uTex, vUv + vec2(1.0, -1.0) * uTexel).rgb, kLuma);
  float lSW = dot(texture(uTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb, kLuma);
  float lSE = dot(texture(uTex, vUv + vec2(1.0, 1.0) * uTexel).rgb, kLuma);
  float lM = dot(m, kLuma);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uTex, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(uTex, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uTex, vUv - dir * 0.5).rgb +
                             texture(uTex, vUv + dir * 0.5).rgb);
  float lB = dot(b, kLuma);
  vec3 smoothed = (lB < lMin || lB > lMax) ? a : b;
  bool even = lMax - lMin < max(1.0 / 16.0, lMax * 0.125);
  fragColor = vec4(even ? m : smoothed, 1.0);
}
)";

// Each side is held at 0 or more, since two negative sides would otherwise multiply to a positive
// area.
int Area(const glm::ivec4& r) {
  return std::max(0, r.z - r.x) * std::max(0, r.w - r.y);
}
}  // namespace

void GlEdgeSmoothing::AddRegion(std::vector<Rect>& regions, Rect r) {
  if (r.z <= r.x || r.w <= r.y) return;
  // A figure comes as a dozen overlapping parts: one region each would smooth
  // the same pixels many times over.
  for (bool merged = true; merged;) {
    // After a merge the search starts over, because the grown rectangle may now absorb one that
    // was passed before. Each merge removes an entry, so the loop ends.
    merged = false;
    for (std::size_t i = 0; i < regions.size(); ++i) {
      Rect u(std::min(r.x, regions[i].x), std::min(r.y, regions[i].y), std::max(r.z, regions[i].z),
             std::max(r.w, regions[i].w));
      // Joined when the enclosing rectangle covers no more than the two apart. (0,0,10,10) and
      // (5,0,15,10) enclose 150 pixels against 200, so they merge; (0,0,10,10) and (10,10,20,20)
      // enclose 400 against 200 and stay separate.
      if (Area(u) <= Area(r) + Area(regions[i])) {
        r = u;
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  regions.push_back(r);
}

GlEdgeSmoothing::~GlEdgeSmoothing() {
  // Names are 0 until created, so this also works after a failed Init or when Run never needed a
  // copy.
  if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
  if (copy_) glDeleteTextures(1, &copy_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool GlEdgeSmoothing::Init(std::string* why) {
  program_ = GlShaders::Link(kVertex, kFragment, "edge smoothing", why);
  if (!program_) return false;
  glUseProgram(program_);
  // The sampler reads texture unit 0, the unit Run binds the copy to.
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
  texelLoc_ = glGetUniformLocation(program_, "uTexel");
  sizeLoc_ = glGetUniformLocation(program_, "uSize");
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers vbo_ and this layout, so Run can give the buffer new contents each
  // time without describing them again.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glBindVertexArray(0);
  return true;
}

void GlEdgeSmoothing::EnsureCopy(int w, int h) {
  // The copy is kept from frame to frame and its storage is remade when the frame size changes.
  if (copyFbo_ && w == w_ && h == h_) return;
  if (!copyFbo_) {
    glGenFramebuffers(1, &copyFbo_);
    glGenTextures(1, &copy_);
  }
  w_ = w;
  h_ = h;
  glBindTexture(GL_TEXTURE_2D, copy_);
  // Storage without contents: Run fills the parts it is going to read.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Taps past the border repeat the border pixel rather than the far side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, copyFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlEdgeSmoothing: the copy's target is incomplete");
}

void GlEdgeSmoothing::Run(unsigned fbo, int w, int h, const std::vector<Rect>& regions) {
  if (regions.empty() || w <= 0 || h <= 0) return;
  EnsureCopy(w, h);
  std::vector<glm::vec2> quads;
  quads.reserve(regions.size() * 6);
  // Every region is copied before the first one is drawn, so where regions or their margins
  // overlap the copy still holds the picture as it was.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
  for (const Rect& r : regions) {
    // Each region with the margin its taps read: a plain copy, no shading.
    int x0 = std::max(0, r.x - kReach), y0 = std::max(0, r.y - kReach);
    // A region 100 to 140 wide is copied from 91 to 149, held to the frame's borders, so taps near
    // its edge find real pixels.
    int x1 = std::min(w, r.z + kReach), y1 = std::min(h, r.w + kReach);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The quad covers the region without the margin: the margin is read but not redrawn. Its two
    // triangles share the diagonal from a to b.
    glm::vec2 a(std::max(0, r.x), std::max(0, r.y)), b(std::min(w, r.z), std::min(h, r.w));
    quads.insert(quads.end(), {a, {a.x, b.y}, b, a, b, {b.x, a.y}});
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  // The quads replace pixels outright, so depth, blending, culling and stencil must not drop or
  // mix any of them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  // The size of one pixel in uv units; the shader steps to neighbours with it.
  glUniform2f(texelLoc_, 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
  glUniform2f(sizeLoc_, static_cast<float>(w), static_cast<float>(h));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copy_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage each time, so a draw still queued from an earlier frame keeps its own data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(glm::vec2)),
               quads.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
  glBindVertexArray(0);
  // Depth writing and testing are switched back on, while blending, culling and the stencil test
  // stay off and `fbo` stays bound; later drawing has to set those itself.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}
