#pragma once
// Dresses the match's figures in their teams' kits (the kit choice of each
// side from the profile) and the goalkeepers in a colour of their own that
// clashes with neither team. Repaints a figure whose body model changed.
#include <array>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class GameEngineAnimatedCharacter;

class TeamKits : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

  // The goalkeeper shirt for a side: the candidate farthest from both outfield shirts.
  static glm::vec4 GoalkeeperShirt(const glm::vec4& ownShirt, const glm::vec4& otherShirt,
                                   int side);

 private:
  void Paint(int index);
  std::array<GameEngineAnimatedCharacter*, 22> painted_{};
};
