#pragma once
// Keeps the horizontal view of the design resolution on any screen by
// recomputing the cameras' vertical field of view.
#include "engine/base/GameEngineSingleton.h"

class Camera;

class GameEngineCamera : public GameEngineSingleton<GameEngineCamera> {
 public:
  float designTimeVerticalFieldOfView = 60.0f;  // degrees
  float designTimeWidth = 1136.0f;
  float designTimeHeight = 640.0f;
  float hFOVInRads = 0.0f;

  // With no camera: every camera of the scene.
  void UpdateCameraFOV_VerticalMinus(Camera* camera = nullptr);
  // The vertical field of view (degrees) that keeps the design's horizontal one.
  float VerticalFieldOfViewFor(float screenWidth, float screenHeight);
};
