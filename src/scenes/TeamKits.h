#pragma once
// Dresses the match's figures in their teams' kits (the kit choice of each
// side from the profile) and the goalkeepers in a colour of their own that
// clashes with neither team. Repaints a figure whose body model changed.
#include <array>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class GameEngineAnimatedCharacter;
struct MatchSettings;

class TeamKits : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

  // The kit choice (0-3) a side plays in: the match settings', except that
  // team 2 changes a kit that clashes with team 1's (KitClash).
  static int KitChoice(const MatchSettings& settings, int side);

 private:
  void Paint(int index);
  std::array<GameEngineAnimatedCharacter*, 22> painted_{};
};
