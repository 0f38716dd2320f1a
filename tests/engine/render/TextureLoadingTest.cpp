/*
 * Checks the path from image bytes to a shared texture. Small PPM and TGA files are built in
 * memory and handed straight to the built-in decoder, which returns either RGBA pixels with the
 * top row first or a reason for refusing. The cache tests write such bytes to a temporary
 * directory and load them through the render system's texture cache. That cache needs a decoder to
 * be installed first, which the fixture does because a new engine has none.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/BuiltInImageDecoder.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromString(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A 2x2 picture, top row red and green, bottom row blue and white.
Bytes Ppm2x2() {
  // The comment line makes the decoder skip header comments too. Three bytes per pixel follow the
  // header, without alpha, so decoded pixels are expected to be opaque.
  Bytes b = FromString("P6\n# made by hand\n2 2\n255\n");
  const Bytes pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// The same picture as a 32-bit TGA stored bottom row first, BGRA, half-transparent blue.
Bytes Tga2x2BottomUp() {
  // A TGA header is 18 bytes; those left at zero mean no ID field and no colour map. Width and
  // height are little-endian 16-bit values, so setting the low byte is enough.
  Bytes b(18, 0);
  b[2] = 2;                                                     // uncompressed true colour
  b[12] = 2;                                                    // width
  b[14] = 2;                                                    // height
  b[16] = 32;                                                   // bits per pixel
  b[17] = 8;                                                    // 8 alpha bits, bottom-up rows
  const Bytes pixels = {255, 0, 0,   128, 255, 255, 255, 255,   // bottom row: blue, white
                        0,   0, 255, 255, 0,   255, 0,   255};  // top row: red, green
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

std::vector<std::uint8_t> Pixel(const Texture& t, int x, int y) {
  // Four bytes per pixel, rows from the top: (1, 1) in a 2-wide texture starts at (1 * 2 + 1) * 4
  // = 12. Both coordinates must lie inside the texture.
  const auto at = static_cast<std::size_t>((y * t.width() + x) * 4);
  return {t.pixels().begin() + static_cast<long>(at),
          t.pixels().begin() + static_cast<long>(at) + 4};
}

TEST(ImageDecoderTest, HeadlessHasNoDecoder) {
  Engine engine;
  std::string error;
  EXPECT_FALSE(engine.render().hasImageDecoder());
  EXPECT_FALSE(engine.render().DecodeImage(Ppm2x2(), &error).has_value());
  EXPECT_EQ(error, "no image decoder");
}

TEST(ImageDecoderTest, BuiltInDecoderReadsPpmAndTgaTopRowFirst) {
  using Px = std::vector<std::uint8_t>;
  const Bytes files[] = {Ppm2x2(), Tga2x2BottomUp()};
  for (const Bytes& file : files) {
    std::string error;
    const auto texture = DecodeBuiltInImage(file, &error);
    ASSERT_TRUE(texture.has_value()) << error;
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 2);
    EXPECT_EQ(Pixel(*texture, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(*texture, 1, 0), (Px{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(*texture, 1, 1), (Px{255, 255, 255, 255}));
  }
  // Blue is left out of the loop because its alpha differs between the two files. The null error
  // pointer shows that a caller may decline the reason.
  EXPECT_EQ(Pixel(*DecodeBuiltInImage(Tga2x2BottomUp(), nullptr), 0, 1), (Px{0, 0, 255, 128}));
}

TEST(ImageDecoderTest, BuiltInDecoderRejectsBadFilesWithAReason) {
  // Each altered copy differs from a good file in one respect, so the reason given can be tied to
  // that change.
  Bytes cutShort = Ppm2x2();
  cutShort.resize(cutShort.size() - 1);
  Bytes rle = Tga2x2BottomUp();
  rle[2] = 10;
  Bytes sixteenBit = Tga2x2BottomUp();
  sixteenBit[16] = 16;
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // The 16-bit PPM carries its full six bytes, three samples of two, so it is not short of data
  // and must be refused for its maximum value.
  const Case cases[] = {
      {"empty", {}, "not a binary PPM"},
      {"PNG signature", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "not a binary PPM"},
      {"PPM without size", FromString("P6\n255\n"), "PPM header"},
      {"PPM with 16-bit samples", FromString("P6 1 1 65535\n\x01\x02\x03\x04\x05\x06"),
       "maximum value 65535"},
      {"PPM cut short", cutShort, "cut short"},
      {"run-length TGA", rle, "not a binary PPM"},  // type 10 is not even recognised as ours
      {"16-bit TGA", sixteenBit, "16 bits per pixel"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeBuiltInImage(c.bytes, &error).has_value()) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

class TextureCacheTest : public ::testing::Test {
 protected:
  TextureCacheTest() {
    // The directory has to exist before Write opens a file in it.
    std::filesystem::create_directories(dir);
    engine.render().SetImageDecoder(DecodeBuiltInImage);
  }
  ~TextureCacheTest() override { std::filesystem::remove_all(dir); }

  std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = dir / name;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned. Binary mode keeps newline bytes as they are.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }

  // The process id keeps test processes running side by side apart. Tests within one process reuse
  // the name, which is why the destructor empties it away.
  std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("orbel-render-" + std::to_string(::getpid()));
  Engine engine;
  TextureCache& cache = engine.render().textures();
};

TEST_F(TextureCacheTest, LoadsOnceAndSharesTheTexture) {
  const auto path = Write("chalkboard.ppm", Ppm2x2());
  std::string error;
  const auto first = cache.Load(path, &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->name(), "chalkboard");
  // A differently spelled path to the same file must find the same entry rather than load a second
  // copy.
  EXPECT_EQ(cache.Load(dir / "." / "chalkboard.ppm"), first);
  EXPECT_EQ(cache.Find(path), first);
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, FailuresNameTheFileAndAreNotKept) {
  test::LogCapture log;
  std::string error;
  const auto missing = dir / "missing.ppm";
  EXPECT_EQ(cache.Load(missing, &error), nullptr);
  EXPECT_EQ(error, missing.string() + ": no such image file");

  const auto garbage = Write("garbage.png", FromString("not a picture"));
  EXPECT_EQ(cache.Load(garbage, &error), nullptr);
  EXPECT_NE(error.find(garbage.string() + ": not a binary PPM"), std::string::npos) << error;
  EXPECT_EQ(log.Count("garbage.png"), 1);

  // An empty function takes the decoder away, so even a valid file fails.
  engine.render().SetImageDecoder({});
  const auto good = Write("good.ppm", Ppm2x2());
  EXPECT_EQ(cache.Load(good, &error), nullptr);
  EXPECT_EQ(error, good.string() + ": no image decoder");
  // Once a decoder is installed the same file loads.
  engine.render().SetImageDecoder(DecodeBuiltInImage);
  EXPECT_NE(cache.Load(good, &error), nullptr);
  // Only good.ppm is held: neither the missing file nor the garbage one left an entry behind.
  EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
}  // namespace eng
