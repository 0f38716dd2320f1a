#include "engine/audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include <spdlog/fmt/fmt.h>

namespace eng {

namespace {

// libvorbisfile reads through these callbacks, so decoding works on a buffer in memory.
struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;
};

size_t Read(void* destination, size_t size, size_t count, void* source) {
  auto& reader = *static_cast<MemoryReader*>(source);
  if (size == 0)
    return 0;
  const std::size_t available = reader.bytes.size() - reader.position;
  const std::size_t items = std::min(count, available / size);
  if (items == 0)
    return 0;  // also for no data at all, whose pointer memcpy may not be given
  std::memcpy(destination, reader.bytes.data() + reader.position, items * size);
  reader.position += items * size;
  return items;
}

// What a libvorbisfile error code means, whether the open or a later link's headers gave it.
std::string DescribeFault(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "the Ogg stream holds no Vorbis audio";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "invalid Vorbis header (damaged or truncated)";
    case OV_EFAULT:
      return "internal decoder fault";
    default:
      return fmt::format("not a readable Ogg Vorbis stream (code {})", code);
  }
}

}  // namespace

bool VorbisDecoder::Recognizes(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool VorbisDecoder::Decode(std::span<const std::uint8_t> bytes, DecodedAudio& out,
                           std::string& error) {
  MemoryReader reader{bytes, 0};
  // Read front to back, as from a socket: a seekable open first walks every link of a chained
  // stream, and libvorbisfile leaks what it read of a link whose headers turn out broken there.
  // The clip is decoded whole in one pass anyway; a broken link ends it as a decoding fault.
  const ov_callbacks callbacks{Read, nullptr, nullptr, nullptr};
  OggVorbis_File file;
  const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
  if (opened != 0) {
    error = DescribeFault(opened);
    return false;
  }

  bool ok = true;
  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels < 1 || info->rate <= 0) {
    error = "Vorbis header has no usable channel count or sample rate";
    ok = false;
  } else if (info->channels > 2) {
    error = fmt::format("{} channels are not supported (expected 1 or 2)", info->channels);
    ok = false;
  }

  if (ok) {
    // Kept apart: read front to back, the next link's header is read into the same `info`.
    const int channels = info->channels;
    const long rate = info->rate;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.samples.clear();
    int section = 0;
    for (;;) {
      float** pcm = nullptr;
      const long frames = ov_read_float(&file, &pcm, 4096, &section);
      if (frames == 0)
        break;  // end of stream
      if (frames == OV_HOLE)
        continue;  // a damaged page: decoding goes on after the gap
      if (frames < 0) {
        error = frames == OV_EBADLINK
                    ? "damaged Ogg stream (bad link)"
                    : "decoding failed: " + DescribeFault(static_cast<int>(frames));
        ok = false;
        break;
      }
      // A chained stream may change layout between links; one clip has one layout.
      const vorbis_info* linkInfo = ov_info(&file, section);
      if (linkInfo == nullptr || linkInfo->channels != channels || linkInfo->rate != rate) {
        error = "chained Ogg stream changes channel count or sample rate";
        ok = false;
        break;
      }
      for (long f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
          out.samples.push_back(pcm[c][f]);
      }
    }
    // Damaged pages are dropped silently; a stream left with nothing to play is refused.
    if (ok && out.samples.empty()) {
      error = "no audio could be decoded (stream damaged or empty)";
      ok = false;
    }
    // Read front to back, the length is not known up front; the clip keeps what it needs only.
    if (ok)
      out.samples.shrink_to_fit();
  }
  ov_clear(&file);
  return ok;
}

}  // namespace eng
