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

TEST(Mesh, RoundPartsCarryASimplerVersionOfTheSameShape) {
  Mesh limb;
  limb.Append(MeshFactory::Capsule(0.08f, 0.45f, 8),
              glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.45f, 0)));
  limb.Append(MeshFactory::Box({0.1f, 0.1f, 0.2f}));  // boxes have none: they join as they are
  struct Case {
    const char* name;
    const Mesh* mesh;
  };
  Mesh sphere = MeshFactory::Sphere(0.2f, 10, 8), cylinder = MeshFactory::Cylinder(0.1f, 1, 12);
  for (Case c : {Case{"limb", &limb}, Case{"sphere", &sphere}, Case{"cylinder", &cylinder}}) {
    SCOPED_TRACE(c.name);
    const MeshPtr& coarse = c.mesh->coarse();
    ASSERT_TRUE(coarse);
    EXPECT_LT(coarse->triangleCount() * 2, c.mesh->triangleCount() + 24);
    // And a simpler one again, for parts a few pixels across.
    const MeshPtr& far = coarse->coarse();
    ASSERT_TRUE(far);
    EXPECT_LT(far->triangleCount(), coarse->triangleCount());
    glm::vec3 size = c.mesh->bounds().max - c.mesh->bounds().min;
    for (const Mesh* level : {coarse.get(), far.get()}) {
      EXPECT_EQ(level->closed, c.mesh->closed);
      // The same place and size: the box agrees to within a few percent.
      EXPECT_LT(glm::length(level->bounds().min - c.mesh->bounds().min), 0.08f * glm::length(size));
      EXPECT_LT(glm::length(level->bounds().max - c.mesh->bounds().max), 0.08f * glm::length(size));
    }
  }
  EXPECT_FALSE(MeshFactory::Box({1, 1, 1}).coarse());
  EXPECT_FALSE(MeshFactory::Sphere(0.5f, 6, 4).coarse()) << "already as coarse as it gets";
  // Changed afterwards, the mesh no longer matches its simpler version.
  Mesh changed = MeshFactory::Sphere(1.0f);
  changed.vertices[0].position.y += 1.0f;
  changed.MarkChanged();
  EXPECT_FALSE(changed.coarse());
}
