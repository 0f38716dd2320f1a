#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

/// Decodes PNG and JPEG bytes with SDL_image into RGBA8 rows top to bottom: the window
/// program's `ImageDecoder` (install it with `RenderSystem::SetImageDecoder`). Other formats
/// SDL_image knows are refused, and so are pictures whose header says more than 8192 pixels a
/// side or 4096 x 4096 pixels in all, before anything is allocated for them.
class SdlImageDecoder {
 public:
  std::optional<Texture> operator()(const std::vector<std::uint8_t>& bytes,
                                    std::string* error) const;
};

}  // namespace eng
