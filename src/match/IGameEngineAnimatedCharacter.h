#pragma once
// Told about each body of a body model when it turns into a ragdoll.
class Rigidbody;
class GameEngineAnimatedCharacter;

class IGameEngineAnimatedCharacter {
 public:
  virtual ~IGameEngineAnimatedCharacter() = default;
  virtual void EnableRagdollForBody(Rigidbody* body, GameEngineAnimatedCharacter* character) = 0;
};
