#include "engine/audio/stb/StbVorbisDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace eng {

namespace {

constexpr std::size_t kPageHeader = 27;  // bytes before the segment table
constexpr std::uint8_t kContinued = 0x01;
constexpr std::uint8_t kFirstPage = 0x02;
constexpr std::uint8_t kLastPage = 0x04;

/// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, no reflection, starting at 0,
/// computed with the checksum field itself taken as zero.
std::uint32_t OggCrc(std::span<const std::uint8_t> page) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit)
        r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

std::uint32_t LittleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

/// One logical stream of a (possibly chained) Ogg file: its pages, one after the other.
struct Link {
  std::uint32_t serial = 0;
  std::vector<std::uint8_t> bytes;
  /// [frames] where the last page taken ends, -1 while no page has said.
  std::int64_t lastGranule = -1;
  /// Whether that page is the stream's last (a cut stream ends without one).
  bool ended = false;
};

/// Appends `page` to `link`. After a skipped page, a page that goes on with a packet begun on
/// the lost one starts at its next packet instead, as if it had begun there.
void AppendPage(Link& link, std::span<const std::uint8_t> page, bool afterGap, bool* gapLeft) {
  *gapLeft = false;
  std::int64_t granule = 0;
  for (int i = 7; i >= 0; --i)
    granule = granule << 8 | page[6 + i];
  if (granule != -1)
    link.lastGranule = granule;
  link.ended = (page[5] & kLastPage) != 0;
  const std::size_t segments = page[26];
  if (!afterGap || (page[5] & kContinued) == 0) {
    link.bytes.insert(link.bytes.end(), page.begin(), page.end());
    return;
  }
  std::size_t first = 0;  // the segment that ends the broken packet
  std::size_t skipped = 0;
  while (first < segments && page[kPageHeader + first] == 255)
    skipped += page[kPageHeader + first++];
  if (first == segments) {
    *gapLeft = true;  // the whole page is the middle of that packet
    return;
  }
  skipped += page[kPageHeader + first];
  const std::size_t kept = segments - first - 1;
  if (kept == 0)
    return;
  std::vector<std::uint8_t> mended(page.begin(), page.begin() + kPageHeader);
  mended[5] = static_cast<std::uint8_t>(mended[5] & ~kContinued);
  mended[26] = static_cast<std::uint8_t>(kept);
  const auto table = page.begin() + static_cast<std::ptrdiff_t>(kPageHeader + first + 1);
  mended.insert(mended.end(), table, table + static_cast<std::ptrdiff_t>(kept));
  const auto body = page.begin() + static_cast<std::ptrdiff_t>(kPageHeader + segments + skipped);
  mended.insert(mended.end(), body, page.end());
  const std::uint32_t crc = OggCrc(mended);
  for (int i = 0; i < 4; ++i)
    mended[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  link.bytes.insert(link.bytes.end(), mended.begin(), mended.end());
}

/// The Ogg pages of `bytes` sorted into links, front to back as a player reads them: bytes
/// between pages are passed over, a page failing its checksum is skipped, a page cut short ends
/// the stream, and pages of streams multiplexed beside the first one are left out.
std::vector<Link> SplitLinks(std::span<const std::uint8_t> bytes) {
  std::vector<Link> links;
  bool linkHasAudio = false;  // a page after the first of the current link was taken
  bool gap = false;           // a page was skipped since the last one taken
  std::size_t at = 0;
  while (at + kPageHeader <= bytes.size()) {
    if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const std::size_t segments = bytes[at + 26];
    if (at + kPageHeader + segments > bytes.size())
      break;
    std::size_t length = kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i)
      length += bytes[at + kPageHeader + i];
    if (at + length > bytes.size())
      break;
    const std::span<const std::uint8_t> page = bytes.subspan(at, length);
    if (page[4] != 0 || OggCrc(page) != LittleEndian32(&page[22])) {
      gap = !links.empty();
      ++at;  // this page's lengths cannot be trusted: look for the next one byte by byte
      continue;
    }
    at += length;
    const std::uint32_t serial = LittleEndian32(&page[14]);
    if ((page[5] & kFirstPage) != 0) {
      if (links.empty() || linkHasAudio) {
        links.push_back({serial, {}});
        linkHasAudio = false;
        gap = false;
      } else if (serial != links.back().serial) {
        continue;
      }
    } else {
      if (links.empty() || serial != links.back().serial)
        continue;
      linkHasAudio = true;
    }
    AppendPage(links.back(), page, gap, &gap);
  }
  return links;
}

