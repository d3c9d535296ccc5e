/*
 * Builds primitive meshes and joins them into larger ones. The factory functions push vertices and
 * indices, then Finish recomputes the box and raises the version. Sphere, Cylinder and Capsule
 * also hang a chain of simpler meshes on the result, which Append joins level by level alongside
 * the full one. A simpler mesh counts only for the version it was set at, so SetCoarse has to come
 * after the last change to the mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/util/MathUtil.h"

void Mesh::RecalculateBounds() {
  bounds_ = Bounds{};
  for (const auto& v : vertices) bounds_.Encapsulate(v.position);
}

// The cross product is twice as long as the triangle's area, so large faces weigh more in a shared
// vertex's normal. Vertices used by one triangle alone end up with its flat normal.
void Mesh::RecalculateNormals() {
  for (auto& v : vertices) v.normal = glm::vec3(0.0f);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (auto& v : vertices) {
    float l = glm::length(v.normal);
    // A vertex without a triangle, or with only flat ones, has no direction to normalise and gets
    // straight up instead of a division by zero.
    v.normal = l > 1e-8f ? v.normal / l : glm::vec3(0, 1, 0);
  }
}

// Appends at full detail and, when either side has a simpler version, builds the joined simpler
// one too; a side without one contributes its full mesh. The recursion goes one level down each
// time and ends where neither side has a simpler version.
void Mesh::Append(const Mesh& other, const glm::mat4& m, const glm::vec4& color) {
  std::shared_ptr<Mesh> joined;
  if (coarse() || other.coarse()) {
    // The simpler version grows alongside, from the parts' simpler versions,
    // and so, by the same join, does its own simpler version.
    joined = std::make_shared<Mesh>(coarse() ? *coarse() : *this);
    joined->Append(other.coarse() ? *other.coarse() : other, m, color);
  }
  AppendOnly(other, m, color);
  // AppendOnly raises the version, say from 5 to 6, so setting this any earlier would record 5 and
  // coarse() would hide it.
  if (joined) SetCoarse(std::move(joined));
}

void Mesh::AppendOnly(const Mesh& other, const glm::mat4& m, const glm::vec4& color) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  // A mirroring transform turns the triangles inside out.
  bool keepsSides = glm::determinant(glm::mat3(m)) > 0.0f;
  // An empty mesh takes over the other's flag, since its own default of false would keep every
  // joined mesh open. After that, one open part makes the whole open.
  closed = (vertices.empty() ? other.closed : closed && other.closed) && keepsSides;
  // The inverse transpose keeps normals upright on unevenly scaled surfaces: with x scaled by 2, a
  // normal along (1, 1, 0) turns to (0.5, 1, 0). The transform must be invertible.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // The loop grows vertices while reading the other's, so the other must be a different mesh.
  for (Vertex v : other.vertices) {
    v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
    v.normal = glm::normalize(nm * v.normal);
    v.color *= color;
    vertices.push_back(v);
  }
  // Indices shift past the vertices already present: after a 24-vertex box, index 0 becomes 24.
  for (auto i : other.indices) indices.push_back(base + i);
  RecalculateBounds();
  MarkChanged();
}

// Returns a reference, so the empty case needs a static pointer to refer to. MarkChanged alone is
// enough to make an older simpler version count as none.
const std::shared_ptr<Mesh>& Mesh::coarse() const {
  static const std::shared_ptr<Mesh> kNone;
  return coarse_ && coarseVersion_ == version_ ? coarse_ : kNone;
}

void Mesh::SetCoarse(std::shared_ptr<Mesh> coarse) {
  coarse_ = std::move(coarse);
  coarseVersion_ = version_;
}

namespace MeshFactory {
namespace {
// Triangles wind counter-clockwise seen from outside, in the engine's axes.
void Quad4(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  // Each quad gets four vertices of its own, so neighbouring faces keep separate normals and uvs.
  // Both triangles share the diagonal from a to c, and the order a, b, c, d decides which side is
  // the front.
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {1, 0}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
// Triangles between rows of a latitude grid (`bands` bands of `segments`
// quads from vertex `first`); a band at a pole is a fan, without the
// triangles that would have no area.
void LatitudeBands(Mesh& m, std::uint32_t first, int bands, int segments, bool poleFirst = true,
                   bool poleLast = true) {
  for (int i = 0; i < bands; ++i)
    for (int j = 0; j < segments; ++j) {
      // A row has one vertex more than segments, because the seam is stored twice, with u 0 and u
      // 1. With 16 segments, b lies 17 after a.
      std::uint32_t a = first + i * (segments + 1) + j, b = a + segments + 1;
      // At a first-row pole a and a + 1 are the same point, and at a last-row pole b and b + 1
      // are. A sphere of 16 by 12 thus has 352 triangles instead of 384.
      if (!(poleFirst && i == 0)) m.indices.insert(m.indices.end(), {a, a + 1, b});
      if (!(poleLast && i == bands - 1)) m.indices.insert(m.indices.end(), {a + 1, b + 1, b});
    }
}
void Finish(Mesh& m) {
  m.RecalculateBounds();
  m.MarkChanged();
}
}  // namespace

Mesh Box(const glm::vec3& size) {
  Mesh m;
  m.closed = true;
  glm::vec3 h = size * 0.5f;
  // +x, -x, +y, -y, +z, -z
  Quad4(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
  Quad4(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
  Quad4(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
  Quad4(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
  Quad4(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
  Quad4(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
  // Pictures stand upright on the sides (u across, v down) and lie along x on top and bottom.
  for (Vertex& v : m.vertices) {
    // Scales positions to -0.5..0.5 whatever the box's size; the lower limit keeps a side of zero
    // length from dividing zero by zero.
    glm::vec3 p = v.position / glm::max(size, glm::vec3(1e-6f));
    if (std::fabs(v.normal.y) > 0.5f) {
      v.uv = {p.x + 0.5f, 0.5f - p.z * v.normal.y};
    } else {
      glm::vec3 t = glm::cross(glm::vec3(0, 1, 0), v.normal);
      v.uv = {glm::dot(p, t) + 0.5f, 0.5f - p.y};
    }
  }
  Finish(m);
  return m;
}

namespace {
// Rows run from the top pole (phi 0) to the bottom one (phi pi). Normals point straight out from
// the centre, so the shading is smooth.
Mesh SphereOnly(float r, int segments, int rings) {
  Mesh m;
  for (int i = 0; i <= rings; ++i) {
    float v = float(i) / rings;
    float phi = v * Mathf::PI;
    for (int j = 0; j <= segments; ++j) {
      float u = float(j) / segments;
      float th = u * 2.0f * Mathf::PI;
      glm::vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      m.vertices.push_back({n * r, n, {u, v}});
    }
  }
  LatitudeBands(m, 0, rings, segments);
  m.closed = true;
  Finish(m);
  return m;
}

Mesh CylinderOnly(float r, float height, int segments, bool caps) {
  Mesh m;
  // Without caps the inside can be seen through the ends, so the faces turned away still have to
  // be drawn.
  m.closed = caps;
  for (int j = 0; j < segments; ++j) {
    float t0 = 2.0f * Mathf::PI * j / segments, t1 = 2.0f * Mathf::PI * (j + 1) / segments;
    glm::vec3 a{std::cos(t0) * r, 0, std::sin(t0) * r}, b{std::cos(t1) * r, 0, std::sin(t1) * r};
    // One normal at the middle angle for the whole side quad gives the faceted look.
    glm::vec3 n = glm::normalize(glm::vec3(std::cos((t0 + t1) / 2), 0, std::sin((t0 + t1) / 2)));
    Quad4(m, b, a, a + glm::vec3(0, height, 0), b + glm::vec3(0, height, 0), n);
    if (caps) {
      auto base = static_cast<std::uint32_t>(m.vertices.size());
      m.vertices.push_back({{0, height, 0}, {0, 1, 0}, {0.5f, 0.5f}});
      m.vertices.push_back({a + glm::vec3(0, height, 0), {0, 1, 0}, {0, 0}});
      m.vertices.push_back({b + glm::vec3(0, height, 0), {0, 1, 0}, {1, 0}});
      // Here base + 1 is a and base + 2 is b, swapped so that the triangle faces up. The lower cap
      // pushes b before a, so the same index order faces down.
      m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
      base = static_cast<std::uint32_t>(m.vertices.size());
      m.vertices.push_back({{0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f}});
      m.vertices.push_back({b, {0, -1, 0}, {1, 0}});
      m.vertices.push_back({a, {0, -1, 0}, {0, 0}});
      m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
    }
  }
  Finish(m);
  return m;
}

Mesh CapsuleOnly(float r, float height, int segments, int rings = 0) {
  // Two smooth half spheres joined by a faceted band, like a cylinder with
  // balls on its ends but without the halves hidden inside it.
  Mesh m;
  // A height below two radii leaves no band, and the result is a sphere: radius 0.5 and height 0.8
  // come out 1.0 tall.
  float body = std::max(0.0f, height - 2 * r);
  // Rings per half sphere.
  int half = rings > 0 ? rings : std::max(2, (segments / 2 + 3) / 2);
  auto cap = [&](bool top) {
    auto first = static_cast<std::uint32_t>(m.vertices.size());
    float y = top ? r + body : r;
    for (int i = 0; i <= half; ++i) {
      // The upper half runs from the pole to the equator, the lower one from the equator to the
      // pole, so the fan is in the first band above and in the last band below.
      float phi = (top ? 0.0f : 0.5f * Mathf::PI) + 0.5f * Mathf::PI * i / half;
      for (int j = 0; j <= segments; ++j) {
        float u = float(j) / segments;
        float th = u * 2.0f * Mathf::PI;
        glm::vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
        m.vertices.push_back({n * r + glm::vec3(0, y, 0), n, {u, phi / Mathf::PI}});
      }
    }
    LatitudeBands(m, first, half, segments, top, !top);
  };
  cap(true);
  for (int j = 0; j < segments; ++j) {
    float t0 = 2.0f * Mathf::PI * j / segments, t1 = 2.0f * Mathf::PI * (j + 1) / segments;
    glm::vec3 a{std::cos(t0) * r, r, std::sin(t0) * r}, b{std::cos(t1) * r, r, std::sin(t1) * r};
    glm::vec3 n = glm::normalize(glm::vec3(std::cos((t0 + t1) / 2), 0, std::sin((t0 + t1) / 2)));
    Quad4(m, b, a, a + glm::vec3(0, body, 0), b + glm::vec3(0, body, 0), n);
  }
  cap(false);
  m.closed = true;
  Finish(m);
  return m;
}
}  // namespace

// The simpler versions: about half the segments, never fewer than still
// read as round from afar; each carries a simpler one again (a handful of
// facets) for parts only a few pixels across.
Mesh Sphere(float r, int segments, int rings) {
  Mesh m = SphereOnly(r, segments, rings);
  // The default 16 by 12 gets a version of 8 by 6, and that one 6 by 5. A sphere of 6 by 4 is at
  // both limits and gets none.
  int s = std::max(6, segments / 2), k = std::max(4, rings / 2);
  if (s < segments || k < rings) {
    auto coarse = std::make_shared<Mesh>(SphereOnly(r, s, k));
    int fs = std::max(4, s - 2), fk = std::max(3, k - 1);
    if (fs < s || fk < k) coarse->SetCoarse(std::make_shared<Mesh>(SphereOnly(r, fs, fk)));
    m.SetCoarse(std::move(coarse));
  }
  return m;
}

Mesh Cylinder(float r, float height, int segments, bool caps) {
  Mesh m = CylinderOnly(r, height, segments, caps);
  // 12 segments lead to 6 and then 4; with 5 or fewer there is no simpler version.
  int s = std::max(5, segments / 2);
  if (s < segments) {
    auto coarse = std::make_shared<Mesh>(CylinderOnly(r, height, s, caps));
    if (s > 4) coarse->SetCoarse(std::make_shared<Mesh>(CylinderOnly(r, height, 4, caps)));
    m.SetCoarse(std::move(coarse));
  }
  return m;
}

Mesh Capsule(float r, float height, int segments) {
  Mesh m = CapsuleOnly(r, height, segments);
  int s = std::max(5, segments / 2);
  if (s < segments) {
    // The last one ends in points rather than domes.
    auto coarse = std::make_shared<Mesh>(CapsuleOnly(r, height, s));
    coarse->SetCoarse(std::make_shared<Mesh>(CapsuleOnly(r, height, 4, 1)));
    m.SetCoarse(std::move(coarse));
  }
  return m;
}

Mesh Plane(float w, float d, glm::vec2 rep) {
  Mesh m;
  float hw = w / 2, hd = d / 2;
  m.vertices.push_back({{-hw, 0, -hd}, {0, 1, 0}, {0, 0}});
  m.vertices.push_back({{-hw, 0, hd}, {0, 1, 0}, {0, rep.y}});
  m.vertices.push_back({{hw, 0, hd}, {0, 1, 0}, {rep.x, rep.y}});
  m.vertices.push_back({{hw, 0, -hd}, {0, 1, 0}, {rep.x, 0}});
  m.indices = {0, 1, 2, 0, 2, 3};
  Finish(m);
  return m;
}

Mesh Quad(float w, float h) {
  Mesh m;
  float hw = w / 2, hh = h / 2;
  glm::vec3 n{0, 0, -1};
  // v runs downward, so the lower corners have v 1.
  m.vertices.push_back({{-hw, -hh, 0}, n, {0, 1}});
  m.vertices.push_back({{-hw, hh, 0}, n, {0, 0}});
  m.vertices.push_back({{hw, hh, 0}, n, {1, 0}});
  m.vertices.push_back({{hw, -hh, 0}, n, {1, 1}});
  m.indices = {0, 1, 2, 0, 2, 3};
  Finish(m);
  return m;
}

Mesh Disc(float r, int segments) {
  // With an inner radius of 0 the inner vertices all meet at the centre, and one triangle of each
  // pair has no area.
  return Ring(0.0f, r, segments);
}

Mesh Ring(float inner, float outer, int segments) {
  Mesh m;
  for (int j = 0; j <= segments; ++j) {
    float t = 2.0f * Mathf::PI * j / segments;
    glm::vec3 dir{std::cos(t), 0, std::sin(t)};
    // The uvs are a flat picture laid over the outer circle, so the inner edge takes its share:
    // with radii 1 and 2, the inner vertex at angle 0 has u 0.75 and the outer one 1. The outer
    // radius must not be zero.
    m.vertices.push_back(
        {dir * inner,
         {0, 1, 0},
         {0.5f + dir.x * 0.5f * inner / outer, 0.5f + dir.z * 0.5f * inner / outer}});
    m.vertices.push_back({dir * outer, {0, 1, 0}, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f}});
  }
  for (int j = 0; j < segments; ++j) {
    // Vertices alternate inner, outer, so a and a + 1 are one spoke and a + 2 and a + 3 the next.
    // The last spoke repeats the first, so no index has to wrap round.
    std::uint32_t a = j * 2;
    m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  Finish(m);
  return m;
}
}  // namespace MeshFactory
