#pragma once
// Quits the application when Escape (or a controller's Back) goes down; on the
// splash and loading screens, where there is no menu to ask from.
#include "platform/scene/Component.h"

class QuitOnEscapeOrBack : public Component {
 public:
  void Update() override;
};
