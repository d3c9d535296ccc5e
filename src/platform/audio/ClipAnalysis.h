#pragma once
// Measurements of a clip: how loud, how long it is audible, whether it clips,
// and where its energy sits in the spectrum. The sound tests and the
// `sounds` tool read them.
#include "platform/audio/AudioClip.h"

struct ClipStats {
  float length = 0.0f;        // seconds
  float peak = 0.0f;          // largest |sample|
  float rms = 0.0f;           // over the whole clip
  int clipped = 0;            // samples at or beyond full scale
  float audibleStart = 0.0f;  // first and last time above -40 dB of the peak
  float audibleEnd = 0.0f;
  float centroidHz = 0.0f;  // energy-weighted mean frequency
};

class ClipAnalysis {
 public:
  static ClipStats Analyze(const AudioClip& clip);
  // RMS of the clip between two times (seconds), channels averaged.
  static float Rms(const AudioClip& clip, float from, float to);
  // Share (0..1) of the clip's spectral energy between two frequencies.
  static float BandShare(const AudioClip& clip, float loHz, float hiHz);
  // Frequency of the strongest spectral peak between two frequencies.
  static float StrongestFrequency(const AudioClip& clip, float loHz, float hiHz);
};
