#include "engine/core/Random.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <sstream>

namespace eng {

Random::Random(unsigned seed) {
  SetSeed(seed);
}

void Random::SetSeed(unsigned seed) {
  if (seed == 0) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
                     std::chrono::system_clock::now().time_since_epoch().count();
    seed = static_cast<unsigned>(now ^ (now >> 32));
    if (seed == 0)
      seed = 1;  // so that seed() can be passed back to reproduce the run
  }
  seed_ = seed;
  generator_.seed(seed);
}

std::uint64_t Random::Below(std::uint64_t count) {
  constexpr std::uint64_t kSpan = 1ull << 32;  // mt19937 gives 32 random bits
  if (count >= kSpan)
    return generator_();
  // Reject the top partial block so that every residue is equally likely.
  const std::uint64_t limit = kSpan - kSpan % count;
  std::uint64_t x = 0;
  do {
    x = generator_();
  } while (x >= limit);
  return x % count;
}

float Random::RangeAtStep(float a, float b, std::uint32_t step) {
  if (step > kSteps)
    step = kSteps;
  // Exact: step <= 2^24 fits a float's mantissa, and dividing by a power of two is exact.
  const float t = static_cast<float>(step) / static_cast<float>(kSteps);
  // std::lerp returns b exactly at t == 1, where a + (b - a) * t may miss it by rounding.
  return std::lerp(a, b, t);
}

float Random::Value() {
  return RangeAtStep(0.0f, 1.0f, static_cast<std::uint32_t>(Below(kSteps + 1ull)));
}

float Random::Range(float a, float b) {
  return RangeAtStep(a, b, static_cast<std::uint32_t>(Below(kSteps + 1ull)));
}

int Random::Range(int a, int bExclusive) {
  if (bExclusive <= a)
    return a;
  const auto count = static_cast<std::uint64_t>(static_cast<std::int64_t>(bExclusive) - a);
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(Below(count)));
}

int Random::PickIndex(float a, float b) {
  return RoundHalfToEven(Range(a, b));
}

int Random::RoundHalfToEven(float x) {
  if (std::isnan(x))
    return 0;
  const double v = x;
  if (v >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (v <= static_cast<double>(INT_MIN))
    return INT_MIN;
  const double below = std::floor(v);
  const double fraction = v - below;  // exact for any float
  double rounded = below;
  if (fraction > 0.5) {
    rounded = below + 1.0;
  } else if (fraction == 0.5) {
    rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  }
  return static_cast<int>(rounded);
}

std::uint64_t Random::StateDigest() const {
  // The standard's text form of the engine is its whole state, the same on every library.
  std::ostringstream state;
  state << generator_;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char c : state.str()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace eng
