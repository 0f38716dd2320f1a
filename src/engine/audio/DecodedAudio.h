#pragma once

#include <vector>

namespace eng {

/// What a sound file decoder hands back: interleaved float samples and their layout.
struct DecodedAudio {
  int channels = 0;   ///< 1 (mono) or 2 (stereo)
  int frequency = 0;  ///< [Hz] frames per second
  /// Interleaved samples in [-1, 1] (float files may stray outside), channels per frame.
  std::vector<float> samples;
};

}  // namespace eng
