/*
 * Turns a RIFF/WAVE file held in memory into interleaved float samples. Decode walks the chunks
 * once, noting the format and where the sample bytes lie, and converts only after the walk, so the
 * two chunks may come in either order. ParseFormat refuses every layout ConvertSample has no case
 * for, which is why the conversion itself has no way to fail. The output is written only after the
 * last check, so a call that returns false leaves it untouched.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <optional>

#include <spdlog/fmt/fmt.h>

namespace eng {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kRiffHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;  // id, size

// Little-endian whatever the host's byte order, and fine at odd addresses: bytes 44 AC (hex) give
// 0xAC44 = 44100. The caller makes sure the bytes are there.
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, so a three-letter id needs its trailing space, as in "fmt ".
bool IdIs(const std::uint8_t* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

// Chunk ids are four printable characters in a sound file, but garbage is shown escaped.
std::string ShowId(const std::uint8_t* p) {
  std::string shown;
  for (int i = 0; i < 4; ++i) {
    const auto c = static_cast<char>(p[i]);
    shown += (p[i] >= 0x20 && p[i] < 0x7F) ? std::string(1, c) : fmt::format("\\x{:02x}", p[i]);
  }
  return shown;
}

// Filled by ParseFormat only when every check passes; blockAlign is then channels * bitsPerSample
// / 8 and never 0, so Decode may divide by it.
struct Format {
  std::uint16_t encoding = 0;  // kFormatPcm or kFormatFloat once resolved
  int channels = 0;
  int frequency = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;
};

bool ParseFormat(std::span<const std::uint8_t> body, Format& format, std::string& error) {
  // The last field read below, the bits per sample, ends at byte 16.
  if (body.size() < 16) {
    error = fmt::format("fmt chunk is {} bytes, expected at least 16", body.size());
    return false;
  }
  const std::uint8_t* p = body.data();
  std::uint16_t encoding = ReadU16(p);
  const std::uint16_t channels = ReadU16(p + 2);
  const std::uint32_t frequency = ReadU32(p + 4);
  const std::uint16_t blockAlign = ReadU16(p + 12);
  const std::uint16_t bits = ReadU16(p + 14);

  if (encoding == kFormatExtensible) {
    // The real encoding is the first two bytes of the sub-format GUID.
    if (body.size() < 40) {
      error = fmt::format("extensible fmt chunk is {} bytes, expected at least 40", body.size());
      return false;
    }
    // The GUID follows 16 common bytes, a 2-byte extension size, 2 bytes of valid bits and a
    // 4-byte channel mask: 16 + 2 + 2 + 4 = 24. The result goes through the same encoding check as
    // a plain file.
    encoding = ReadU16(p + 24);
  }
  if (encoding != kFormatPcm && encoding != kFormatFloat) {
    error = fmt::format("sample encoding {} is not supported (expected 1 = PCM or 3 = float)",
                        encoding);
    return false;
  }
  if (channels == 0) {
    error = "fmt chunk says 0 channels";
    return false;
  }
  if (channels > 2) {
    error = fmt::format("{} channels are not supported (expected 1 or 2)", channels);
    return false;
  }
  // The upper bound also keeps the later cast to int in range.
  if (frequency == 0 || frequency > 1'000'000) {
    error = fmt::format("sample rate {} Hz is out of range (expected 1 to 1000000)", frequency);
    return false;
  }
  const bool intOk =
      encoding == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floatOk = encoding == kFormatFloat && bits == 32;
  if (!intOk && !floatOk) {
    error = fmt::format("{}-bit {} samples are not supported (expected {})", bits,
                        encoding == kFormatPcm ? "PCM" : "float",
                        encoding == kFormatPcm ? "8, 16, 24 or 32" : "32");
    return false;
  }
  const int frameSize = channels * (bits / 8);
  // Frames must be packed without padding, since Decode steps from sample to sample by the sample
  // size alone. 16-bit stereo needs 2 * 2 = 4.
  if (blockAlign != frameSize) {
    error = fmt::format("block align is {}, expected {} for {} channel(s) of {} bits", blockAlign,
                        frameSize, channels, bits);
    return false;
  }
  format.encoding = encoding;
  format.channels = channels;
  format.frequency = static_cast<int>(frequency);
  format.bitsPerSample = bits;
  format.blockAlign = blockAlign;
  return true;
}

// Integers are divided by half their range, so the lowest value gives exactly -1: for 16 bits,
// -32768 gives -1 and 32767 about 0.99997. Floats pass through unclamped.
float ConvertSample(const std::uint8_t* p, const Format& format) {
  if (format.encoding == kFormatFloat) {
    float value;
    const std::uint32_t bitsValue = ReadU32(p);
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&value, &bitsValue, sizeof value);
    return value;
  }
  switch (format.bitsPerSample) {
    case 8:
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
      // Sign-extend through the top byte of a 32-bit word.
      const auto word = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                  static_cast<std::uint32_t>(p[1]) << 16 |
                                                  static_cast<std::uint32_t>(p[2]) << 24);
      // The shift back down copies the sign: bytes FF FF FF make the word 0xFFFFFF00 = -256, and
      // -256 >> 8 = -1.
      return static_cast<float>(word >> 8) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<std::int32_t>(ReadU32(p))) / 2147483648.0f;
  }
}

}  // namespace

bool WavDecoder::Recognizes(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kRiffHeaderSize && IdIs(bytes.data(), "RIFF") &&
         IdIs(bytes.data() + 8, "WAVE");
}

bool WavDecoder::Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out,
                        std::string& error) {
  if (bytes.size() < kRiffHeaderSize) {
    error = fmt::format("file is {} bytes, too short for a WAV header", bytes.size());
    return false;
  }
  if (!IdIs(bytes.data(), "RIFF") || !IdIs(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF/WAVE file (expected \"RIFF\" and \"WAVE\" at the start)";
    return false;
  }

  // Walk the chunks; the RIFF size field is not trusted since some writers leave it wrong.
  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t offset = kRiffHeaderSize;
  // Written as a sum because the padding step can leave the offset one past the end, where a
  // subtraction would wrap around. Fewer than 8 leftover bytes are ignored.
  while (offset + kChunkHeaderSize <= bytes.size()) {
    const std::uint8_t* header = bytes.data() + offset;
    const std::uint32_t size = ReadU32(header + 4);
    const std::size_t bodyStart = offset + kChunkHeaderSize;
    const std::size_t remaining = bytes.size() - bodyStart;
    // Applies to skipped chunks too, so an unknown chunk that is cut short refuses the whole file.
    if (size > remaining) {
      error = fmt::format("chunk \"{}\" at byte {} claims {} bytes but only {} remain (truncated)",
                          ShowId(header), offset, size, remaining);
      return false;
    }
    const std::span<const std::uint8_t> body = bytes.subspan(bodyStart, size);
    if (IdIs(header, "fmt ")) {
      if (format) {
        error = "second fmt chunk";
        return false;
      }
      Format parsed;
      if (!ParseFormat(body, parsed, error))
        return false;
      format = parsed;
    } else if (IdIs(header, "data")) {
      if (data) {
        error = "second data chunk";
        return false;
      }
      data = body;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    offset = bodyStart + size + (size & 1u);
  }

  if (!format) {
    error = "no fmt chunk";
    return false;
  }
  // An empty data chunk still counts as present: decoding then succeeds with no samples.
  if (!data) {
    error = "no data chunk";
    return false;
  }

  // A partial frame at the end of the data is dropped.
  const std::size_t frameCount = data->size() / static_cast<std::size_t>(format->blockAlign);
  const std::size_t sampleSize = static_cast<std::size_t>(format->bitsPerSample / 8);
  // For 10 bytes of 16-bit stereo: 10 / 4 = 2 frames, so 4 samples, and the last 2 bytes go
  // unread.
  const std::size_t sampleCount = frameCount * static_cast<std::size_t>(format->channels);
  out.channels = format->channels;
  out.frequency = format->frequency;
  out.samples.resize(sampleCount);
  for (std::size_t i = 0; i < sampleCount; ++i) {
    out.samples[i] = ConvertSample(data->data() + i * sampleSize, *format);
  }
  return true;
}

}  // namespace eng
