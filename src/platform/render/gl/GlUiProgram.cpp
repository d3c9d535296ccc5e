#include "platform/render/gl/GlUiProgram.h"

#include <epoxy/gl.h>

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/io/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlShaders.h"

namespace {
// Positions, uv and colour are worked out exactly as the 3D programs do for
// an unlit quad, so the UI's pixels come out the same to the last bit.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Straight alpha, blended by the fixed function; pixels with no coverage are
// dropped as the 3D blended program drops them, which keeps soft glyph edges
// from rounding the picture beneath.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTex, vUv);
  if (c.a < 0.003) discard;
  fragColor = c;
}
)";

}  // namespace

GlUiProgram::~GlUiProgram() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool GlUiProgram::Init(std::string* why) {
  program_ = GlShaders::Link(kVertex, kFragment, "UI", why);
  if (!program_) return false;
  viewProjLoc_ = glGetUniformLocation(program_, "uViewProj");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  return true;
}

void GlUiProgram::Use(int width, int height, unsigned buffer) {
  glUseProgram(program_);
  const glm::mat4 vp = glm::ortho(0.0f, float(width), 0.0f, float(height));
  glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(vp));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
}

unsigned GlUiProgram::BindTarget(unsigned colorTexture) {
  const bool fresh = !fbo_;
  if (fresh) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Attached every frame: a texture deleted and made again may come back under the same name.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
  if (fresh && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlUiProgram: the UI target is incomplete");
  return fbo_;
}
