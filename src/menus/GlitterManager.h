#pragma once
// Confetti over a rectangle of a menu (the trophy screen, the skill game's
// result): 50 pieces made from a template, started in turn from the top edge.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

class Glitter;
class GameObject;

class GlitterManager : public CloneableComponent<GlitterManager> {
 public:
  static constexpr int MAX_CNT_GLITTER = 50;

  GameObject* glitterTemplate = nullptr;  // the piece; a small rectangle when none is set
  bool isEmitting = false;
  std::vector<Glitter*> glitters;
  float glitterChance = 10.0f;  // percent per emission slot
  int32_t lastActivatedIndex = 0;
  float collectedDeltaTime = 0.0f;
  float activationDelta = 0.01f;  // seconds per emission slot

  void Start() override;
  void Update() override;

  void InitGlitters();
  void Reset();
  // The next piece in turn, or none when that one is still falling.
  Glitter* GetInactiveGlitter();
  void DeactivateAllGlitter();
};
