#include "engine/platform/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <utility>

#include "engine/render/ImageFileCheck.h"

namespace eng {

std::optional<Texture> SdlImageDecoder::operator()(const std::vector<std::uint8_t>& bytes,
                                                   std::string* error) const {
  const auto fail = [error](std::string message) -> std::optional<Texture> {
    if (error != nullptr)
      *error = std::move(message);
    return std::nullopt;
  };
  // Only the two formats the game ships and downloads are handed on. SDL_image would guess among
  // a dozen more (SVG, XCF, PCX...) whose loaders a downloaded file has no business reaching;
  // its SVG loader even leaks on a broken file.
  const std::optional<ImageFileFormat> format = CheckImageFile(bytes, error);
  if (!format)
    return std::nullopt;
  const bool png = *format == ImageFileFormat::kPng;

  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr)
    return fail(std::string("image could not be decoded: ") + SDL_GetError());
  SDL_Surface* decoded = png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
  SDL_RWclose(stream);
  if (decoded == nullptr)
    return fail(std::string("image could not be decoded: ") + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr)
    return fail(std::string("image could not be converted to RGBA: ") + SDL_GetError());

  const size_t row = static_cast<size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(pixels.data() + row * static_cast<size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
  }
  SDL_UnlockSurface(rgba);
  Texture texture(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace eng
