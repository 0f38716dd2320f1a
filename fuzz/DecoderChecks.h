#pragma once

// What every sound and picture decoder promises its callers, checked the same way for each.

#include <cstddef>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/DecodedAudio.h"
#include "engine/render/Texture.h"

namespace orbel::fuzz {

/// A decoded sound is what AudioClip and the back ends take for granted; a refusal says why.
inline void CheckDecodedAudio(bool decoded, const eng::DecodedAudio& audio,
                              const std::string& error) {
  if (decoded) {
    ORBEL_FUZZ_CHECK(audio.channels == 1 || audio.channels == 2, "decoded to 0 or 3+ channels");
    ORBEL_FUZZ_CHECK(audio.frequency > 0, "decoded to a sample rate of 0 or less");
    ORBEL_FUZZ_CHECK(audio.samples.size() % static_cast<std::size_t>(audio.channels) == 0,
                     "decoded to a partial frame");
  } else {
    ORBEL_FUZZ_CHECK(!error.empty(), "a file is refused without a reason");
  }
}

/// A decoded picture has pixels for all of itself; a refusal says why.
inline void CheckDecodedPicture(const std::optional<eng::Texture>& texture,
                                const std::string& error) {
  if (texture) {
    ORBEL_FUZZ_CHECK(texture->width() > 0 && texture->height() > 0, "decoded to an empty image");
    ORBEL_FUZZ_CHECK(texture->pixels().size() == static_cast<std::size_t>(texture->width()) *
                                                     static_cast<std::size_t>(texture->height()) *
                                                     4,
                     "the pixels do not fill the image");
  } else {
    ORBEL_FUZZ_CHECK(!error.empty(), "an image is refused without a reason");
  }
}

}  // namespace orbel::fuzz
