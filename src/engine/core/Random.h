#pragma once

#include <cstdint>
#include <random>

namespace eng {

/// Seedable random draws. The same seed gives the same sequence on every machine: the
/// generator is mt19937 and the mapping to ranges is our own (the standard distributions are
/// implementation-defined).
class Random {
 public:
  /// Real draws are multiples of 1 / kSteps, so both ends of a closed range can come up.
  static constexpr std::uint32_t kSteps = 1u << 24;

  /// `seed` 0 seeds from the clock; `seed()` then tells the seed that was taken.
  explicit Random(unsigned seed);

  void SetSeed(unsigned seed);
  unsigned seed() const { return seed_; }
  /// A digest of where the sequence stands: two generators that will draw the same from now on
  /// have the same digest (for replay checks).
  std::uint64_t StateDigest() const;

  /// Uniform real in the closed range [0, 1].
  float Value();
  /// Uniform real in the closed range [a, b] (also when a > b: then [b, a]).
  float Range(float a, float b);
  /// Uniform integer in [a, bExclusive); `a` when the range is empty.
  int Range(int a, int bExclusive);
  /// The game's random pick: `RoundHalfToEven(Range(a, b))`. For integer ends the end values
  /// come up half as often as each value between them.
  int PickIndex(float a, float b);

  /// Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
  /// Independent of the floating-point rounding mode; NaN gives 0, huge values saturate.
  static int RoundHalfToEven(float x);
  /// The real that `Range(a, b)` returns for the grid step `step` in [0, kSteps]: step 0 is
  /// exactly `a`, step kSteps exactly `b`.
  static float RangeAtStep(float a, float b, std::uint32_t step);

 private:
  /// Uniform integer in [0, count), count in [1, 2^32], without modulo bias.
  std::uint64_t Below(std::uint64_t count);

  unsigned seed_ = 0;
  std::mt19937 generator_;
};

}  // namespace eng
