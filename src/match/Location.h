#pragma once
// One stadium under the scene object "Locations"; the match keeps the one
// whose number it picks and switches the others off.
#include "platform/scene/Component.h"

class Location : public CloneableComponent<Location> {
 public:
  int no = 0;
};
