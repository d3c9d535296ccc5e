/*
 * Hands its own object to the audio service as soon as it awakes.
 */
#include "services/GameEngineAudioSetAudioListener.h"

#include "services/GameEngineAudio.h"

void GameEngineAudioSetAudioListener::Awake() {
  if (GameEngineAudio* audio = GameEngineAudio::Instance()) audio->SetAudioListener(gameObject());
}
