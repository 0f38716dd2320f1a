#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

/// The picture formats the game decodes: the ones it ships (PNG) and downloads (PNG, JPEG).
enum class ImageFileFormat { kPng, kJpeg };

/// What every picture decoder checks before it decodes: the bytes are a PNG or a JPEG, a PNG's
/// chunks all lie inside the data, and the header's size is at most 8192 pixels a side and
/// 4096 x 4096 pixels in all. A decoder library allocates the whole picture before it reads a
/// pixel, so a 300-byte file can ask for gigabytes; other formats it could guess at have no
/// business reaching it. Returns the format, or nothing with the reason in `error` (when not
/// null) in the words the decoders report it.
std::optional<ImageFileFormat> CheckImageFile(const std::vector<std::uint8_t>& bytes,
                                              std::string* error);

}  // namespace eng
