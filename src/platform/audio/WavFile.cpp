/*
 * Converts clips to 16-bit PCM WAV bytes and back. Encode writes a 44-byte header and then the
 * samples. Decode walks the chunks in turn, takes the format from "fmt ", skips ids it doesn't
 * know and returns at the first data chunk. A round trip isn't exact: samples are clamped and
 * rounded, scaled by 32767 on writing and divided by 32768 on reading.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/io/FileOps.h"

namespace {
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint32_t Get32(const std::string& s, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
std::uint16_t Get16(const std::string& s, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    (static_cast<unsigned char>(s[at + 1]) << 8));
}
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}
}  // namespace

std::string WavFile::Encode(const AudioClip& clip) {
  const std::uint32_t channels = static_cast<std::uint32_t>(std::max(1, clip.channels));
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own id and length field: 44 - 8 = 36, plus the data.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);  // PCM
  Put16(s, static_cast<std::uint16_t>(channels));
  Put32(s, static_cast<std::uint32_t>(clip.sampleRate));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400. The next field is the bytes
  // per frame.
  Put32(s, static_cast<std::uint32_t>(clip.sampleRate) * channels * 2);
  Put16(s, static_cast<std::uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (float x : clip.samples()) {
    // Without the clamp, 1.5 would scale to 49151 and wrap to a negative 16-bit value.
    float c = std::clamp(x, -1.0f, 1.0f);
    auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
    Put16(s, static_cast<std::uint16_t>(v));
  }
  return s;
}

bool WavFile::Write(const AudioClip& clip, const std::filesystem::path& path, std::string* error) {
  return Files::AtomicReplace(path, Encode(clip), error);
}

std::optional<AudioClip> WavFile::Decode(const std::string& b, std::string* error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    Fail(error, "not a WAV file");
    return std::nullopt;
  }
  AudioClip clip;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    std::uint32_t len = Get32(b, at + 4);
    size_t body = at + 8;
    // The loop condition keeps body within b.size(), so this subtraction can't wrap, whereas body
    // + len could where size_t has 32 bits.
    if (len > b.size() - body) {
      Fail(error, "truncated chunk");
      return std::nullopt;
    }
    if (id == "fmt ") {
      // Within the chunk, the format tag is at 0, channels at 2, sample rate at 4 and bits per
      // sample at 14. The length test comes first so that these reads stay inside it.
      if (len < 16 || Get16(b, body) != 1 || Get16(b, body + 14) != 16) {
        Fail(error, "only 16-bit PCM is read");
        return std::nullopt;
      }
      clip.channels = Get16(b, body + 2);
      clip.sampleRate = static_cast<int>(Get32(b, body + 4));
      if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0) {
        Fail(error, "unsupported channel count or sample rate");
        return std::nullopt;
      }
      haveFormat = true;
    } else if (id == "data") {
      // The data chunk ends the walk, so a later format could not be applied and the clip would
      // keep its default 44100 Hz mono.
      if (!haveFormat) {
        Fail(error, "data before format");
        return std::nullopt;
      }
      std::vector<float>& samples = clip.samples();
      // Two bytes make a sample, so an odd last byte is dropped.
      samples.resize(len / 2);
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(Get16(b, body + 2 * i)) / 32768.0f;
      return clip;
    }
    // Chunks are padded to an even length that len doesn't include: a 5-byte chunk at 36 is
    // followed by one at 36 + 8 + 6 = 50.
    at = body + len + (len & 1);
  }
  Fail(error, "no audio data");
  return std::nullopt;
}
