#pragma once
// A sound source on a scene object, and the one listener's master volume.
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

class AudioSource : public CloneableComponent<AudioSource> {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play() { PlayDelayed(0.0f); }
  void PlayDelayed(float seconds);
  void Stop();
  bool isPlaying() const;
  // Plays a clip beside whatever this source plays; stopped only by its end.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  // Applies a changed volume to what is playing.
  void ApplyVolume();

  void Awake() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

  AudioSource() = default;
  AudioSource(const AudioSource& o)
      : CloneableComponent(o),
        clip(o.clip),
        volume(o.volume),
        pitch(o.pitch),
        loop(o.loop),
        mute(o.mute),
        playOnAwake(o.playOnAwake) {}

 private:
  VoiceId voice_ = 0;
};

namespace AudioListener {
float volume();
void setVolume(float v);
bool paused();
void setPaused(bool paused);
}  // namespace AudioListener
