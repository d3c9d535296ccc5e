/*
 * Rains confetti from a fixed pool of pieces. Start fills the pool with inactive pieces; Update
 * turns elapsed real time into slots, and each slot may, by chance, start the next piece in the
 * ring. Pieces return to the pool by deactivating themselves.
 */
#include "menus/GlitterManager.h"

#include <cmath>

#include "menus/Glitter.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Random.h"

namespace {
GameObject* DefaultPiece(GameObject* parent) {
  GameObject* piece = GameObject::Create("Glitter", parent);
  auto* rt = piece->AddComponent<RectTransform>();
  // Anchored to the parent's lower left corner, so positions from 0 to the emitter's width and
  // height cover its area.
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->sizeDelta = {14.0f, 8.0f};
  auto* img = piece->AddComponent<Image>();
  img->raycastTarget = false;  // confetti never takes a click
  piece->AddComponent<Glitter>();
  return piece;
}
}  // namespace

void GlitterManager::Start() {
  isEmitting = true;
  collectedDeltaTime = 0.0f;
  InitGlitters();
  isEmitting = true;
}

void GlitterManager::InitGlitters() {
  // Old pieces go first, so a repeated call doesn't pile up pools.
  for (Glitter* g : glitters)
    if (g) GameObject::Destroy(g->gameObject());
  glitters.clear();
  for (int i = 0; i < MAX_CNT_GLITTER; ++i) {
    GameObject* piece = glitterTemplate ? GameObject::Instantiate(glitterTemplate, gameObject())
                                        : DefaultPiece(gameObject());
    Glitter* g = piece->GetComponent<Glitter>();
    if (!g) g = piece->AddComponent<Glitter>();
    // Inactive is what marks a piece as free.
    piece->SetActive(false);
    glitters.push_back(g);
  }
}

void GlitterManager::Update() {
  if (!isEmitting || glitters.empty()) return;
  collectedDeltaTime += Time::unscaledDeltaTime();
  // The emitter's rectangle in canvas units, which the pieces are placed in.
  auto* rt = GetComponent<RectTransform>();
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  // The screen rectangle is divided by the canvas scale: 1920 pixels at a factor of 1.5 are 1280
  // units. The fallback of 1 avoids dividing by zero.
  const float k = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  const Rect r = rt ? rt->screenRect() : Rect{};
  const glm::vec3 scale = transform().localScale();
  const float w = r.width / k * scale.x, h = r.height / k * scale.y;
  // Whole slots only, the rest is carried over: 0.25 s collected at a delta of 0.1 gives two slots
  // and keeps about 0.05. The delta must be above 0.
  const int slots = static_cast<int>(std::floor(collectedDeltaTime / activationDelta));
  for (int i = 0; i < slots; ++i) {
    collectedDeltaTime -= activationDelta;
    // A draw of 30 passes only if the chance is above 30; a failed draw still uses up its slot.
    if (static_cast<float>(Random::Range(0, 100)) >= glitterChance) continue;
    if (Glitter* g = GetInactiveGlitter()) {
      g->gameObject()->SetActive(true);
      g->gameObject()->SetAsFirstSibling();
      g->Activate(0.0f, w, h, -50.0f);
    }
  }
}

// Looks at one piece per call and moves on even if it is busy, in which case the slot starts
// nothing. After the last index it wraps to 0.
Glitter* GlitterManager::GetInactiveGlitter() {
  if (glitters.empty()) return nullptr;
  lastActivatedIndex = (lastActivatedIndex + 1) % static_cast<int32_t>(glitters.size());
  Glitter* g = glitters[lastActivatedIndex];
  return g && !g->gameObject()->activeSelf() ? g : nullptr;
}

void GlitterManager::DeactivateAllGlitter() {
  for (Glitter* g : glitters)
    if (g) g->Deactivate();
}

// Clears the falling pieces at once and lets emission go on with the same pool.
void GlitterManager::Reset() {
  DeactivateAllGlitter();
  isEmitting = true;
}
