#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/DecodedAudio.h"

namespace eng {

/// Reads Ogg Vorbis data (mono or stereo) from memory through libvorbisfile. Damaged audio pages
/// are skipped, as Vorbis players do, so a damaged stream gives a shorter clip; only a stream
/// with nothing left to play is refused. The links of a chained stream join into one clip when
/// they share channels and sample rate; a link that differs or whose headers are broken refuses
/// the whole stream.
class VorbisDecoder {
 public:
  /// True when `bytes` start with an Ogg page ("OggS").
  static bool Recognizes(std::span<const std::uint8_t> bytes);

  /// Decodes the whole stream into `out`. On failure returns false and puts what is wrong into
  /// `error` (without the file name; the caller adds it).
  static bool Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace eng
