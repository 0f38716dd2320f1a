/*
 * Turns sound files, file images or generated samples into clips held in memory. Load checks and
 * reads a whole file, then hands the bytes to Decode, which picks a decoder by content and builds
 * the clip from its result. Both report failure through the returned error text, while FromSamples
 * logs it and returns null. All routes end in the private constructor, which divides by the
 * channel count and the rate, so neither may be zero there.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/audio/DecodedAudio.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/audio/stb/StbVorbisDecoder.h"
#else
#include "engine/audio/VorbisDecoder.h"
#endif

namespace eng {

namespace {

// libvorbisfile on the desktop; the browser has none, and stb_vorbis reads the same files.
#ifdef __EMSCRIPTEN__
using OggDecoder = StbVorbisDecoder;
#else
using OggDecoder = VorbisDecoder;
#endif

// Sound files of the game are a few megabytes at most; anything far bigger is a wrong path.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

// "sounds/bell.wav" gives "bell"; an origin without a stem, such as one ending in a slash, is used
// whole.
std::string StemOf(const std::string& origin) {
  const std::string stem = std::filesystem::path(origin).stem().string();
  return stem.empty() ? origin : stem;
}

}  // namespace

// The length reads the samples_ member, since the parameter has been moved from, and so relies on
// samples_ being declared before length_. For example, 88200 stereo samples at 44100 Hz are 44100
// frames, or 1 second.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      length_(static_cast<float>(
          static_cast<double>(samples_.size() / static_cast<std::size_t>(channels)) / frequency)) {}

AudioClip::LoadResult AudioClip::Load(const std::filesystem::path& path) {
  const std::string shown = path.string();
  std::error_code ec;
  // The error_code overloads keep these checks from throwing; a missing path is no folder and is
  // reported by the size query below.
  if (std::filesystem::is_directory(path, ec)) {
    return {nullptr, fmt::format("{}: is a folder, expected a WAV or Ogg Vorbis file", shown)};
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec)
    return {nullptr, fmt::format("{}: cannot be read ({})", shown, ec.message())};
  // Checked before the buffer is allocated, so a huge file costs no memory; exactly 268435456
  // bytes still passes.
  if (size > kMaxFileBytes) {
    return {nullptr, fmt::format("{}: is {} bytes, more than the {} a sound file may have", shown,
                                 size, kMaxFileBytes)};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {nullptr, fmt::format("{}: cannot be opened", shown)};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that shrank or failed midway. An empty file passes, 0 of 0 bytes, and Decode
  // reports it.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    return {nullptr,
            fmt::format("{}: read stopped after {} of {} bytes", shown, in.gcount(), size)};
  }
  return Decode(bytes, shown);
}

AudioClip::LoadResult AudioClip::Decode(std::span<const std::uint8_t> bytes,
                                        const std::string& origin) {
  DecodedAudio decoded;
  std::string fault;
  bool ok = false;
  const char* kind = "";
  if (bytes.empty()) {
    fault = "file is empty";
  } else if (WavDecoder::Recognizes(bytes)) {
    kind = "WAV ";
    ok = WavDecoder::Decode(bytes, decoded, fault);
  } else if (OggDecoder::Recognizes(bytes)) {
    kind = "Ogg Vorbis ";
    ok = OggDecoder::Decode(bytes, decoded, fault);
  } else if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF")) {
    kind = "WAV ";
    ok = WavDecoder::Decode(bytes, decoded, fault);  // says what is wrong with the header
  } else {
    fault = "not a WAV or Ogg Vorbis file (unknown header)";
  }
  // The kind stays blank when no decoder was chosen, so the message reads "x.wav: file is empty"
  // but "x.wav: WAV ..." for a decoder's fault.
  if (!ok)
    return {nullptr, fmt::format("{}: {}{}", origin, kind, fault)};
  return {std::shared_ptr<AudioClip>(new AudioClip(StemOf(origin), std::move(decoded.samples),
                                                   decoded.channels, decoded.frequency)),
          {}};
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency) {
  if (channels < 1 || channels > 2 || frequency <= 0) {
    log::Error(
        "Audio clip '{}' not made: {} channel(s) at {} Hz (expected 1 or 2 channels and a "
        "rate above 0)",
        name, channels, frequency);
    return nullptr;
  }
  // Keeps whole frames only: 7 stereo samples become 6.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::vector<float> AudioClip::MonoSamples() const {
  if (channels_ == 1)
    return samples_;
  std::vector<float> mono(frameCount());
  for (std::size_t f = 0; f < mono.size(); ++f) {
    // Halving the sum keeps the result within the range of its inputs: 0.8 and 0.4 give 0.6, while
    // opposite values cancel to 0.
    mono[f] = 0.5f * (samples_[2 * f] + samples_[2 * f + 1]);
  }
  return mono;
}

}  // namespace eng
