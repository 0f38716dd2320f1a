#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng::test {

/// A sine tone of `seconds` at `hertz` and `amplitude`; stereo clips get it in the left channel
/// only when `leftOnly`, else in both.
inline std::shared_ptr<AudioClip> Tone(float seconds, float hertz = 440.0f, float amplitude = 0.5f,
                                       int channels = 1, int frequency = 44100,
                                       bool leftOnly = false) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
  std::vector<float> samples;
  samples.reserve(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const float s = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz *
                                                            static_cast<double>(i) / frequency));
    samples.push_back(s);
    if (channels == 2)
      samples.push_back(leftOnly ? 0.0f : s);
  }
  return AudioClip::FromSamples("tone", std::move(samples), channels, frequency);
}

/// Interleaved stereo frames as rendered by a loopback device.
struct StereoMix {
  std::vector<float> samples;

  std::size_t frames() const { return samples.size() / 2; }
  void Append(const StereoMix& other) {
    samples.insert(samples.end(), other.samples.begin(), other.samples.end());
  }
  /// Root mean square of one channel (0 left, 1 right) over frames [first, last).
  double Rms(int channel, std::size_t first = 0, std::size_t last = SIZE_MAX) const {
    last = std::min(last, frames());
    if (first >= last)
      return 0.0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
      const double s = samples[i * 2 + static_cast<std::size_t>(channel)];
      sum += s * s;
    }
    return std::sqrt(sum / static_cast<double>(last - first));
  }
  /// The louder channel's level.
  double Level(std::size_t first = 0, std::size_t last = SIZE_MAX) const {
    return std::max(Rms(0, first, last), Rms(1, first, last));
  }
  /// Index of the frame after the last one with any sound above `threshold`; 0 if none.
  std::size_t SoundEnd(float threshold = 1e-3f) const {
    for (std::size_t i = frames(); i > 0; --i) {
      if (std::abs(samples[(i - 1) * 2]) > threshold ||
          std::abs(samples[(i - 1) * 2 + 1]) > threshold)
        return i;
    }
    return 0;
  }
};

}  // namespace eng::test
