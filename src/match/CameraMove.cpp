#include "match/CameraMove.h"

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"

float CameraMove::FieldOfViewFor(float a) {
  return a < 1.35f ? 11.5f : a < 1.6f ? 11.0f : 10.0f;
}

void CameraMove::Start() {
  orgRotation = transform().rotation();
}

void CameraMove::Reset() {
  follow = nullptr;
  transformTo = nullptr;
  transform().setPosition(basePos);
  transform().setRotation(orgRotation);
}

void CameraMove::TransformTo(Transform* target) {
  transformTo = target;
  transformTimer = 0.0f;
  follow = nullptr;
}

void CameraMove::Follow(GameObject* go, float shiftXpar, float camHeight, float camDistance) {
  follow = go;
  shiftX = shiftXpar;
  Camera* cam = GetComponent<Camera>();
  // Narrow screens get a wider view; the camera rises with it.
  camY = camHeight + ((cam ? cam->fieldOfView : 10.0f) - 10.0f);
  camZ = camDistance;
  transformTo = nullptr;
}

bool CameraMove::MarkerInView(Camera& cam, GameObject* marker) const {
  if (!marker) return false;
  auto* r = marker->GetComponent<MeshRenderer>();
  if (r) return cam.IsVisible(r->bounds());
  // A marker without a renderer counts as a point.
  Bounds b;
  b.Encapsulate(marker->transform().position());
  return cam.IsVisible(b);
}

void CameraMove::Update() {
  Camera* cam = GetComponent<Camera>();
  float aspect = Screen::height() > 0 ? float(Screen::width()) / Screen::height() : 16.0f / 9.0f;
  if (cam) cam->fieldOfView = FieldOfViewFor(aspect);
  const float dtf = Time::deltaTime() * 60.0f;
  Transform& t = transform();
  if (transformTo) {
    glm::vec3 c = t.position();
    t.setPosition(c + (transformTo->position() - c) * Mathf::Clamp01(0.05f * transformTimer));
    t.setRotation(
        glm::slerp(t.rotation(), transformTo->rotation(), Mathf::Clamp01(0.04f * transformTimer)));
    transformTimer += 0.01f * dtf;
    return;
  }
  glm::vec3 d{0.0f};
  if (follow) {
    glm::vec3 b = follow->transform().position(), c = t.position();
    d.x = 0.9f * b.x - c.x + shiftX;
    d.y = camY + (b.y < 0 ? 0.0f : 0.3f * b.y) - c.y;
    d.z = camZ + 0.6f * b.z - c.z;
    if (cam) {
      if (d.x < 0 && MarkerInView(*cam, maxLeft)) d.x = 0;
      if (d.x > 0 && MarkerInView(*cam, maxRight)) d.x = 0;
      if (d.z < 0 && MarkerInView(*cam, maxBottom)) d.z = 0;
      if (d.z > 0 && MarkerInView(*cam, maxTop)) d.z = 0;
    }
  }
  if (glm::dot(d, d) > 0.05f) t.setPosition(t.position() + d * 0.035f * dtf);
}
