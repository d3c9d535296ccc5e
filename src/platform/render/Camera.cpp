/*
 * Derives view and projection from the Transform, lens settings and target size, and builds point
 * conversion, picking rays and visibility tests on them. Cameras and lights add themselves to
 * their world's Drawables when enabled and leave it when disabled; Camera::main() searches that
 * camera list.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Screen.h"
#include "platform/render/Drawables.h"
#include "platform/scene/World.h"
#include "platform/util/MathUtil.h"

Camera* Camera::main() {
  Camera* first = nullptr;
  // Needs a current world. The first enabled camera with the main name or tag wins; failing that,
  // the first enabled one, or null if there is none.
  for (Camera* c : Drawables::Of(*World::current()).cameras.items()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->name() == "Main Camera" || c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->texture->width() : Screen::width();
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->texture->height() : Screen::height();
}
float Camera::aspect() const {
  // A target of zero height gives 1 instead of a division by zero.
  return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  // Left-handed: +z is forward, +x right on screen.
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 clip = viewProjection() * glm::vec4(world, 1.0f);
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  // The point lies in the camera's own plane, where the perspective division is undefined, so the
  // viewport centre stands in.
  if (std::fabs(clip.w) < 1e-8f) return {0.5f, 0.5f, view.z};
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // z is the depth along the camera's forward axis in world units, negative behind it, not the
  // projected depth.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  // Pixel rows count downwards: on 800 x 600, viewport (0.25, 0.75) becomes (200, 150).
  return {v.x * pixelWidth(), (1.0f - v.y) * pixelHeight(), v.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
  // Undoes the pixel mapping: (200, 150) on 800 x 600 gives (-0.5, 0.5).
  float nx = pixel.x / pixelWidth() * 2.0f - 1.0f;
  float ny = 1.0f - pixel.y / pixelHeight() * 2.0f;
  glm::mat4 inv = glm::inverse(viewProjection());
  // Depths -1 and 1 are the near and far planes of this projection, so the ray starts on the near
  // plane, not at the eye.
  glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
  glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Camera::Frustum Camera::ViewFrustum() const {
  glm::mat4 m = viewProjection();
  // Gribb-Hartmann planes.
  glm::vec4 rows[4] = {
      glm::vec4(m[0][0], m[1][0], m[2][0], m[3][0]), glm::vec4(m[0][1], m[1][1], m[2][1], m[3][1]),
      glm::vec4(m[0][2], m[1][2], m[2][2], m[3][2]), glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3])};
  // Normals point inwards and are not unit length, so only the sign of a plane distance is
  // meaningful.
  return {{rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1], rows[3] - rows[1],
           rows[3] + rows[2], rows[3] - rows[2]}};
}

bool Camera::Frustum::Overlaps(const Bounds& b) const {
  if (!b.valid()) return false;
  // A box is out only when wholly behind one plane.
  for (const glm::vec4& p : planes) {
    glm::vec3 n(p);
    // Takes the corner farthest along the normal; if even that is behind the plane, the whole box
    // is. A box near a frustum edge may still pass while outside.
    glm::vec3 positive{n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                       n.z >= 0 ? b.max.z : b.min.z};
    if (glm::dot(n, positive) + p.w < 0) return false;
  }
  return true;
}

bool Camera::IsVisible(const Bounds& b) const {
  return b.valid() && ViewFrustum().Overlaps(b);
}

glm::vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

void Camera::OnEnable() {
  Drawables::Of(gameObject()->world()).cameras.Add(this);
}
void Camera::OnDisable() {
  Drawables::Of(gameObject()->world()).cameras.Remove(this);
}

void Light::OnEnable() {
  Drawables::Of(gameObject()->world()).lights.Add(this);
}
void Light::OnDisable() {
  Drawables::Of(gameObject()->world()).lights.Remove(this);
}
