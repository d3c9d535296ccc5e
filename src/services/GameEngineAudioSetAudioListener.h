#pragma once
// Makes its object the audio service's listener when it is created.
#include "platform/scene/Component.h"

class GameEngineAudioSetAudioListener : public CloneableComponent<GameEngineAudioSetAudioListener> {
 public:
  void Awake() override;
};
