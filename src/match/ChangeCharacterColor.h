#pragma once
// The kit preview of the game-settings menu: one body model in one of the
// four kits of a team. Also the painter every figure's kit goes through.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class GameEngineAnimatedCharacter;
class PlayerProfile;
struct TeamDefinition;

class ChangeCharacterColor : public Component {
 public:
  static constexpr int kKits = 4;

  TeamDefinition* teamDefinition = nullptr;
  GameEngineAnimatedCharacter* animatedCharacter = nullptr;
  bool isGoalie = false;
  int32_t colorIndex = 0;
  float fastSwipeThreshold = 10.0f;
  // Where the choice goes: PlayerProfile.teamColors[side], side 0 or 1.
  PlayerProfile* profile = nullptr;
  int side = 0;
  // The click sound of menus; the audio service plugs in here.
  std::function<void()> playClick;

  int pageCount() const { return kKits; }
  void NextColor();
  void PrevColor();
  // A horizontal drag of deltaX pixels: left gives the next kit, right the previous.
  void OnDragEnd(float deltaX);
  void Repaint();

  // Kit 0 first kit, 1 second kit, 2 and 3 the alternatives; false for another index.
  static bool KitColors(const TeamDefinition& def, int colorIndex, glm::vec4& pants,
                        glm::vec4& shirt, glm::vec4& socks);
  // Paints shirt, pants and socks into the model's kit slots (1, or 2 for a
  // goalkeeper model with more than four materials); black turns dark grey.
  static void SetColor(GameEngineAnimatedCharacter* animatedCharacter, glm::vec4 colPants,
                       glm::vec4 colShirt, glm::vec4 colSocks, bool isGoalie);

 private:
  void Step(int delta);
};
