#pragma once
// The spectators of one stadium's stands: repaints the crowd pictures when
// the graphics quality asks for fuller or emptier stands.
#include <functional>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

class StandCrowd : public CloneableComponent<StandCrowd> {
 public:
  // The picture of the stands with a share (0..1) of the seats taken.
  std::function<TexturePtr(float density)> paint;
  std::vector<MaterialPtr> materials;  // the stands' crowd surfaces

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  float paintedDensity() const { return painted_; }

 private:
  void Refresh();
  float painted_ = -1.0f;
};
