/*
 * Turns a clip's samples into checksummed bytes and back, refusing what doesn't match the caller's
 * expectations. Write encodes and passes the bytes to Files::AtomicReplace; Read loads them and
 * hands them to Decode, which checks magic, format, size and checksum before it builds the
 * samples. A file made for another rate, channel count or length is turned down, not converted.
 */
#include "platform/audio/ClipCacheFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/io/FileOps.h"

namespace {
constexpr char kMagic[8] = {'B', 'Q', 'C', 'L', 'I', 'P', '0', '1'};
// Magic at 0, sample rate at 8, channels at 12, frames at 16, a zero word at 20, checksum at 24,
// samples from 32 on. Encode writes in this order and Decode reads by these offsets, so they must
// change together.
constexpr size_t kHeader = 32;

void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put64(std::string& s, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
std::uint32_t Get32(const std::string& s, size_t at) {
  std::uint32_t v = 0;
  // Without the unsigned char step, a byte of 0xff in a signed char would widen to all ones and
  // overwrite the higher bytes.
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}
std::uint64_t Get64(const std::string& s, size_t at) {
  return Get32(s, at) | (std::uint64_t(Get32(s, at + 4)) << 32);
}

// FNV-1a over the sample bytes as stored.
std::uint64_t Checksum(const char* data, size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

bool Fail(std::string* why, const char* what) {
  if (why) *why = what;
  return false;
}
}  // namespace

namespace ClipCacheFile {
std::string Encode(int sampleRate, int channels, const std::vector<float>& samples) {
  std::string body;
  body.reserve(samples.size() * 4);
  // The bit pattern is stored, so each float comes back exactly; 1.0f becomes the bytes 00 00 80
  // 3f.
  for (float x : samples) Put32(body, std::bit_cast<std::uint32_t>(x));
  std::string s(kMagic, sizeof kMagic);
  s.reserve(kHeader + body.size());
  Put32(s, static_cast<std::uint32_t>(sampleRate));
  Put32(s, static_cast<std::uint32_t>(channels));
  Put32(s, static_cast<std::uint32_t>(channels > 0 ? samples.size() / channels : 0));
  Put32(s, 0);  // reserved
  Put64(s, Checksum(body.data(), body.size()));
  return s + body;
}

std::optional<std::vector<float>> Decode(const std::string& b, int sampleRate, int channels,
                                         int frames, std::string* why) {
  if (b.size() < kHeader || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) {
    Fail(why, "not a clip cache file");
    return std::nullopt;
  }
  if (Get32(b, 8) != static_cast<std::uint32_t>(sampleRate) ||
      Get32(b, 12) != static_cast<std::uint32_t>(channels) ||
      Get32(b, 16) != static_cast<std::uint32_t>(frames)) {
    Fail(why, "a clip of another format or length");
    return std::nullopt;
  }
  const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  // The exact size keeps the reads below inside the buffer: 1000 stereo frames need 32 + 8000
  // bytes.
  if (channels <= 0 || frames < 0 || b.size() != kHeader + 4 * count) {
    Fail(why, "cut short or too long");
    return std::nullopt;
  }
  const char* body = b.data() + kHeader;
  if (Get64(b, 24) != Checksum(body, 4 * count)) {
    Fail(why, "damaged samples");
    return std::nullopt;
  }
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = std::bit_cast<float>(Get32(b, kHeader + 4 * i));
  return out;
}

bool Write(const std::filesystem::path& path, int sampleRate, int channels,
           const std::vector<float>& samples, std::string* error) {
  return Files::AtomicReplace(path, Encode(sampleRate, channels, samples), error);
}

std::optional<std::vector<float>> Read(const std::filesystem::path& path, int sampleRate,
                                       int channels, int frames, std::string* why) {
  // The size a matching file has, given to ReadAll as its limit. Negative counts are taken as 0,
  // since they would wrap to huge values as size_t.
  const size_t limit =
      kHeader + 4 * static_cast<size_t>(std::max(0, frames)) * std::max(0, channels);
  auto bytes = Files::ReadAll(path, limit, why);
  if (!bytes) return std::nullopt;
  return Decode(*bytes, sampleRate, channels, frames, why);
}
}  // namespace ClipCacheFile
