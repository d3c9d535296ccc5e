/*
 * Turns GLSL text into linked programs. Build chooses the defines for a kind, puts them ahead of
 * the shared vertex and fragment bodies and hands both to Link, which compiles each stage through
 * Compile and joins them. A failure at any step deletes what was created so far and returns 0. The
 * calls need a current GL context, and the caller owns the program it gets back.
 */
#include "platform/render/gl/GlShaders.h"

#include <epoxy/gl.h>

namespace GlShaders {
namespace {
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iUv;     // offset xy, scale zw
layout(location = 13) in vec2 iLight;  // emission, unlit
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
  vUv = aUv * iUv.zw + iUv.xy;
#ifdef SHADOW
  vColor = iColor;
  vUv = vec2(0.0);
#else
  vec4 base = iColor * aColor;
  if (iLight.y < 0.5) {
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float d = dot(n, -uLightDir);
    // Faces turned from the light keep a little of it (the floodlights' sum).
    float diff = d < 0.0 ? -d * 0.35 : d;
    base.rgb *= mix(uAmbient + uLightColor * diff, vec3(1.0), iLight.x);
  }
  vColor = base;
#endif
}
)";

// The cutoff of 0.003 lies below one 8-bit step (1/255, about 0.0039), so the faintest non-zero
// alpha still draws. uTex starts at 0 after linking, which means texture unit 0.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = vColor * texture(uTex, vUv);
#else
  vec4 c = vColor;
#endif
#ifdef ALPHA_CUT
  if (c.a < 0.003) discard;
#endif
  fragColor = c;
}
)";

GLuint Compile(GLenum type, const std::string& src, const char* who, std::string* why) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (why) *why = std::string(who) + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

unsigned Build(Kind kind, std::string* why) {
  std::string head = "#version 330 core\n";
  std::string defines = kind == Kind::OpaquePlain || kind == Kind::Shadow ? ""
                        : kind == Kind::OpaqueTextured                    ? "#define TEXTURED\n"
                                                       : "#define TEXTURED\n#define ALPHA_CUT\n";
  // Cast shadows are a flat darkening: their vertices need only a position.
  std::string vertexDefines = kind == Kind::Shadow ? "#define SHADOW\n" : "";
  return Link(head + vertexDefines + kVertex, head + defines + kFragment, "match", why);
}

unsigned Link(const std::string& vertex, const std::string& fragment, const char* who,
              std::string* why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, who, why);
  // Skipped once the vertex stage has failed, so `why` keeps the first error and only vs can need
  // deleting below.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, who, why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (why) *why = std::string(who) + " shader program does not link";
    glDeleteProgram(program);
    return 0;
  }
  return program;
}
}  // namespace GlShaders
