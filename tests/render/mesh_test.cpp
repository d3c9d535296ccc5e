// The primitives that say they are closed are wound so that the renderer may
// skip their far sides: every triangle faces outward.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"

namespace {
// Triangles facing inward (or of no area) in a convex mesh around `centre`.
int InwardTriangles(const Mesh& m, glm::vec3 centre) {
  int bad = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
              c = m.vertices[m.indices[i + 2]].position;
    glm::vec3 n = glm::cross(b - a, c - a);
    glm::vec3 out = (a + b + c) / 3.0f - centre;
    if (glm::length(n) < 1e-9f || glm::dot(n, out) <= 0.0f) ++bad;
  }
  return bad;
}
}  // namespace

TEST(Mesh, ClosedPrimitivesFaceOutward) {
  struct Case {
    const char* name;
    Mesh mesh;
    glm::vec3 centre;
  };
  Case cases[] = {
      {"box", MeshFactory::Box({1, 2, 3}), {0, 0, 0}},
      {"sphere", MeshFactory::Sphere(0.5f, 10, 8), {0, 0, 0}},
      {"cylinder", MeshFactory::Cylinder(0.5f, 2.0f, 12, true), {0, 1, 0}},
      {"capsule", MeshFactory::Capsule(0.1f, 0.6f, 8), {0, 0.3f, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.mesh.closed) << c.name;
    EXPECT_EQ(InwardTriangles(c.mesh, c.centre), 0) << c.name;
  }
  EXPECT_FALSE(MeshFactory::Plane(2, 2).closed);
  EXPECT_FALSE(MeshFactory::Cylinder(0.5f, 2.0f, 12, false).closed);
}

TEST(Mesh, AppendKeepsClosedOnlyForClosedPartsNotMirrored) {
  Mesh m;
  m.Append(MeshFactory::Box({1, 1, 1}));
  m.Append(MeshFactory::Sphere(0.5f), glm::translate(glm::mat4(1.0f), {0, 1, 0}));
  EXPECT_TRUE(m.closed);
  Mesh mirrored;
  mirrored.Append(MeshFactory::Box({1, 1, 1}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
  EXPECT_FALSE(mirrored.closed);
  m.Append(MeshFactory::Quad(1, 1));
  EXPECT_FALSE(m.closed);
}

TEST(Mesh, CapsuleSpansItsHeight) {
  Mesh m = MeshFactory::Capsule(0.1f, 0.6f, 8);
  EXPECT_NEAR(m.bounds().min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(m.bounds().max.y, 0.6f, 1e-5f);
  EXPECT_NEAR(m.bounds().max.x, 0.1f, 1e-5f);
}
