#pragma once
// The one random source of the game. Seeded from the clock unless a seed is
// given (--seed), so a match or a test can be replayed exactly.
#include <cstdint>

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static void InitFromClock();
  static std::uint64_t seed();

  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform in [min, max); max is never drawn. Returns min when max <= min.
  static int Range(int min, int max);
  // Uniform in [0, 1].
  static float value();
  // The float draw from raw bits: 0 gives min, 0xFFFFFFFF gives max.
  static float RangeFromBits(std::uint32_t bits, float min, float max);
  // Raw 32 random bits.
  static std::uint32_t NextUInt();
};
