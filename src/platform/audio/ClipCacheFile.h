#pragma once
// A clip's samples kept on disk between runs, so sounds made by code once
// are read back on the next start: a 32-byte header (magic, sample rate,
// channels, frames, a checksum of the samples) and the float samples,
// little-endian.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ClipCacheFile {
// The file's bytes.
std::string Encode(int sampleRate, int channels, const std::vector<float>& samples);
// The samples, when the bytes are a whole, undamaged file of exactly this
// format and length; nothing (and why) otherwise.
std::optional<std::vector<float>> Decode(const std::string& bytes, int sampleRate, int channels,
                                         int frames, std::string* why);
// Writes the file atomically; false plus `error` on failure.
bool Write(const std::filesystem::path& path, int sampleRate, int channels,
           const std::vector<float>& samples, std::string* error);
// Decode() of the file; nothing when it is missing or unusable.
std::optional<std::vector<float>> Read(const std::filesystem::path& path, int sampleRate,
                                       int channels, int frames, std::string* why);
}  // namespace ClipCacheFile
