#pragma once
// Trails, particles and sprites: the effects around the ball and the figures.
// Particles draw from their own random source so that effects never shift
// the game's own random sequence (replays and seeded matches stay exact).
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

class TrailRenderer : public CloneableComponent<TrailRenderer> {
 public:
  struct Point {
    glm::vec3 position;
    double time;
  };
  float time = 0.5f;  // seconds a point lives
  float startWidth = 0.3f, endWidth = 0.0f;
  glm::vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  void Clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::deque<Point> points_;
};

class ParticleSystem : public CloneableComponent<ParticleSystem> {
 public:
  struct Particle {
    glm::vec3 position, velocity;
    float age, lifetime, size;
    glm::vec4 color;
  };
  float startLifetime = 1.0f;
  float startSpeedMin = 1.0f, startSpeedMax = 2.0f;
  float startSize = 0.2f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 10.0f;      // units/s^2 pulling down
  float coneAngle = 25.0f;    // degrees around the object's up
  float emissionRate = 0.0f;  // particles per second while playing
  int maxParticles = 200;
  bool playing = false;
  float qualityScale = 1.0f;  // this effect's own share; the quality level's comes on top

  void Play() { playing = true; }
  void Stop() { playing = false; }
  void Clear() { particles_.clear(); }
  // Emits now at the object's position.
  void Emit(int count);
  const std::vector<Particle>& particles() const { return particles_; }
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Rand();
  std::vector<Particle> particles_;
  float emitCarry_ = 0.0f;
  std::uint32_t rng_ = 0x9e3779b9u;
};

// A flat textured quad in the object's xy plane (or turned to the camera).
class SpriteRenderer : public CloneableComponent<SpriteRenderer> {
 public:
  TexturePtr texture;
  glm::vec4 color{1.0f};
  glm::vec2 size{1.0f};
  // The part of the texture shown: x, y, width, height in 0..1, y from the top.
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  bool billboard = false;
  int sortingOrder = 0;
  bool depthTest = true;

  void OnEnable() override;
  void OnDisable() override;
};
