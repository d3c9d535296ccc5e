#pragma once
// The match camera's controller: follows an object with a dead-zoned, smoothed
// motion that stops at the stadium's edges, or glides to a fixed placement.
#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

class Mesh;

class CameraMove : public CloneableComponent<CameraMove> {
 public:
  GameObject* follow = nullptr;
  GameObject* maxLeft = nullptr;
  GameObject* maxRight = nullptr;
  GameObject* maxBottom = nullptr;
  GameObject* maxTop = nullptr;
  Transform* transformTo = nullptr;
  float transformTimer = 0.0f;
  float shiftX = 0.0f;
  float camY = 0.0f, camZ = 0.0f;
  glm::vec3 basePos{0.0f, 30.0f, -100.0f};
  glm::quat orgRotation{1, 0, 0, 0};

  void Reset();
  void TransformTo(Transform* transformToCam);
  void Follow(GameObject* go, float shiftXpar, float camHeight, float camDistance);

  // The field of view for a screen aspect ratio (width / height).
  static float FieldOfViewFor(float aspect);

  void Start() override;
  void Update() override;

 private:
  // The edge markers stand still: a marker's world box is kept while its mesh
  // and the local poses up its parent chain stay as they were.
  struct Link {
    const Transform* transform;
    const Transform* parent;
    glm::vec3 position, scale;
    glm::quat rotation;
    bool operator==(const Link&) const = default;
  };
  struct MarkerBox {
    const GameObject* marker = nullptr;
    const Mesh* mesh = nullptr;
    std::vector<Link> chain;
    Bounds bounds;
  };
  const Bounds& MarkerBounds(MarkerBox& box, GameObject* marker);
  bool MarkerInView(const Camera::Frustum& view, MarkerBox& box, GameObject* marker);

  std::array<MarkerBox, 4> markerBoxes_;
  std::vector<Link> chainScratch_;
};
