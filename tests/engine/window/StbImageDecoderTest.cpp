// The web build's picture decoder (stb_image) against the desktop's (SDL_image): the same
// pixels for every picture the game ships, and the same answer, decoded or refused, for the
// picture fixtures the fuzzer starts from.

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/stb/StbImageDecoder.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// tests/data: from ORBEL_TEST_DATA under ctest, else found beside this file.
std::filesystem::path TestData() {
  if (const char* env = std::getenv("ORBEL_TEST_DATA"); env != nullptr && *env != '\0')
    return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

Bytes Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder,
                                           const std::string& extension = "") {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(StbImageDecoderTest, TheGamesPicturesDecodeToTheSamePixels) {
  const std::filesystem::path pictures =
      TestData().parent_path().parent_path() / "assets" / "pictures";
  const std::vector<std::filesystem::path> files = FilesIn(pictures, ".png");
  ASSERT_GT(files.size(), 50u) << pictures;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const Bytes bytes = Read(file);
    std::string error;
    const auto expected = SdlImageDecoder{}(bytes, &error);
    ASSERT_TRUE(expected.has_value()) << error;
    const auto actual = StbImageDecoder{}(bytes, &error);
    ASSERT_TRUE(actual.has_value()) << error;
    EXPECT_EQ(actual->width(), expected->width());
    EXPECT_EQ(actual->height(), expected->height());
    EXPECT_TRUE(actual->pixels() == expected->pixels());
  }
}

// Both decoders check the bytes the same way before decoding (CheckImageFile), so a refusal
// there reads the same; past it, each library words its own faults.
TEST(StbImageDecoderTest, FixturesAreDecodedOrRefusedAlike) {
  const std::vector<std::filesystem::path> files = FilesIn(TestData() / "fuzz" / "sdl_image");
  ASSERT_GE(files.size(), 8u);
  std::vector<Bytes> inputs;
  for (const std::filesystem::path& file : files)
    inputs.push_back(Read(file));
  // And cut short, everywhere the PNG checks look.
  const Bytes tiny = Read(TestData() / "fuzz" / "sdl_image" / "tiny.png");
  ASSERT_FALSE(tiny.empty());
  for (std::size_t n : {std::size_t{0}, std::size_t{8}, std::size_t{20}, std::size_t{33},
                        tiny.size() - 12, tiny.size() - 1}) {
    inputs.emplace_back(tiny.begin(), tiny.begin() + static_cast<std::ptrdiff_t>(n));
  }
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i < files.size() ? files[i].filename().string()
                                  : "tiny.png cut to " + std::to_string(inputs[i].size()));
    std::string sdlError;
    std::string stbError;
    const auto expected = SdlImageDecoder{}(inputs[i], &sdlError);
    const auto actual = StbImageDecoder{}(inputs[i], &stbError);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << sdlError << " / " << stbError;
    if (!expected) {
      if (sdlError.find("image could not be decoded: ") == 0 &&
          stbError.find("image could not be decoded: ") == 0) {
        continue;  // a fault inside the data, found by each library
      }
      EXPECT_EQ(stbError, sdlError);
      continue;
    }
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    // JPEG pixels are compared in the test below: in a picture of a few pixels, where every
    // pixel is an edge, the two libraries' colour upsampling differs by dozens of levels.
    if (i >= files.size() || files[i].extension() == ".png") {
      EXPECT_TRUE(actual->pixels() == expected->pixels());
    }
  }
}

TEST(StbImageDecoderTest, JpegsDecodeCloseToLibjpeg) {
  // A gradient with a hard edge, saved by SDL_image.
  constexpr int kWidth = 48;
  constexpr int kHeight = 32;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < kHeight; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t v = static_cast<std::uint8_t>(x * 255 / (kWidth - 1));
      const std::uint8_t edge = x < kWidth / 2 ? 30 : 220;
      std::uint8_t* p = row + x * 4;
      p[0] = v;
      p[1] = edge;
      p[2] = static_cast<std::uint8_t>(y * 8);
      p[3] = 255;
    }
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("orbel-stb-decoder-" + std::to_string(getpid()) + ".jpg");
  ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  const Bytes bytes = Read(path);
  std::filesystem::remove(path);

  std::string error;
  const auto expected = SdlImageDecoder{}(bytes, &error);
  ASSERT_TRUE(expected.has_value()) << error;
  const auto actual = StbImageDecoder{}(bytes, &error);
  ASSERT_TRUE(actual.has_value()) << error;
  ASSERT_EQ(actual->width(), kWidth);
  ASSERT_EQ(actual->height(), kHeight);
  double sum = 0.0;
  int worst = 0;
  for (std::size_t i = 0; i < actual->pixels().size(); ++i) {
    const int d = std::abs(int{actual->pixels()[i]} - int{expected->pixels()[i]});
    sum += d;
    worst = std::max(worst, d);
  }
  EXPECT_LT(sum / static_cast<double>(actual->pixels().size()), 1.5);
  EXPECT_LE(worst, 12);
}

}  // namespace
}  // namespace eng
