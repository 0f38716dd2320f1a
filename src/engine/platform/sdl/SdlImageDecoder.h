#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

/// Decodes PNG and JPEG bytes with SDL_image into RGBA8 rows top to bottom: the window
/// program's `ImageDecoder` (install it with `RenderSystem::SetImageDecoder`). What
/// `CheckImageFile` refuses (other formats, cut PNGs, pictures too large) never reaches SDL_image.
class SdlImageDecoder {
 public:
  std::optional<Texture> operator()(const std::vector<std::uint8_t>& bytes,
                                    std::string* error) const;
};

}  // namespace eng
