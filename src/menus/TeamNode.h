#pragma once
// A team card: the name in capitals, the logo and a line of strengths. It
// fills itself when it starts with a team, or at once when given one later.
#include <string>

#include "platform/scene/Component.h"

class Image;
class Text;
struct TeamDefinition;

class TeamNode : public CloneableComponent<TeamNode> {
 public:
  TeamDefinition* teamDefinition = nullptr;
  Text* labelName = nullptr;
  Image* logo = nullptr;
  Text* stats = nullptr;

  // "Goal:{0}  Offense:{1}  Defense:{2}" with the team's values.
  static std::string StatsText(const TeamDefinition& team);
  void SetTeam(TeamDefinition* team);

  void Awake() override;
  void Start() override;
};
