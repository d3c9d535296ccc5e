/*
 * Ages what trails and particle systems show, and lists them and sprites in their world's draw
 * lists while enabled. A trail records its object's position in LateUpdate. Particles are born in
 * Emit, called directly or from Update, with their variation drawn from the system's own Rand.
 */
#include "platform/render/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Drawables.h"
#include "platform/render/QualitySettings.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"

void TrailRenderer::LateUpdate() {
  double now = Time::time();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Old points are dropped before this test, so a trail that stops emitting still runs out.
  if (!emitting) return;
  glm::vec3 p = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
    points_.push_back({p, now});
  else
    points_.back() = {p, now};
}

float ParticleSystem::Rand() {
  // An xorshift step: the state must not be zero, or it would stay zero. The low 24 bits fit a
  // float exactly, giving 0..1 with both ends.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / float(0xFFFFFF);
}

void ParticleSystem::Emit(int count) {
  float share = std::clamp(qualityScale, 0.0f, 1.0f) *
                std::clamp(QualitySettings::current().particleScale, 0.0f, 1.0f);
  // 10 asked for at a share of 0.75 is 7.5, rounded to 8.
  count = static_cast<int>(std::round(count * share));
  glm::vec3 origin = transform().position();
  glm::quat rot = transform().rotation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float a = Rand() * coneAngle * Mathf::Deg2Rad, b = Rand() * 2.0f * Mathf::PI;
    glm::vec3 dir{std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
    float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Rand();
    particles_.push_back({origin, rot * dir * speed, 0.0f, startLifetime * (0.7f + 0.6f * Rand()),
                          startSize * (0.7f + 0.6f * Rand()), startColor});
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    float t = std::clamp(p.age / std::max(1e-3f, p.lifetime), 0.0f, 1.0f);
    p.color = startColor + (endColor - startColor) * t;
  }
  // Removal comes before emission so that dead particles free room under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (playing && emissionRate > 0.0f) {
    // The fraction is carried over: 30 per second at 0.02 s adds 0.6, so the first frame emits
    // none and the second, at 1.2, emits one and keeps 0.2.
    emitCarry_ += emissionRate * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    if (n > 0) Emit(n);
  }
}

void TrailRenderer::OnEnable() {
  Drawables::Of(gameObject()->world()).trails.Add(this);
}
void TrailRenderer::OnDisable() {
  Drawables::Of(gameObject()->world()).trails.Remove(this);
}

void ParticleSystem::OnEnable() {
  Drawables::Of(gameObject()->world()).particles.Add(this);
}
void ParticleSystem::OnDisable() {
  Drawables::Of(gameObject()->world()).particles.Remove(this);
}

void SpriteRenderer::OnEnable() {
  Drawables::Of(gameObject()->world()).sprites.Add(this);
}
void SpriteRenderer::OnDisable() {
  Drawables::Of(gameObject()->world()).sprites.Remove(this);
}
