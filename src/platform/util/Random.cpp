/*
 * All draws share one process-wide state: a 64-bit seed is expanded into four words, and each step
 * of the generator yields 32 bits that the public functions scale. A draw before any seeding seeds
 * from the clock. Replaying needs the same seed and the same sequence of draws, and nothing here
 * locks, so threads must not draw at once.
 */
#include "platform/util/Random.h"

#include <chrono>

namespace {
// xoshiro128**: small, fast and the same on every platform (std's
// distributions are not, which would break replays).
struct State {
  std::uint32_t s[4];
  std::uint64_t seed;
};

State gState = [] {
  State st{};
  return st;
}();
bool gSeeded = false;

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint32_t Next() {
  if (!gSeeded) Random::InitFromClock();
  std::uint32_t* s = gState.s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  gState.seed = seed;
  std::uint64_t x = seed;
  // Each call moves x on, and the mixing is one-to-one, so a and b cannot both be 0. An all-zero
  // state would produce zeros for ever.
  std::uint64_t a = SplitMix(x), b = SplitMix(x);
  gState.s[0] = static_cast<std::uint32_t>(a);
  gState.s[1] = static_cast<std::uint32_t>(a >> 32);
  gState.s[2] = static_cast<std::uint32_t>(b);
  gState.s[3] = static_cast<std::uint32_t>(b >> 32);
  gSeeded = true;
}

void Random::InitFromClock() {
  InitState(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// Stays 0 until the first seeding, by an explicit call or by a draw.
std::uint64_t Random::seed() { return gState.seed; }

std::uint32_t Random::NextUInt() { return Next(); }

float Random::value() {
  // Dividing by 2^32-1 makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(Next()) / 4294967295.0);
}

float Random::Range(float min, float max) { return RangeFromBits(Next(), min, max); }

float Random::RangeFromBits(std::uint32_t bits, float min, float max) {
  // Doubles hold all 32 bits exactly, which a float cannot.
  double t = static_cast<double>(bits) / 4294967295.0;
  float r = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding must not step outside the range.
  if (min <= max) {
    if (r < min) r = min;
    if (r > max) r = max;
  }
  return r;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because the full int range spans 4294967295, too much for an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Lemire's multiply-and-reject: unbiased.
  std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  // The result is the high half of m: with span 6, bits 0x40000000 give 1. The low half decides
  // rejection, and since the threshold is below span, this test usually avoids the division. For
  // span 6 the threshold is 4, so low values 0 to 3 are redrawn.
  if (low < span) {
    const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<std::uint64_t>(Next()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}
