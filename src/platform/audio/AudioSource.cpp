/*
 * Forwards playback to the application's audio device and remembers one voice id, where 0 means
 * none. Starting again stops that voice first. One-shots are started without keeping their id, so
 * Stop, isPlaying and ApplyVolume don't reach them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/app/Application.h"

namespace {
AudioDevice& Device() {
  return Application::current().audio();
}
// Kept here because AudioDevice can be paused but has no way to ask whether it is.
bool gListenerPaused = false;
}  // namespace

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::PlayDelayed(float seconds) {
  Stop();
  if (!clip) return;
  voice_ = Device().Play(clip, mute ? 0.0f : volume, pitch, loop, seconds);
}

void AudioSource::Stop() {
  if (voice_) Device().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  return voice_ && Device().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (oneShot) Device().Play(oneShot, mute ? 0.0f : volume * volumeScale, pitch, false, 0.0f);
}

void AudioSource::ApplyVolume() {
  // The device got the volume as a number at the start, so a changed volume or mute field is heard
  // only after this call.
  if (voice_) Device().SetVolume(voice_, mute ? 0.0f : volume);
}

namespace AudioListener {
float volume() {
  return Device().masterVolume();
}
void setVolume(float v) {
  Device().SetMasterVolume(v);
}
bool paused() {
  return gListenerPaused;
}
void setPaused(bool p) {
  gListenerPaused = p;
  Device().SetPaused(p);
}
}  // namespace AudioListener
