/*
 * Gives a ball its visible sphere as a child object, with a patch texture computed in code. Mesh
 * and texture are made on first use and shared by later balls, while each ball gets its own
 * material.
 */
#include "scenes/BallLooks.h"

#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/util/MathUtil.h"

namespace BallLooks {
namespace {
TexturePtr PatchTexture() {
  static TexturePtr tex = [] {
    // Twelve patches at the corners of an icosahedron, on a longitude/latitude map.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    // Normalised, so that a dot product with a pixel's direction is the cosine of the angle
    // between them.
    glm::vec3 corners[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                             {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                             {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& c : corners) c = glm::normalize(c);
    auto tx = std::make_shared<Texture>(256, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 256; ++x) {
        float u = (x + 0.5f) / 256.0f, v = (y + 0.5f) / 128.0f;
        float phi = v * Mathf::PI, th = u * 2.0f * Mathf::PI;
        glm::vec3 d{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
        float best = -1;
        for (const auto& c : corners) best = std::max(best, glm::dot(d, c));
        // The largest dot product belongs to the nearest corner. Rounding can push it just above
        // 1, where acos would give NaN. Neighbouring corners are about 1.107 rad apart, so seam
        // rings ending at 0.53 stay short of the halfway 0.554.
        float angle = std::acos(std::min(1.0f, best));
        glm::u8vec4 col{245, 245, 240, 255};
        if (angle < 0.30f)
          col = {25, 25, 30, 255};
        else if (angle > 0.50f && angle < 0.53f)
          col = {150, 150, 150, 255};  // seams
        tx->SetPixel(x, y, col);
      }
    tx->MarkChanged();
    return tx;
  }();
  return tex;
}
}  // namespace

void Add(GameObject* ball, float radius) {
  if (!ball) return;
  GameObject* look = GameObject::Create("BallMesh", ball);
  auto* r = look->AddComponent<MeshRenderer>();
  static MeshPtr mesh = std::make_shared<Mesh>(MeshFactory::Sphere(1.0f, 20, 14));
  r->mesh = mesh;
  look->transform().setLocalScale(glm::vec3(radius));
  r->material = std::make_shared<Material>();
  r->material->texture = PatchTexture();
  r->material->emission = 0.25f;  // a white ball stays white in the shade
}
}  // namespace BallLooks
