#pragma once
// One series of the knock-out tree: both teams and the score. The tree's
// nodes are named "PanelKnockoutNode.x.y" after their slot.
#include "platform/scene/Component.h"

class Image;
class Text;

class PanelKnockoutNode : public Component {
 public:
  Text* labelScore = nullptr;
  Text* labelTeamLeft = nullptr;
  Text* labelTeamRight = nullptr;
  Image* logoTeamLeft = nullptr;
  Image* logoTeamRight = nullptr;
  Image* background = nullptr;  // tinted by the slot's state

  void Awake() override;
};
