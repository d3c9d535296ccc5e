#pragma once
// Triangle meshes in model space, and the primitives the game's models are built from.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  // A closed surface wound counter-clockwise seen from outside: its faces
  // turned away from the camera are never seen and need not be drawn.
  bool closed = false;

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Flat normals are the low-poly look; smooth ones suit the ball.
  void RecalculateNormals();
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }
  // Appends another mesh, transformed, with a vertex colour.
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
              const glm::vec4& color = glm::vec4(1.0f));
  std::size_t triangleCount() const { return indices.size() / 3; }
  // A simpler version of the same shape, drawn where the mesh covers few
  // pixels (the figures far off); nullptr when there is none or the mesh has
  // changed since. The rounded primitives come with one; Append joins them.
  const std::shared_ptr<Mesh>& coarse() const;
  void SetCoarse(std::shared_ptr<Mesh> coarse);

 private:
  void AppendOnly(const Mesh& other, const glm::mat4& transform, const glm::vec4& color);

  Bounds bounds_;
  std::uint64_t version_ = 1;
  std::shared_ptr<Mesh> coarse_;
  std::uint64_t coarseVersion_ = 0;  // the version it was made for
};
using MeshPtr = std::shared_ptr<Mesh>;

namespace MeshFactory {
// Centred on the origin unless said otherwise.
Mesh Box(const glm::vec3& size);
Mesh Sphere(float radius, int segments = 16, int rings = 12);
// Along y, from y = 0 to y = height.
Mesh Cylinder(float radius, float height, int segments = 12, bool caps = true);
Mesh Capsule(float radius, float height, int segments = 12);
// In the xz plane facing up, uv 0..1 (or `uvRepeat`).
Mesh Plane(float width, float depth, glm::vec2 uvRepeat = glm::vec2(1.0f));
// A quad in the xy plane facing -z (toward a camera behind it), for sprites.
Mesh Quad(float width, float height);
Mesh Disc(float radius, int segments = 24);
Mesh Ring(float innerRadius, float outerRadius, int segments = 32);
}  // namespace MeshFactory
