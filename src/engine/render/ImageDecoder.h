#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

/// Turns the bytes of an image file (PNG, JPEG, ...) into RGBA8 pixels, rows top to bottom.
/// On failure returns nothing and, when `error` is not null, says why. The window back end
/// installs one on `RenderSystem`; headless there is none unless a test installs one.
using ImageDecoder = std::function<std::optional<Texture>(const std::vector<std::uint8_t>& bytes,
                                                          std::string* error)>;

}  // namespace eng
