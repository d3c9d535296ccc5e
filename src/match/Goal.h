#pragma once
// The goal net: shakes when the ball hits a back net (the ball sends
// "NetHit" to the goal object), the back parts swinging in x and the roof
// and side parts stretching with them.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Ball;

class Goal : public CloneableComponent<Goal> {
 public:
  float amplitude = 0.0f;
  float amplitudeTarget = 0.0f;
  float angle = 0.0f;
  GameObject* netBack1 = nullptr;
  GameObject* netBack2 = nullptr;
  GameObject* netTop1 = nullptr;
  GameObject* netTop2 = nullptr;
  GameObject* netSide1 = nullptr;
  GameObject* netSide2 = nullptr;
  GameObject* netSide3 = nullptr;
  GameObject* netSide4 = nullptr;
  glm::vec3 netBack1Pos{0.0f}, netBack2Pos{0.0f};
  glm::vec3 netTop1Sca{1.0f}, netTop2Sca{1.0f};
  glm::vec3 netSide1Sca{1.0f}, netSide2Sca{1.0f}, netSide3Sca{1.0f}, netSide4Sca{1.0f};
  Ball* ball = nullptr;  // the ball whose speed a "NetHit" message measures

  void NetHit(const Ball& ball);

  void Start() override;
  void Update() override;
  void OnMessage(std::string_view message) override;
};
