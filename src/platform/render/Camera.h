#pragma once
// A perspective camera looking along its object's forward (+z), y up.
// Screen points are pixels with the origin at the top left.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
  glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

// A picture a camera renders into instead of the screen (kit previews).
struct RenderTexture {
  RenderTexture(int w, int h) : texture(std::make_shared<Texture>(w, h)) {
    texture->mipmaps = false;
  }
  TexturePtr texture;  // filled by the backend after each render
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class Camera : public CloneableComponent<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.2f, 0.3f, 0.45f, 1.0f};
  bool clearColor = true;
  float depth = 0.0f;    // cameras draw in increasing depth
  int cullingMask = ~0;  // layers drawn
  RenderTexturePtr targetTexture;

  // The first enabled camera of the object named "Main Camera" or tagged
  // "MainCamera", else the first enabled camera.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  // x, y in pixels (top-left origin), z = distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // Normalised: (0,0) bottom left, (1,1) top right, z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  Ray ScreenPointToRay(const glm::vec2& pixel) const;
  // The view volume's planes, for testing several boxes against one view.
  struct Frustum {
    glm::vec4 planes[6];
    // Is any part of the box inside?
    bool Overlaps(const Bounds& worldBounds) const;
  };
  Frustum ViewFrustum() const;
  // The view-volume test: is any part of the box inside?
  bool IsVisible(const Bounds& worldBounds) const;

  void OnEnable() override;
  void OnDisable() override;
};

// A directional light (the sun or the floodlights' sum) and the ambient light.
class Light : public CloneableComponent<Light> {
 public:
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.45f};
  // Shines along the object's forward.
  glm::vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};
