// Reads a video file back with FFmpeg's libraries: its size, its tags and
// every picture as RGBA, for the tests of what the game writes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct VideoFile {
  bool ok = false;
  std::string error;
  std::string codec;
  int width = 0, height = 0;
  double fps = 0.0;
  std::map<std::string, std::string> tags;
  std::vector<std::vector<std::uint8_t>> frames;  // RGBA, top row first

  static VideoFile Read(const std::string& path);
};

// The mean over pixels of |a - b| per channel (0-255).
double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The spread of a picture's brightness: a blank picture has almost none.
double BrightnessSpread(const std::vector<std::uint8_t>& rgba);
