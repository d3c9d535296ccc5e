#include "platform/render/gl/GlPresent.h"

#include <epoxy/gl.h>

#include "platform/render/gl/GlShaders.h"

namespace {
// Two triangles over the viewport, made from the vertex index: no buffers.
const char* kVertex = R"(#version 330 core
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
out vec2 vUv;
void main() {
  vUv = kCorners[gl_VertexID] * 0.5 + 0.5;
  gl_Position = vec4(kCorners[gl_VertexID], 0.0, 1.0);
}
)";

// Pixel for pixel through a nearest sampler: each pixel centre falls on its
// texel's centre. (texelFetch gives the same and costs the rasteriser more.)
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv);
}
)";
}  // namespace

GlPresent::~GlPresent() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
}

bool GlPresent::Init(std::string* why) {
  program_ = GlShaders::Link(kVertex, kFragment, "present", why);
  if (!program_) return false;
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void GlPresent::Draw(unsigned texture, int w, int h) {
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, sampler_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindSampler(0, 0);  // the other passes filter as their textures say
  glBindVertexArray(0);
}
