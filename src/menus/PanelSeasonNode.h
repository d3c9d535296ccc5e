#pragma once
// One page of the competition pager: logo, name, info and the numbers of
// trophies won. Its elements are found by name below the node.
#include "platform/scene/Component.h"

class Image;
class Text;
struct SeasonDefinition;

class PanelSeasonNode : public Component {
 public:
  Image* imageLogo = nullptr;
  Text* labelSeasonName = nullptr;
  Text* labelSeasonInfo = nullptr;
  Text* trophyGold = nullptr;
  Text* trophySilver = nullptr;
  Text* trophyBronze = nullptr;
  Image* imageTrophyGold = nullptr;
  Image* imageTrophySilver = nullptr;
  Image* imageTrophyBronze = nullptr;
  SeasonDefinition* seasonDefinition = nullptr;

  void SetSeason(SeasonDefinition* season);
  // Shows the competition again (its trophies may have changed).
  void Refresh();

  void Awake() override;
};
