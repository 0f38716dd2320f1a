#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/DecodedAudio.h"

namespace eng {

/// Reads Ogg Vorbis data (mono or stereo) from memory with stb_vorbis: the web build's Ogg
/// decoder, where libvorbisfile is not available. It gives what `VorbisDecoder` gives, samples
/// equal within float rounding, and refuses what it refuses: the Ogg pages are read here first,
/// so that pages failing their checksum are skipped (a damaged stream gives a shorter clip; one
/// with nothing left to play is refused) and the links of a chained stream join into one clip
/// when they share channels and sample rate, while a link that differs or whose headers are
/// broken refuses the whole stream.
class StbVorbisDecoder {
 public:
  /// True when `bytes` start with an Ogg page ("OggS").
  static bool Recognizes(std::span<const std::uint8_t> bytes);

  /// Decodes the whole stream into `out`. On failure returns false and puts what is wrong into
  /// `error` (without the file name; the caller adds it).
  static bool Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace eng
