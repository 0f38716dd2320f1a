/*
 * Decodes two simple image formats, binary PPM and uncompressed true-colour TGA, from bytes in
 * memory into an RGBA texture with the top row first. DecodeBuiltInImage picks the decoder from
 * the leading bytes; each decoder checks the header, then that enough pixel data follows, and only
 * then allocates and converts. Every failure goes through Fail, which gives back an empty optional
 * and a message.
 */
#include "engine/render/BuiltInImageDecoder.h"

#include <cctype>
#include <cstddef>
#include <limits>
#include <utility>

namespace eng {

namespace {

// Larger pictures than this are surely a corrupt header, not a texture of ours.
constexpr long kMaxSide = 16384;

// The message is optional for the caller: a null error pointer just drops it.
std::optional<Texture> Fail(std::string* error, std::string message) {
  if (error != nullptr)
    *error = std::move(message);
  return std::nullopt;
}

// Reads the next decimal number of a PPM header, skipping blanks and # comments.
bool ReadPpmNumber(const std::vector<std::uint8_t>& b, std::size_t& at, long& value) {
  while (at < b.size()) {
    if (b[at] == '#') {
      // Stops on the newline itself, which the blank branch then skips.
      while (at < b.size() && b[at] != '\n')
        ++at;
    } else if (std::isspace(b[at]) != 0) {
      ++at;
    } else {
      break;
    }
  }
  if (at >= b.size() || std::isdigit(b[at]) == 0)
    return false;
  value = 0;
  while (at < b.size() && std::isdigit(b[at]) != 0) {
    value = value * 10 + (b[at] - '0');
    // Stopping at 134217727 keeps the next step in range even where long has 32 bits: ten times
    // that plus 9 is 1342177279.
    if (value > std::numeric_limits<int>::max() / 16)
      return false;
    ++at;
  }
  return true;
}

std::optional<Texture> DecodePpm(const std::vector<std::uint8_t>& b, std::string* error) {
  // Starts behind the two signature bytes that the caller has matched.
  std::size_t at = 2;
  long width = 0;
  long height = 0;
  long maxValue = 0;
  if (!ReadPpmNumber(b, at, width) || !ReadPpmNumber(b, at, height) ||
      !ReadPpmNumber(b, at, maxValue)) {
    return Fail(error, "PPM header: expected width, height and maximum value");
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return Fail(error, "PPM: bad size " + std::to_string(width) + "x" + std::to_string(height));
  }
  if (maxValue <= 0 || maxValue > 255) {
    return Fail(error, "PPM: maximum value " + std::to_string(maxValue) +
                           " not supported (expected 1..255)");
  }
  ++at;  // the single blank after the header
  const std::size_t count = static_cast<std::size_t>(width * height);
  // The first test must come first: when the file ends right after the header, at lies one past
  // the end and the unsigned subtraction would wrap round.
  if (b.size() < at || b.size() - at < count * 3)
    return Fail(error, "PPM: pixel data cut short");
  std::vector<std::uint8_t> rgba(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      // Stretches the file's range to 0..255: with a maximum of 15, a sample of 5 becomes 5 * 255
      // / 15 = 85.
      rgba[i * 4 + c] = static_cast<std::uint8_t>(b[at + i * 3 + c] * 255 / maxValue);
    }
    rgba[i * 4 + 3] = 255;
  }
  return Texture(static_cast<int>(width), static_cast<int>(height), std::move(rgba));
}

std::optional<Texture> DecodeTga(const std::vector<std::uint8_t>& b, std::string* error) {
  constexpr std::size_t kHeader = 18;
  if (b.size() < kHeader)
    return Fail(error, "TGA: file shorter than its header");
  const std::size_t idLength = b[0];
  const int colourMapType = b[1];
  const int imageType = b[2];
  // Sizes are stored low byte first: bytes 64 and 1 give 64 + 256 = 320.
  const int width = b[12] | (b[13] << 8);
  const int height = b[14] | (b[15] << 8);
  const int bits = b[16];
  const bool topDown = (b[17] & 0x20) != 0;
  if (colourMapType != 0 || imageType != 2) {
    return Fail(error, "TGA: only uncompressed true-colour images are supported (type " +
                           std::to_string(imageType) + ")");
  }
  if (bits != 24 && bits != 32) {
    return Fail(error, "TGA: " + std::to_string(bits) + " bits per pixel (expected 24 or 32)");
  }
  if (width <= 0 || height <= 0)
    return Fail(error, "TGA: empty image");
  const std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // An optional ID field of idLength bytes sits between the header and the pixels.
  const std::size_t start = kHeader + idLength;
  if (b.size() < start || b.size() - start < count * bytesPerPixel) {
    return Fail(error, "TGA: pixel data cut short");
  }
  std::vector<std::uint8_t> rgba(count * 4);
  for (int row = 0; row < height; ++row) {
    // Bottom-up files store the last picture row first.
    const int srcRow = topDown ? row : height - 1 - row;
    for (int col = 0; col < width; ++col) {
      // In a bottom-up 2x2 image with 24 bits, row 0 and column 1 read from start + (1 * 2 + 1) *
      // 3 = start + 9 and write to offset 4.
      const std::size_t src =
          start + (static_cast<std::size_t>(srcRow) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(col)) *
                      bytesPerPixel;
      const std::size_t dst = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(col)) *
                              4;
      rgba[dst + 0] = b[src + 2];  // stored as BGR(A)
      rgba[dst + 1] = b[src + 1];
      rgba[dst + 2] = b[src + 0];
      // Pixels of 24 bits carry no alpha and become opaque.
      rgba[dst + 3] = bytesPerPixel == 4 ? b[src + 3] : 255;
    }
  }
  return Texture(width, height, std::move(rgba));
}

}  // namespace

std::optional<Texture> DecodeBuiltInImage(const std::vector<std::uint8_t>& bytes,
                                          std::string* error) {
  // The two tests cannot both match, since the second byte is '6' here and must be 0 for a TGA.
  if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6')
    return DecodePpm(bytes, error);
  // TGA has no signature; its header fields are checked instead.
  if (bytes.size() >= 18 && bytes[1] == 0 && bytes[2] == 2)
    return DecodeTga(bytes, error);
  return Fail(error, "not a binary PPM or uncompressed TGA image");
}

}  // namespace eng
