/*
 * Sets the camera's zoom from the screen shape in each frame and then moves it in one of two ways:
 * a glide to a fixed transform or a smoothed pursuit of an object. TransformTo and Follow each
 * cancel the other's target, and Reset cancels both. With neither set, the camera stays where it
 * is.
 */
#include "match/CameraMove.h"

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/util/MathUtil.h"

// 4:3 (1.33) gives 11.5, 3:2 gives 11 and 16:9 gives 10.
float CameraMove::FieldOfViewFor(float a) {
  return a < 1.35f ? 11.5f : a < 1.6f ? 11.0f : 10.0f;
}

void CameraMove::Start() {
  orgRotation = transform().rotation();
}

// Restores the rotation that Start saved, so Start must have run.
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

// The mesh and each link up to the root form the cache key, since a moved parent shifts the world
// box as well. The marker must not be null, and the result refers into box.
const Bounds& CameraMove::MarkerBounds(MarkerBox& box, GameObject* marker) {
  auto* r = marker->GetComponent<MeshRenderer>();
  const Mesh* mesh = r ? r->mesh.get() : nullptr;
  std::vector<Link>& chain = chainScratch_;
  chain.clear();
  for (const Transform* t = &marker->transform(); t; t = t->parent())
    chain.push_back({t, t->parent(), t->localPosition(), t->localScale(), t->localRotation()});
  if (box.marker == marker && box.mesh == mesh && box.chain == chain) return box.bounds;
  box.marker = marker;
  box.mesh = mesh;
  box.chain = chain;
  if (r) {
    box.bounds = r->bounds();
  } else {
    // A marker without a renderer counts as a point.
    box.bounds = Bounds();
    box.bounds.Encapsulate(marker->transform().position());
  }
  return box.bounds;
}

bool CameraMove::MarkerInView(const Camera::Frustum& view, MarkerBox& box, GameObject* marker) {
  return marker && view.Overlaps(MarkerBounds(box, marker));
}

void CameraMove::Update() {
  Camera* cam = GetComponent<Camera>();
  float aspect = Screen::height() > 0 ? float(Screen::width()) / Screen::height() : 16.0f / 9.0f;
  if (cam) cam->fieldOfView = FieldOfViewFor(aspect);
  const float dtf = Time::deltaTime() * 60.0f;
  Transform& t = transform();
  if (transformTo) {
    glm::vec3 c = t.position();
    // The weight starts at zero and grows with the timer, so the glide sets off gently. It has no
    // end of its own: the camera keeps tracking the target until another mode is chosen.
    t.setPosition(c + (transformTo->position() - c) * Mathf::Clamp01(0.05f * transformTimer));
    t.setRotation(
        glm::slerp(t.rotation(), transformTo->rotation(), Mathf::Clamp01(0.04f * transformTimer)));
    transformTimer += 0.01f * dtf;
    return;
  }
  glm::vec3 d{0.0f};
  if (follow) {
    glm::vec3 b = follow->transform().position(), c = t.position();
    // A ball at x = 20 draws the camera to 18 plus shiftX; it follows 60% of the movement in z and
    // 30% of the height.
    d.x = 0.9f * b.x - c.x + shiftX;
    d.y = camY + (b.y < 0 ? 0.0f : 0.3f * b.y) - c.y;
    d.z = camZ + 0.6f * b.z - c.z;
    if (cam) {
      const Camera::Frustum view = cam->ViewFrustum();
      // Only movement toward a visible edge marker is cancelled. Without the sign test the camera
      // could not turn back from the edge.
      if (d.x < 0 && MarkerInView(view, markerBoxes_[0], maxLeft)) d.x = 0;
      if (d.x > 0 && MarkerInView(view, markerBoxes_[1], maxRight)) d.x = 0;
      if (d.z < 0 && MarkerInView(view, markerBoxes_[2], maxBottom)) d.z = 0;
      if (d.z > 0 && MarkerInView(view, markerBoxes_[3], maxTop)) d.z = 0;
    }
  }
  // Gaps below about 0.22 units are ignored. Otherwise 3.5% of the gap closes per 1/60 s, so a
  // frame of 1/30 s closes 7%.
  if (glm::dot(d, d) > 0.05f) t.setPosition(t.position() + d * 0.035f * dtf);
}
