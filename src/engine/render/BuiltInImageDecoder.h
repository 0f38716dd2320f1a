#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

/// Decodes the two formats simple enough to read without a library: binary PPM ("P6", maxval
/// up to 255) and uncompressed true-colour TGA (24 or 32 bits, either row order). Fits the
/// `ImageDecoder` hook, for tests and tools that run without the window back end.
std::optional<Texture> DecodeBuiltInImage(const std::vector<std::uint8_t>& bytes,
                                          std::string* error);

}  // namespace eng