std::string DescribeFault(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_feature_not_supported:
      return "unsupported Vorbis stream (floor type 0)";
    case VORBIS_unexpected_eof:
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream:
    case VORBIS_bad_packet_type:
      return "invalid Vorbis header (damaged or truncated)";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_invalid_first_page:
    case VORBIS_ogg_skeleton_not_supported:
      return "the Ogg stream holds no Vorbis audio";
    default:
      return fmt::format("not a readable Ogg Vorbis stream (code {})", code);
  }
}

struct CloseVorbis {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

bool StbVorbisDecoder::Recognizes(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool StbVorbisDecoder::Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out,
                              std::string& error) {
  const std::vector<Link> links = SplitLinks(bytes);
  if (links.empty()) {
    error = "the Ogg stream holds no Vorbis audio";
    return false;
  }
  out.samples.clear();
  for (std::size_t i = 0; i < links.size(); ++i) {
    const Link& link = links[i];
    int fault = VORBIS__no_error;
    const std::unique_ptr<stb_vorbis, CloseVorbis> vorbis(
        link.bytes.size() <= static_cast<std::size_t>(INT_MAX)
            ? stb_vorbis_open_memory(link.bytes.data(), static_cast<int>(link.bytes.size()), &fault,
                                     nullptr)
            : nullptr);
    if (!vorbis) {
      error = i == 0 ? DescribeFault(fault) : "decoding failed: " + DescribeFault(fault);
      return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (i == 0) {
      if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > INT_MAX) {
        error = "Vorbis header has no usable channel count or sample rate";
        return false;
      }
      if (info.channels > 2) {
        error = fmt::format("{} channels are not supported (expected 1 or 2)", info.channels);
        return false;
      }
      out.channels = info.channels;
      out.frequency = static_cast<int>(info.sample_rate);
    } else if (info.channels != out.channels ||
               info.sample_rate != static_cast<unsigned>(out.frequency)) {
      // A chained stream may change layout between links; one clip has one layout.
      error = "chained Ogg stream changes channel count or sample rate";
      return false;
    }
    // A decoding fault inside a link ends that link, as a damaged tail would.
    const std::size_t linkStart = out.samples.size();
    std::vector<float> chunk(static_cast<std::size_t>(4096 * out.channels));
    for (;;) {
      const int frames = stb_vorbis_get_samples_float_interleaved(
          vorbis.get(), out.channels, chunk.data(), static_cast<int>(chunk.size()));
      if (frames <= 0)
        break;
      out.samples.insert(out.samples.end(), chunk.begin(),
                         chunk.begin() + static_cast<std::ptrdiff_t>(frames * out.channels));
    }
    // stb_vorbis trims the last frame to the stream's length only on its last page; a cut
    // stream ends where its last whole page says, as libvorbisfile ends it.
    if (!link.ended && link.lastGranule >= 0) {
      const std::size_t limit = linkStart + static_cast<std::size_t>(link.lastGranule) *
                                                static_cast<std::size_t>(out.channels);
      if (out.samples.size() > limit)
        out.samples.resize(limit);
    }
  }
  // Damaged pages are dropped silently; a stream left with nothing to play is refused.
  if (out.samples.empty()) {
    error = "no audio could be decoded (stream damaged or empty)";
    return false;
  }
  out.samples.shrink_to_fit();
  return true;
}

}  // namespace eng
