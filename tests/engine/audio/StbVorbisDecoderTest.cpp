// The web build's Ogg Vorbis decoder (stb_vorbis) against the desktop's (libvorbisfile): the
// same clip from every Ogg file of the game, and the same answer for damaged, cut and chained
// streams, the fixtures of the decoder's own tests and of the fuzzer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/DecodedAudio.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/stb/StbVorbisDecoder.h"

namespace eng {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::TestDataDir;

struct Outcome {
  bool ok = false;
  DecodedAudio audio;
  std::string error;
};

Outcome WithVorbisfile(const Bytes& bytes) {
  Outcome o;
  o.ok = VorbisDecoder::Decode(bytes, o.audio, o.error);
  return o;
}

Outcome WithStb(const Bytes& bytes) {
  Outcome o;
  o.ok = StbVorbisDecoder::Decode(bytes, o.audio, o.error);
  return o;
}

/// The same clip: layout and length exactly, samples within float rounding of two decoders.
void ExpectSameClip(const Outcome& actual, const Outcome& expected) {
  ASSERT_TRUE(expected.ok) << expected.error;
  ASSERT_TRUE(actual.ok) << actual.error;
  EXPECT_EQ(actual.audio.channels, expected.audio.channels);
  EXPECT_EQ(actual.audio.frequency, expected.audio.frequency);
  ASSERT_EQ(actual.audio.samples.size(), expected.audio.samples.size());
  float worst = 0.0f;
  for (std::size_t i = 0; i < actual.audio.samples.size(); ++i)
    worst = std::max(worst, std::fabs(actual.audio.samples[i] - expected.audio.samples[i]));
  EXPECT_LT(worst, 1e-4f);
}

std::vector<std::filesystem::path> OggFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path root = TestDataDir().parent_path().parent_path();
  for (const auto& folder : {root / "assets" / "sounds", TestDataDir() / "audio"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".ogg")
        files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(StbVorbisDecoderTest, EveryOggFileOfTheGameGivesTheSameClip) {
  const std::vector<std::filesystem::path> files = OggFiles();
  ASSERT_GT(files.size(), 50u);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const Bytes bytes = ReadBytes(file);
    ASSERT_TRUE(StbVorbisDecoder::Recognizes(bytes));
    ExpectSameClip(WithStb(bytes), WithVorbisfile(bytes));
  }
}

TEST(StbVorbisDecoderTest, ChainedLinksJoinOrRefuseAsWithVorbisfile) {
  const std::filesystem::path audio = TestDataDir() / "audio";
  const Bytes first = ReadBytes(audio / "tone-mono-22050.ogg");
  for (const char* second :
       {"tone-660-mono-22050.ogg", "tone-mono-44100.ogg", "tone-stereo-44100.ogg"}) {
    SCOPED_TRACE(second);
    Bytes chained = first;
    const Bytes more = ReadBytes(audio / second);
    chained.insert(chained.end(), more.begin(), more.end());
    const Outcome expected = WithVorbisfile(chained);
    const Outcome actual = WithStb(chained);
    if (expected.ok) {
      ExpectSameClip(actual, expected);
    } else {
      EXPECT_FALSE(actual.ok);
      EXPECT_EQ(actual.error, expected.error);
    }
  }
}

TEST(StbVorbisDecoderTest, BrokenStreamsAreRefusedAsWithVorbisfile) {
  const Bytes full = ReadBytes(TestDataDir() / "audio" / "tone-mono-22050.ogg");
  ASSERT_GT(full.size(), 1000u);
  Bytes garbage = {'O', 'g', 'g', 'S'};
  for (int i = 0; i < 500; ++i)
    garbage.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  // Its audio is all in the last page: damaged, it fails its checksum and nothing is left.
  Bytes lastPageDamaged = full;
  std::size_t lastPage = 0;
  for (std::size_t i = 0; i + 4 <= full.size(); ++i) {
    if (std::memcmp(full.data() + i, "OggS", 4) == 0)
      lastPage = i;
  }
  lastPageDamaged[(lastPage + full.size()) / 2] ^= 0x5A;

  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"headers cut", Bytes(full.begin(), full.begin() + 200)},
      {"a page tag, then garbage", garbage},
      {"the only audio page damaged", lastPageDamaged},
      {"a second link cut after its first page (found by fuzzing)",
       ReadBytes(TestDataDir() / "fuzz" / "vorbis" / "chained-link-not-vorbis.ogg")},
      {"nothing but a page tag", Bytes{'O', 'g', 'g', 'S'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome expected = WithVorbisfile(c.bytes);
    const Outcome actual = WithStb(c.bytes);
    EXPECT_FALSE(expected.ok);
    EXPECT_FALSE(actual.ok);
    EXPECT_EQ(actual.error, expected.error);
  }
}

// A damaged page in the middle of a longer stream is skipped: the clip is shorter by about what
// the page held, never longer than the whole, and decoding goes on after it.
TEST(StbVorbisDecoderTest, CutAndDamagedStreamsGiveWhatVorbisfileGives) {
  const std::filesystem::path file =
      TestDataDir().parent_path().parent_path() / "assets" / "sounds" / "music";
  std::filesystem::path longest;
  std::uintmax_t longestSize = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file)) {
    if (entry.path().extension() == ".ogg" && entry.file_size() > longestSize) {
      longest = entry.path();
      longestSize = entry.file_size();
    }
  }
  ASSERT_FALSE(longest.empty());
  const Bytes full = ReadBytes(longest);
  const Outcome whole = WithVorbisfile(full);
  ASSERT_TRUE(whole.ok) << whole.error;

  // Cut anywhere: decoded to the same length as libvorbisfile decodes it, or refused by both.
  for (std::size_t n = 0; n < full.size(); n += full.size() / 23 + 1) {
    SCOPED_TRACE("cut to " + std::to_string(n));
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    const Outcome expected = WithVorbisfile(prefix);
    const Outcome actual = WithStb(prefix);
    ASSERT_EQ(actual.ok, expected.ok) << expected.error << " / " << actual.error;
    if (expected.ok)
      ExpectSameClip(actual, expected);
  }

  // A page in the middle damaged.
  std::vector<std::size_t> pages;
  for (std::size_t i = 0; i + 4 <= full.size(); ++i) {
    if (std::memcmp(full.data() + i, "OggS", 4) == 0)
      pages.push_back(i);
  }
  ASSERT_GT(pages.size(), 6u);
  Bytes damaged = full;
  const std::size_t middle = pages[pages.size() / 2];
  damaged[(middle + pages[pages.size() / 2 + 1]) / 2] ^= 0x5A;
  const Outcome expected = WithVorbisfile(damaged);
  const Outcome actual = WithStb(damaged);
  ASSERT_TRUE(expected.ok) << expected.error;
  ASSERT_TRUE(actual.ok) << actual.error;
  EXPECT_LT(actual.audio.samples.size(), whole.audio.samples.size());
  EXPECT_NEAR(static_cast<double>(actual.audio.samples.size()),
              static_cast<double>(expected.audio.samples.size()),
              0.02 * static_cast<double>(whole.audio.samples.size()));
  // The end of the clip is the end of the music, as libvorbisfile decodes it.
  const std::size_t tail = 2048;
  for (std::size_t i = 1; i <= tail; ++i) {
    ASSERT_NEAR(actual.audio.samples[actual.audio.samples.size() - i],
                expected.audio.samples[expected.audio.samples.size() - i], 1e-3f)
        << "sample " << i << " from the end";
  }
}

}  // namespace
}  // namespace eng
