#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

/// Decodes PNG and JPEG bytes with stb_image into RGBA8 rows top to bottom: the `ImageDecoder`
/// of the web build, where SDL_image is not available. It refuses what `SdlImageDecoder`
/// refuses (`CheckImageFile` runs first) and gives the same pixels for PNGs; JPEGs differ from
/// libjpeg's by a few levels, as lossy decoders do.
class StbImageDecoder {
 public:
  std::optional<Texture> operator()(const std::vector<std::uint8_t>& bytes,
                                    std::string* error) const;
};

}  // namespace eng
