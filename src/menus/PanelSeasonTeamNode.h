#pragma once
// One page of the competition menu's team pager: the team and its best
// three trophies in that competition.
#include "platform/scene/Component.h"

class Image;
class Text;
struct SeasonDefinition;
struct TeamDefinition;

class PanelSeasonTeamNode : public Component {
 public:
  Image* imageLogo = nullptr;
  Text* labelTeamName = nullptr;
  Text* labelTeamValues = nullptr;
  Image* imageTrophy1 = nullptr;
  Image* imageTrophy2 = nullptr;
  Image* imageTrophy3 = nullptr;
  TeamDefinition* teamDefinition = nullptr;

  void Set(const SeasonDefinition& season, TeamDefinition* team);
  void Awake() override;
};
