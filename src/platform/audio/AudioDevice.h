#pragma once
// The sound output behind AudioSource and AudioListener. The null device
// plays silently but keeps time, so "is it still playing?" works headless.
#include <map>

#include "platform/audio/AudioClip.h"

using VoiceId = int;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a clip after `delay` seconds of real time; returns 0 when it cannot.
  virtual VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                       float delay) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
  // Pauses or resumes all output (the listener's pause).
  virtual void SetPaused(bool paused) = 0;
  // Called once a frame with the real frame time.
  virtual void Update(float realDt) = 0;
  virtual const char* name() const = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
               float delay) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
  void SetMasterVolume(float volume) override { master_ = volume; }
  float masterVolume() const override { return master_; }
  void SetPaused(bool paused) override { paused_ = paused; }
  void Update(float realDt) override;
  const char* name() const override { return "null"; }

  // For tests: what was started, in order.
  struct Played {
    std::string clip;
    float volume;
  };
  const std::vector<Played>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  struct Voice {
    double remaining;  // seconds until it ends (delay included)
    bool loop;
    float volume;
  };
  std::map<VoiceId, Voice> voices_;
  std::vector<Played> played_;
  VoiceId next_ = 1;
  float master_ = 1.0f;
  bool paused_ = false;
};
