/*
 * Holds either plain samples or a shared deferred block whose maker runs on first access. Reading
 * through the const samples() fills that block once for the copies that share it; the non-const
 * samples() copies the result into this clip and drops the block, so edits stay private. frames()
 * and ready() answer without running the maker.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/io/Log.h"

struct AudioClip::Deferred {
  int frames = 0;
  Maker make;
  std::once_flag once;
  std::atomic<bool> made{false};
  std::vector<float> samples;
};

AudioClip::AudioClip(std::string name_, int sampleRate_, int channels_, int frames, Maker make)
    : name(std::move(name_)),
      sampleRate(sampleRate_),
      channels(channels_),
      deferred_(std::make_shared<Deferred>()) {
  deferred_->frames = std::max(0, frames);
  deferred_->make = std::move(make);
}

const std::vector<float>& AudioClip::samples() const {
  if (!deferred_) return samples_;
  Deferred& d = *deferred_;
  std::call_once(d.once, [&] {
    std::vector<float> s = d.make ? d.make() : std::vector<float>{};
    const size_t want = static_cast<size_t>(d.frames) * static_cast<size_t>(std::max(0, channels));
    if (s.size() != want) {
      Log::Warning("AudioClip: '" + name + "' came out " + std::to_string(s.size()) +
                   " samples long instead of " + std::to_string(want));
      // frames() has already promised this length, so 100 stereo frames must come out as 200
      // floats, cut or padded with silence.
      s.resize(want, 0.0f);
    }
    d.samples = std::move(s);
    // Frees whatever the maker captured.
    d.make = nullptr;
    // Release pairs with the acquire in ready(), so a thread that sees true also sees the finished
    // samples.
    d.made.store(true, std::memory_order_release);
  });
  return d.samples;
}

std::vector<float>& AudioClip::samples() {
  if (deferred_) {
    // Whoever edits the samples gets a clip of its own.
    samples_ = static_cast<const AudioClip&>(*this).samples();
    deferred_.reset();
  }
  return samples_;
}

bool AudioClip::ready() const {
  return !deferred_ || deferred_->made.load(std::memory_order_acquire);
}

int AudioClip::frames() const {
  if (deferred_) return deferred_->frames;
  return channels > 0 ? static_cast<int>(samples_.size()) / channels : 0;
}
