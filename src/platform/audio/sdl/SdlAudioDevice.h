#pragma once
// Sound output through SDL2_mixer: every voice is a mixer channel playing a
// clip converted once to the device's format (and cached while it is used).
// Delayed starts count real time in Update, like the null device.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 32;

  // Opens the default output; nothing plus `why` when there is none.
  static std::unique_ptr<SdlAudioDevice> Open(std::string* why);
  // The device the game runs with: SDL's when one opens, else the null device
  // after one log line; sound never stops the game.
  static std::unique_ptr<AudioDevice> OpenOrNull();

  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(const AudioClipPtr& clip, float volume, float pitch, bool loop,
               float delay) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override { return master_; }
  void SetPaused(bool paused) override;
  void Update(float realDt) override;
  const char* name() const override { return "sdl"; }

  // Converted clips held now (for tests of the cache).
  int cachedChunks() const { return static_cast<int>(chunks_.size()); }

 private:
  SdlAudioDevice(int frequency, unsigned short format, int channels);

  struct Chunk {
    AudioClipPtr clip;
    float pitch;
    std::vector<unsigned char> data;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    Chunk* chunk = nullptr;
    float volume = 1.0f;
    bool loop = false;
    double delay = 0.0;  // seconds still to wait; <0 once started
    int channel = -1;
  };

  Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
  bool Start(VoiceId id, Voice& v);
  void ApplyVolume(const Voice& v) const;
  bool Sounding(VoiceId id, const Voice& v) const;
  void PurgeChunks();

  int frequency_;
  unsigned short format_;
  int outChannels_;
  float master_ = 1.0f;
  bool paused_ = false;
  VoiceId next_ = 1;
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;
  std::vector<std::unique_ptr<Chunk>> chunks_;
};
