#pragma once
// One row of the competition table (a team, or a group's header row).
#include "platform/scene/Component.h"

class Image;
class Text;

class PanelRoundTableEntry : public Component {
 public:
  Image* imageLogo = nullptr;
  Text* labelTeam = nullptr;
  Text* labelGames = nullptr;
  Text* labelWin = nullptr;
  Text* labelDraw = nullptr;
  Text* labelLoss = nullptr;
  Text* labelPoints = nullptr;
  Image* panelHighlight = nullptr;
  Image* imageRank = nullptr;

  void Awake() override;
};
