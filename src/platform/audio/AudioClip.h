#pragma once
// A sound in memory: 32-bit float samples, interleaved when stereo.
//
// A clip may be deferred: its length is known at once and its samples are
// made the first time anyone asks for them, on whichever thread asks first.
// A match that only keeps, times or counts its sounds never makes them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
 public:
  using Maker = std::function<std::vector<float>()>;

  AudioClip() = default;
  // A deferred clip of `frames` frames; `make` runs at most once. What it
  // returns is cut or padded to that length, so the length never changes.
  AudioClip(std::string name, int sampleRate, int channels, int frames, Maker make);

  std::string name;
  int sampleRate = 44100;
  int channels = 1;

  // Makes a deferred clip's samples first (other threads asking meanwhile wait).
  const std::vector<float>& samples() const;
  std::vector<float>& samples();
  // False while a deferred clip's samples are still to be made.
  bool ready() const;

  int frames() const;
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }

 private:
  struct Deferred;
  std::vector<float> samples_;
  std::shared_ptr<Deferred> deferred_;  // shared by copies made before the samples
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;
