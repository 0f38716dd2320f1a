/*
 * Decodes image bytes held in memory into a four-channel Texture. The bytes must pass the file
 * check and a size limit before stb_image reads them, and a refusal at any stage comes back as
 * nullopt.
 */
#include "engine/render/stb/StbImageDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/render/ImageFileCheck.h"

namespace eng {

std::optional<Texture> StbImageDecoder::operator()(const std::vector<std::uint8_t>& bytes,
                                                   std::string* error) const {
  const auto fail = [error](std::string message) -> std::optional<Texture> {
    if (error != nullptr)
      *error = std::move(message);
    return std::nullopt;
  };
  if (!CheckImageFile(bytes, error))
    return std::nullopt;
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return fail("image could not be decoded: the file is too large");

  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    return fail(std::string("image could not be decoded: ") +
                (reason != nullptr ? reason : "unknown fault"));
  }
  // channels holds the file's own count, such as 3 for RGB, but the 4 requested above decides the
  // buffer: 10 x 20 pixels take 800 bytes.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> pixels(decoded.get(), decoded.get() + size);
  return Texture(width, height, std::move(pixels));
}

}  // namespace eng
