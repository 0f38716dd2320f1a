#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/DecodedAudio.h"

namespace eng {

/// Reads RIFF/WAVE data: integer PCM of 8, 16, 24 or 32 bits and 32-bit IEEE float, plain or
/// WAVE_FORMAT_EXTENSIBLE, mono or stereo, any sample rate. Chunks other than "fmt " and "data"
/// are skipped.
class WavDecoder {
 public:
  /// True when `bytes` start like a WAV file ("RIFF" .... "WAVE").
  static bool Recognizes(std::span<const std::uint8_t> bytes);

  /// Decodes `bytes` into `out`. On failure returns false and puts what is wrong into `error`
  /// (without the file name; the caller adds it).
  static bool Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace eng
