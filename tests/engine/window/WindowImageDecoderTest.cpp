#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/sdl/SdlImageDecoder.h"

namespace eng {
namespace {

/// tests/data: from ORBEL_TEST_DATA under ctest, else found beside this file.
std::filesystem::path TestData() {
  if (const char* env = std::getenv("ORBEL_TEST_DATA"); env != nullptr && *env != '\0')
    return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
}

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

TEST(WindowImageDecoderTest, JpegDecodesToItsSize) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 40, 255));
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("orbel-decoder-" + std::to_string(getpid()) + ".jpg");
  ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  std::filesystem::remove(path);

  std::string error;
  const auto texture = SdlImageDecoder{}(bytes, &error);
  ASSERT_TRUE(texture.has_value()) << error;
  EXPECT_EQ(texture->width(), 4);
  EXPECT_EQ(texture->height(), 3);
  EXPECT_NEAR(texture->pixels()[0], 200, 8);  // lossy, but close
  EXPECT_EQ(texture->pixels()[3], 255);
}

// Only PNG and JPEG reach SDL_image's loaders: the rest of what it could guess at is refused
// before any loader runs. The broken SVG was found by fuzzing (tests/data/fuzz/sdl_image/):
// SDL_image's SVG loader leaked on it.
TEST(WindowImageDecoderTest, FormatsOtherThanPngAndJpegAreRefused) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  std::vector<std::uint8_t> bmp(1024);
  SDL_RWops* out = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  ASSERT_EQ(SDL_SaveBMP_RW(surface, out, 0), 0) << SDL_GetError();
  bmp.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);

  const auto bytes = [](std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"BMP", bmp},
      {"SVG", bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\">"
                    "<rect width=\"2\" height=\"2\" fill=\"red\"/></svg>")},
      {"broken SVG", bytes("<svg]\x82")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(SdlImageDecoder{}(c.bytes, &error).has_value());
    EXPECT_EQ(error, "image could not be decoded: not a PNG or JPEG image");
  }
}

TEST(WindowImageDecoderTest, HeadersWithoutASizeAreRefused) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'D', 'A', 'T'},
       "image could not be decoded: the PNG does not start with its IHDR chunk"},
      // Start of image, a comment, then a scan with no frame header before it.
      {{0xFF, 0xD8, 0xFF, 0xFE, 0, 4, 'h', 'i', 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0},
       "image could not be decoded: the JPEG has no frame header before its first scan"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SdlImageDecoder{}(c.bytes, &error).has_value());
    EXPECT_EQ(error, c.error);
  }
}

// SDL_image lets libpng read past the end of the data and take stale bytes for more chunks, so a
// PNG must hold every chunk it starts. The first file was found by fuzzing
// (tests/data/fuzz/sdl_image/): one chunk length too large kept libpng busy for minutes.
TEST(WindowImageDecoderTest, PngsCutShortAreRefusedBeforeLibpngReadsThem) {
  std::ifstream in(TestData() / "fuzz" / "sdl_image" / "chunk-past-end.png", std::ios::binary);
  const std::vector<std::uint8_t> found((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  ASSERT_EQ(found.size(), 100u);
  const std::vector<std::uint8_t> whole = SmallPng(std::vector<std::uint8_t>(3 * 2 * 4, 9));
  const std::vector<std::uint8_t> noEnd(whole.begin(), whole.end() - 12);  // IEND dropped
  const std::vector<std::uint8_t> midChunk(whole.begin(), whole.end() - 20);

  struct Case {
    const char* what;
    const std::vector<std::uint8_t>& bytes;
    const char* fault;
  };
  const Case cases[] = {
      {"found by fuzzing", found, "its chunk at byte 51 needs 134217741 bytes, 49 remain"},
      {"without IEND", noEnd, "it ends without its IEND chunk"},
      {"cut inside a chunk", midChunk, "needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(SdlImageDecoder{}(c.bytes, &error).has_value());
    EXPECT_THAT(error, ::testing::StartsWith("image could not be decoded: the PNG is cut short: "));
    EXPECT_THAT(error, ::testing::HasSubstr(c.fault));
  }
}

// A picture's header is believed only up to a size: SDL_image allocates the whole picture before
// it reads a pixel, so a 300-byte PNG saying 60000 x 60000 asked for 14 GB. The two files are
// in tests/data/fuzz/sdl_image/, where the fuzzer starts from them.
TEST(WindowImageDecoderTest, HeadersClaimingHugePicturesAreRefusedBeforeDecoding) {
  const std::filesystem::path folder = TestData() / "fuzz" / "sdl_image";
  const auto read = [&](const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
  };
  // A real PNG whose IHDR is rewritten: the size is checked before its checksum is.
  const auto pngOfSize = [](std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = SmallPng(std::vector<std::uint8_t>(3 * 2 * 4, 255));
    for (int i = 0; i < 4; ++i) {
      png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
      png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* size;
  };
  const Case cases[] = {
      {"PNG found by hand", read("huge-ihdr.png"), "60000 x 60000"},
      {"JPEG found by hand", read("huge-frame.jpg"), "60000 x 60000"},
      {"one side too long", pngOfSize(8193, 1), "8193 x 1"},
      {"too many pixels", pngOfSize(4097, 4096), "4097 x 4096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    std::string error;
    EXPECT_FALSE(SdlImageDecoder{}(c.bytes, &error).has_value());
    EXPECT_EQ(error, std::string("image is ") + c.size +
                         " pixels, larger than a picture may be (8192 a side, 16777216 pixels)");
  }
}

}  // namespace
}  // namespace eng
