#include "engine/render/ImageFileCheck.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace eng {

namespace {

// A picture of the game is at most a screen's worth (the backdrops are 1280 x 720; a downloaded
// promotion picture fills the screen too). Larger ones are broken or hostile files.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint64_t kMaxPixels = 4096 * 4096;

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

std::uint32_t BigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = value << 8 | p[i];
  return value;
}

bool IsPng(const std::vector<std::uint8_t>& b) {
  return b.size() >= kPngSignature.size() &&
         std::memcmp(b.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

bool IsJpeg(const std::vector<std::uint8_t>& b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// A PNG starts with its IHDR chunk: width, then height.
std::optional<PictureSize> PngSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  return PictureSize{BigEndian(&b[16], 4), BigEndian(&b[20], 4)};
}

// Whether every chunk up to IEND lies inside the file. SDL_image's reader for libpng lets a read
// past the end return nothing and go on, so libpng takes stale bytes for the next chunk: a
// 100-byte file with one length too large kept it busy for minutes. Framed this way, no decoder
// reads past the end. The fault, if any, goes to `fault`.
bool PngChunksFit(const std::vector<std::uint8_t>& b, std::string& fault) {
  std::size_t at = kPngSignature.size();
  while (at + 8 <= b.size()) {
    const std::uint32_t length = BigEndian(&b[at], 4);
    const std::size_t remaining = b.size() - at;
    if (length > 0x7FFFFFFFu || remaining < 12 || remaining - 12 < length) {
      fault = "the PNG is cut short: its chunk at byte " + std::to_string(at) + " needs " +
              std::to_string(std::uint64_t{length} + 12) + " bytes, " + std::to_string(remaining) +
              " remain";
      return false;
    }
    if (std::memcmp(&b[at + 4], "IEND", 4) == 0)
      return true;
    at += 12 + length;
  }
  fault = "the PNG is cut short: it ends without its IEND chunk";
  return false;
}

// A JPEG's size is in its frame header (a SOF marker), which comes before the first scan. Bytes
// between segments are passed over up to the next marker, as libjpeg does.
std::optional<PictureSize> JpegSize(const std::vector<std::uint8_t>& b) {
  std::size_t at = 2;
  while (true) {
    while (at < b.size() && b[at] != 0xFF)
      ++at;
    while (at < b.size() && b[at] == 0xFF)
      ++at;
    if (at >= b.size())
      return std::nullopt;
    const std::uint8_t marker = b[at++];
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
      continue;  // no segment follows these
    if (marker == 0xD9 || marker == 0xDA)
      return std::nullopt;  // the image ended, or its first scan began, without a frame header
    if (at + 2 > b.size())
      return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Length (2), sample precision (1), height (2), width (2).
      if (at + 7 > b.size())
        return std::nullopt;
      return PictureSize{BigEndian(&b[at + 5], 2), BigEndian(&b[at + 3], 2)};
    }
    at += BigEndian(&b[at], 2);
  }
}

}  // namespace

std::optional<ImageFileFormat> CheckImageFile(const std::vector<std::uint8_t>& bytes,
                                              std::string* error) {
  const auto fail = [error](std::string message) -> std::optional<ImageFileFormat> {
    if (error != nullptr)
      *error = std::move(message);
    return std::nullopt;
  };
  if (bytes.empty())
    return fail("no image data");
  const bool png = IsPng(bytes);
  if (!png && !IsJpeg(bytes))
    return fail("image could not be decoded: not a PNG or JPEG image");
  const std::optional<PictureSize> size = png ? PngSize(bytes) : JpegSize(bytes);
  if (!size) {
    return fail(std::string("image could not be decoded: ") +
                (png ? "the PNG does not start with its IHDR chunk"
                     : "the JPEG has no frame header before its first scan"));
  }
  if (std::string fault; png && !PngChunksFit(bytes, fault))
    return fail("image could not be decoded: " + fault);
  if (size->width > kMaxSide || size->height > kMaxSide ||
      std::uint64_t{size->width} * size->height > kMaxPixels) {
    return fail("image is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                " pixels, larger than a picture may be (" + std::to_string(kMaxSide) + " a side, " +
                std::to_string(kMaxPixels) + " pixels)");
  }
  return png ? ImageFileFormat::kPng : ImageFileFormat::kJpeg;
}

}  // namespace eng
