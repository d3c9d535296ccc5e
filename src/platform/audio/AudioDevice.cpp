/*
 * Plays nothing but counts each voice down in real time. Play adds a voice holding its delay plus
 * length, and Update wears it down and erases it at zero; a looping voice stays until Stop.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>

VoiceId NullAudioDevice::Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                              float delay) {
  if (!clip) return 0;
  // Pitch 2 makes a 3 s clip last 1.5 s; the floor keeps a zero or negative pitch from dividing by
  // zero or giving a negative length.
  double len = clip->length() / std::max(0.01f, pitch);
  VoiceId id = next_++;
  voices_[id] = {std::max(0.0f, delay) + len, loop, volume};
  played_.push_back({clip->name, volume});
  return id;
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

void NullAudioDevice::Update(float realDt) {
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    it->second.remaining -= realDt;
    if (it->second.remaining <= 0.0 && !it->second.loop)
      it = voices_.erase(it);
    else
      ++it;
  }
}
