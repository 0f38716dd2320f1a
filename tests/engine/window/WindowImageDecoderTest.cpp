#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"

namespace eng {
namespace {

/// A 3 x 2 PNG with a different colour in every pixel, made with SDL_image.
std::vector<std::uint8_t> SmallPng(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> pixels = rgba;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 3, 2, 32, 3 * 4, SDL_PIXELFORMAT_RGBA32);
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("orbel-decoder-" + std::to_string(getpid()) + ".png");
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

TEST(WindowImageDecoderTest, PngBecomesRgbaRowsTopToBottom) {
  const std::vector<std::uint8_t> rgba = {
      255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,  // top row
      10,  20, 30, 128, 40, 50,  60, 0,   70, 80, 90,  255,  // bottom row
  };
  std::string error;
  const auto texture = SdlImageDecoder{}(SmallPng(rgba), &error);
  ASSERT_TRUE(texture.has_value()) << error;
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->pixels(), rgba);
}

TEST(WindowImageDecoderTest, BytesThatAreNoImageAreRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(
      SdlImageDecoder{}({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, &error)
          .has_value());
  EXPECT_NE(error.find("could not be decoded"), std::string::npos) << error;
  EXPECT_FALSE(SdlImageDecoder{}({}, &error).has_value());
  EXPECT_EQ(error, "no image data");
}

}  // namespace
}  // namespace eng
