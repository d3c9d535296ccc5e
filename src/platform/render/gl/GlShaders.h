#pragma once
// The renderer's shader programs. Lighting is worked out per vertex: the
// models are flat-shaded and the light is directional, so the result equals
// per-pixel lighting while the software rasteriser shades far fewer values.
// Opaque programs never discard, which lets the rasteriser reject hidden
// fragments before shading them.
#include <string>

namespace GlShaders {
enum class Kind {
  OpaquePlain,     // vertex colour only
  OpaqueTextured,  // vertex colour times the texture
  Blended,         // textured, fragments with no coverage dropped (nets, sprites, UI)
  Shadow,          // the instance colour only: no lighting, normals or texture read
  Count
};

// Per-instance vertex attributes start here (model matrix, normal matrix,
// colour, uv offset and scale, emission and unlit flag).
inline constexpr int kInstanceModel = 4, kInstanceNormal = 8, kInstanceColor = 11, kInstanceUv = 12,
                     kInstanceLight = 13;

// A linked program, or 0 and `why`.
unsigned Build(Kind kind, std::string* why);

// A program of the two stages' sources, or 0 and `why` (which starts with `who`).
unsigned Link(const std::string& vertex, const std::string& fragment, const char* who,
              std::string* why);
}  // namespace GlShaders
