#pragma once
// One confetti piece of a menu: it falls and drifts from where it started,
// spins and flutters (its height grows and shrinks), and leaves below a line.
#include "platform/scene/Component.h"

class Image;

class Glitter : public CloneableComponent<Glitter> {
 public:
  enum class ScaleMode { Grow = 0, Shrink = 1 };

  Image* spriteRenderer = nullptr;           // the piece's picture (found on the object when unset)
  float deactivationY = 0.0f;                // below this height it disappears
  float sideX = 0.0f;                        // width of the emitting area
  float fallSpeed = 0.0f, sideSpeed = 0.0f;  // canvas units per second
  float rotationChange = 0.0f;               // degrees per second
  float baseScale = 1.0f;                    // largest vertical scale
  float scaleSpeed = 0.0f;                   // change of the vertical scale per frame
  ScaleMode scaleMode = ScaleMode::Shrink;

  // Starts the piece at a random x in [minX, maxX] at height actY, in its
  // emitter's units; it disappears below deacY.
  void Activate(float minX, float maxX, float actY, float deacY);
  void Deactivate();

  void Awake() override;
  void Update() override;
};
