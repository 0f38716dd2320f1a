/*
 * Checks how AudioClip turns bytes, files and raw samples into clips, and how it words a refusal.
 * Two tables feed the WAV tests: one pairs built files with the samples they must give, the other
 * pairs broken files with a piece of the expected message. Decode takes bytes plus a path that
 * supplies the clip name and the error prefix, while Load takes a path on disk. A result tests
 * true when decoding worked and otherwise carries an error text, so the clip is read only after
 * that check. The Ogg Vorbis tests cut or damage stored fixtures in memory before decoding them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"

namespace eng {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace): byte builders
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Pointwise;
using ::testing::StartsWith;

// ---------------------------------------------------------------------------------------------
// WAV files that decode.

struct GoodWav {
  // Shown by SCOPED_TRACE, so a failing check inside the shared loop tells which row it belongs
  // to.
  const char* label;
  Bytes file;
  int channels;
  int frequency;
  // Expected samples, interleaved by channel: a stereo row lists left and right in turn, and its
  // frame count is this size divided by channels.
  std::vector<float> samples;
};

// Integer samples are scaled by half their range, so the lowest value gives exactly -1 and the
// highest stays just under 1. In 16 bits 16384 / 32768 = 0.5 and 32767 gives 32767/32768. 8-bit
// data is unsigned with its zero at 128, so 192 becomes (192 - 128) / 128 = 0.5 and 0 becomes -1.
// In 24 bits 0xFFFFFF is -1 in two's complement, hence -1/8388608.
std::vector<GoodWav> GoodWavs() {
  // Rows that leave fmt fields out rely on the defaults of FmtChunk, which the expectations show
  // to be mono, 8000 Hz and 16 bits. In the partial frame row a stereo 16-bit frame takes 4 bytes:
  // 00 40 is 0x4000 = 16384, or 0.5, and 00 C0 is -16384, or -0.5. The fifth byte, 0x11, cannot
  // fill a frame and is dropped without an error.
  return {
      {"16-bit mono",
       Riff(
           {FmtChunk({.rate = 8000, .bits = 16}), Chunk("data", Pcm16({0, 16384, -32768, 32767}))}),
       1,
       8000,
       {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}},
      {"8-bit unsigned mono",
       Riff({FmtChunk({.rate = 11025, .bits = 8}), Chunk("data", Pcm8({128, 192, 0, 255}))}),
       1,
       11025,
       {0.0f, 0.5f, -1.0f, 127.0f / 128.0f}},
      {"24-bit mono",
       Riff({FmtChunk({.rate = 48000, .bits = 24}),
             Chunk("data", Pcm24({0x400000, 0x800000, 0xFFFFFF, 0x000001}))}),
       1,
       48000,
       {0.5f, -1.0f, -1.0f / 8388608.0f, 1.0f / 8388608.0f}},
      {"32-bit integer mono",
       Riff({FmtChunk({.rate = 96000, .bits = 32}),
             Chunk("data", Pcm32({0x40000000, 0x80000000, -0x40000000}))}),
       1,
       96000,
       {0.5f, -1.0f, -0.5f}},
      {"32-bit float stereo",
       Riff({FmtChunk({.encoding = 3, .channels = 2, .rate = 44100, .bits = 32}),
             Chunk("data", Float32({0.25f, -0.25f, 1.0f, -1.0f}))}),
       2,
       44100,
       {0.25f, -0.25f, 1.0f, -1.0f}},
      {"extensible 16-bit stereo",
       Riff({FmtChunk({.encoding = 0xFFFE, .channels = 2, .rate = 22050, .bits = 16}),
             Chunk("data", Pcm16({16384, -16384}))}),
       2,
       22050,
       {0.5f, -0.5f}},
      {"extensible float mono",
       Riff({FmtChunk({.encoding = 0xFFFE, .rate = 8000, .bits = 32, .subEncoding = 3}),
             Chunk("data", Float32({0.125f}))}),
       1,
       8000,
       {0.125f}},
      {"unknown chunks skipped, odd one padded",
       Riff({Chunk("LIST", Pcm8({1, 2, 3})), FmtChunk({}), Chunk("junk", Bytes(6, 0xEE)),
             Chunk("data", Pcm16({-16384})), Chunk("cue ", Bytes(4, 0))}),
       1,
       8000,
       {-0.5f}},
      {"data before fmt",
       Riff({Chunk("data", Pcm16({16384, 0})), FmtChunk({.rate = 16000})}),
       1,
       16000,
       {0.5f, 0.0f}},
      {"trailing partial frame dropped",
       Riff({FmtChunk({.channels = 2}), Chunk("data", Pcm8({0x00, 0x40, 0x00, 0xC0, 0x11}))}),
       2,
       8000,
       {0.5f, -0.5f}},
      {"empty data chunk", Riff({FmtChunk({}), Chunk("data", {})}), 1, 8000, {}},
  };
}

// One loop runs the same checks over each row, so a new layout needs only a new entry in GoodWavs.
TEST(WavDecodingTest, SupportedLayoutsDecodeToFloatSamples) {
  for (const GoodWav& c : GoodWavs()) {
    SCOPED_TRACE(c.label);
    const AudioClip::LoadResult r = AudioClip::Decode(c.file, "sounds/case.wav");
    // ASSERT leaves the whole test at the first row that fails to decode, because the lines below
    // read through r.clip. Later rows are then not tried.
    ASSERT_TRUE(r) << r.error;
    // The folder and the extension are both dropped from the path to make the name.
    EXPECT_EQ(r.clip->name(), "case");
    EXPECT_EQ(r.clip->channels(), c.channels);
    EXPECT_EQ(r.clip->frequency(), c.frequency);
    // Pointwise also demands equal sizes, so a missing or surplus sample fails here. FloatEq
    // allows a few units in the last place for the scaling.
    EXPECT_THAT(r.clip->samples(), Pointwise(::testing::FloatEq(), c.samples));
    // The row with empty data gives 0 / 1 = 0 frames and must still decode, with a length of 0
    // seconds.
    const size_t frames = c.samples.size() / static_cast<size_t>(c.channels);
    EXPECT_EQ(r.clip->frameCount(), frames);
    EXPECT_FLOAT_EQ(r.clip->length(), static_cast<float>(frames) / static_cast<float>(c.frequency));
  }
}

// 12000 frames at 8000 Hz last 12000 / 8000 = 1.5 seconds.
TEST(WavDecodingTest, LengthIsFramesOverRate) {
  const AudioClip::LoadResult r = AudioClip::Decode(SilentWav(12000, 8000), "a.wav");
  ASSERT_TRUE(r) << r.error;
  EXPECT_FLOAT_EQ(r.clip->length(), 1.5f);
}

// ---------------------------------------------------------------------------------------------
// WAV files that are refused, each with the fault named.

struct BadWav {
  const char* label;
  Bytes file;
  // A part of the message, not all of it; the test looks for it anywhere after the path prefix.
  const char* fault;
};

// Each row is built to have one fault, so that the message can be tied to it. Where a field must
// be odd, blockAlign is often given outright, so that the decoder complains about the intended
// field. The wrong block align row has 2 channels of 2 bytes, hence "expected 4", yet says 2.
std::vector<BadWav> BadWavs() {
  // Four 16-bit samples make a data chunk of 8 bytes. It stands last in the file, so the 3 bytes
  // cut below come out of it and leave the 5 that the message reports.
  Bytes truncated = Riff({FmtChunk({}), Chunk("data", Pcm16({1, 2, 3, 4}))});
  truncated.resize(truncated.size() - 3);
  Bytes headerOnly = Riff({});
  // A RIFF header takes 12 bytes: the tag, a 4-byte size and the form type. Ten bytes end inside
  // the form type.
  headerOnly.resize(10);
  return {
      {"empty", {}, "file is empty"},
      {"truncated data", truncated, "claims 8 bytes but only 5 remain (truncated)"},
      {"truncated header", headerOnly, "too short for a WAV header"},
      {"wrong magic",
       [] {
         // Starts from a valid file and overwrites only the four tag bytes, so nothing but the tag
         // can cause the refusal.
         Bytes b = SilentWav(4);
         std::memcpy(b.data(), "RIFX", 4);
         return b;
       }(),
       "not a WAV or Ogg Vorbis file"},
      {"RIFF but not WAVE", Riff({FmtChunk({}), Chunk("data", Pcm16({0}))}, "AVI "),
       "not a RIFF/WAVE file"},
      {"zero channels", Riff({FmtChunk({.channels = 0, .blockAlign = 2}), Chunk("data", {})}),
       "0 channels"},
      {"three channels", Riff({FmtChunk({.channels = 3}), Chunk("data", {})}),
       "3 channels are not supported"},
      {"sample rate 0", Riff({FmtChunk({.rate = 0}), Chunk("data", {})}), "sample rate 0 Hz"},
      {"12-bit PCM", Riff({FmtChunk({.bits = 12, .blockAlign = 2}), Chunk("data", {})}),
       "12-bit PCM samples are not supported"},
      {"64-bit float", Riff({FmtChunk({.encoding = 3, .bits = 64}), Chunk("data", {})}),
       "64-bit float samples are not supported"},
      {"ADPCM", Riff({FmtChunk({.encoding = 2, .bits = 4, .blockAlign = 256}), Chunk("data", {})}),
       "sample encoding 2 is not supported"},
      {"wrong block align", Riff({FmtChunk({.channels = 2, .blockAlign = 2}), Chunk("data", {})}),
       "block align is 2, expected 4"},
      {"short fmt", Riff({Chunk("fmt ", Bytes(14, 0)), Chunk("data", {})}),
       "fmt chunk is 14 bytes, expected at least 16"},
      {"short extensible fmt",
       Riff({Chunk("fmt ",
                   [] {
                     // The first 8 bytes are the chunk's own id and size. Skipping them and
                     // keeping 18 bytes of body leaves the extensible encoding tag readable but
                     // cuts off the extension that should follow it. Chunk then wraps the piece
                     // with a size that matches, so the file is well formed apart from the short
                     // body.
                     Bytes f = FmtChunk({.encoding = 0xFFFE});
                     return Bytes(f.begin() + 8, f.begin() + 8 + 18);
                   }()),
             Chunk("data", {})}),
       "extensible fmt chunk is 18 bytes"},
      {"no fmt", Riff({Chunk("data", Pcm16({0}))}), "no fmt chunk"},
      {"no data", Riff({FmtChunk({})}), "no data chunk"},
      {"two data chunks", Riff({FmtChunk({}), Chunk("data", {}), Chunk("data", {})}),
       "second data chunk"},
  };
}

// The checks are EXPECTs, so one wrong message does not hide the rows after it.
TEST(WavDecodingTest, BrokenFilesAreRefusedWithTheFileAndTheFault) {
  for (const BadWav& c : BadWavs()) {
    SCOPED_TRACE(c.label);
    const AudioClip::LoadResult r = AudioClip::Decode(c.file, "sounds/bad.wav");
    EXPECT_FALSE(r);
    // A refusal must not hand back a half-built clip beside its error.
    EXPECT_EQ(r.clip, nullptr);
    // The prefix is the path as it was passed in, folder and extension included, unlike the clip
    // name.
    EXPECT_THAT(r.error, StartsWith("sounds/bad.wav: "));
    EXPECT_THAT(r.error, HasSubstr(c.fault));
  }
}

// Cuts land inside the header, inside chunk headers and bodies, and exactly between chunks, where
// the rest simply looks like a file without fmt or data. The odd LIST chunk adds a cut at its pad
// byte.
TEST(WavDecodingTest, EveryPrefixOfAValidFileDecodesOrNamesAFault) {
  // The data chunk comes last and has an even size, 4 floats of 4 bytes = 16, so no pad byte
  // follows it. Each shorter prefix therefore lacks something the decoder needs.
  const Bytes full = Riff({Chunk("LIST", Pcm8({1, 2, 3})),
                           FmtChunk({.encoding = 3, .channels = 2, .rate = 44100, .bits = 32}),
                           Chunk("data", Float32({0.1f, 0.2f, 0.3f, 0.4f}))});
  // The bound is inclusive: n = 0 tries an empty file and the last pass the whole one, which
  // proves that the sample file itself is valid.
  for (size_t n = 0; n <= full.size(); ++n) {
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    const AudioClip::LoadResult r = AudioClip::Decode(prefix, "p.wav");
    if (n == full.size()) {
      ASSERT_TRUE(r) << r.error;
      // 16 bytes of data at 8 bytes per stereo float frame make 2 frames.
      EXPECT_EQ(r.clip->frameCount(), 2u);
    } else {
      EXPECT_FALSE(r) << "prefix of " << n << " bytes";
      EXPECT_THAT(r.error, StartsWith("p.wav: "));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Files on disk.

TEST(AudioClipFileTest, LoadReadsAFileAndNamesTheClipAfterIt) {
  TempDir dir;
  const auto path = dir.Write("door_open.wav", SilentWav(800));
  const AudioClip::LoadResult r = AudioClip::Load(path);
  ASSERT_TRUE(r) << r.error;
  // The name comes from the file name without its extension; an underscore stays as it is.
  EXPECT_EQ(r.clip->name(), "door_open");
  // 800 frames in 0.1 s means that SilentWav uses 8000 Hz when no rate is given.
  EXPECT_FLOAT_EQ(r.clip->length(), 0.1f);
}

TEST(AudioClipFileTest, LoadErrorsNameTheFile) {
  TempDir dir;
  // Never written, so reading it has to fail.
  const auto missing = dir.path() / "missing.wav";
  const AudioClip::LoadResult none = AudioClip::Load(missing);
  EXPECT_FALSE(none);
  EXPECT_THAT(none.error, StartsWith(missing.string() + ": cannot be read"));

  // A folder exists but is no file, and it gets a message of its own instead of the general one
  // for unreadable paths.
  const AudioClip::LoadResult folder = AudioClip::Load(dir.path());
  EXPECT_FALSE(folder);
  EXPECT_THAT(folder.error, HasSubstr("is a folder"));

  // The name ends in .ogg but the bytes match neither format, so the refusal has to come from the
  // contents. The whole message is compared here, path included.
  const auto text = dir.Write("notes.ogg", Bytes{'h', 'e', 'l', 'l', 'o'});
  const AudioClip::LoadResult garbage = AudioClip::Load(text);
  EXPECT_FALSE(garbage);
  EXPECT_EQ(garbage.error, text.string() + ": not a WAV or Ogg Vorbis file (unknown header)");
}

// ---------------------------------------------------------------------------------------------
// Ogg Vorbis (fixtures made with sox; see tests/data/audio/README.md).

TEST(VorbisDecodingTest, MonoAndStereoFilesDecodeToTheirLength) {
  struct Case {
    const char* file;
    int channels;
    int frequency;
    // Frames, not samples: a stereo file holds twice as many floats. 11025 frames last 0.5 s at
    // 22050 Hz and 0.25 s at 44100 Hz.
    size_t frames;
  };
  for (const Case& c : {Case{"tone-mono-22050.ogg", 1, 22050, 11025},
                        Case{"tone-stereo-44100.ogg", 2, 44100, 11025}}) {
    SCOPED_TRACE(c.file);
    const AudioClip::LoadResult r = AudioClip::Load(TestDataDir() / "audio" / c.file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), c.channels);
    EXPECT_EQ(r.clip->frequency(), c.frequency);
    EXPECT_EQ(r.clip->frameCount(), c.frames);
    EXPECT_NEAR(r.clip->length(), static_cast<double>(c.frames) / c.frequency, 1e-6);
    // The tones were made at half amplitude: a lossy codec keeps the peak close to it.
    float peak = 0.0f;
    // Walks the interleaved samples of all channels together, so the peak is that of the louder
    // one.
    for (float s : r.clip->samples())
      peak = std::max(peak, std::fabs(s));
    // Accepts 0.45 to 0.55. Wrong scaling or a silent result would fall well outside.
    EXPECT_NEAR(peak, 0.5f, 0.05f);
  }
}

TEST(VorbisDecodingTest, DamagedStreamsAreRefusedOrCutShortNeverACrash) {
  const Bytes full = ReadBytes(TestDataDir() / "audio" / "tone-mono-22050.ogg");
  // Guards the fixed offset of 200 used just below, which would run past the end of a missing or
  // tiny fixture.
  ASSERT_GT(full.size(), 1000u);

  // Headers cut off: nothing to decode.
  const Bytes headersCut(full.begin(), full.begin() + 200);
  const AudioClip::LoadResult cut = AudioClip::Decode(headersCut, "cut.ogg");
  EXPECT_FALSE(cut);
  // The file begins with a genuine Ogg tag, so it must reach the Vorbis decoder and be refused
  // there, not as an unknown format.
  EXPECT_THAT(cut.error, StartsWith("cut.ogg: Ogg Vorbis "));

  // An Ogg page tag followed by garbage.
  Bytes garbage = {'O', 'g', 'g', 'S'};
  // A fixed pattern in place of random bytes, so a failure repeats. The cast keeps the low 8 bits:
  // i = 7 gives 270, stored as 14.
  for (int i = 0; i < 500; ++i)
    garbage.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  const AudioClip::LoadResult bad = AudioClip::Decode(garbage, "bad.ogg");
  EXPECT_FALSE(bad);
  EXPECT_THAT(bad.error, StartsWith("bad.ogg: Ogg Vorbis "));

  // A damaged audio page fails its checksum and is skipped; this fixture's audio is all in its
  // last page, so nothing is left to play.
  Bytes damaged = full;
  // The scan keeps overwriting this, so it ends at the last page tag. The i + 4 bound keeps memcmp
  // inside the buffer.
  size_t lastPage = 0;
  for (size_t i = 0; i + 4 <= damaged.size(); ++i) {
    if (std::memcmp(damaged.data() + i, "OggS", 4) == 0)
      lastPage = i;
  }
  // The first page starts at 0, so a value above 0 proves that a later page was found.
  ASSERT_GT(lastPage, 0u);
  // Halfway between the page start and the end of the file is past the page header and inside the
  // audio. With a page at 4000 in a file of 5000 bytes it would be byte 4500. XOR with a nonzero
  // value always changes the byte.
  damaged[(lastPage + damaged.size()) / 2] ^= 0x5A;
  const AudioClip::LoadResult lost = AudioClip::Decode(damaged, "damaged.ogg");
  EXPECT_FALSE(lost);
  EXPECT_THAT(lost.error, HasSubstr("no audio could be decoded"));

  // Any cut after the headers gives at most the whole clip.
  for (size_t n = 0; n < full.size(); n += 97) {
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    const AudioClip::LoadResult r = AudioClip::Decode(prefix, "prefix.ogg");
    // Both outcomes are allowed, since a cut may leave some whole audio or none. What counts is
    // that no frames are invented and that a refusal names the file.
    if (r) {
      EXPECT_LE(r.clip->frameCount(), 11025u);
    } else {
      EXPECT_THAT(r.error, StartsWith("prefix.ogg: "));
    }
  }
}

TEST(VorbisDecodingTest, ChainedLinksJoinOnlyWhenTheyShareTheirLayout) {
  const std::filesystem::path audio = TestDataDir() / "audio";
  const Bytes first = ReadBytes(audio / "tone-mono-22050.ogg");  // 11025 frames
  struct Case {
    const char* second;
    std::size_t frames;  // 0: refused
  };
  // Two Ogg files set end to end form a chained stream. The first pair shares channels and rate,
  // so its frames add up to 11025 + 5512 = 16537. The second differs in rate only, the third in
  // both rate and channel count.
  for (const Case& c : {Case{"tone-660-mono-22050.ogg", 11025 + 5512},
                        Case{"tone-mono-44100.ogg", 0}, Case{"tone-stereo-44100.ogg", 0}}) {
    SCOPED_TRACE(c.second);
    Bytes chained = first;
    const Bytes second = ReadBytes(audio / c.second);
    chained.insert(chained.end(), second.begin(), second.end());
    const AudioClip::LoadResult r = AudioClip::Decode(chained, "chained.ogg");
    if (c.frames > 0) {
      ASSERT_TRUE(r) << r.error;
      EXPECT_EQ(r.clip->channels(), 1);
      EXPECT_EQ(r.clip->frequency(), 22050);
      EXPECT_EQ(r.clip->frameCount(), c.frames);
    } else {
      EXPECT_FALSE(r);
      EXPECT_EQ(r.error,
                "chained.ogg: Ogg Vorbis chained Ogg stream changes channel count or "
                "sample rate");
    }
  }

  // Found by fuzzing: a mono file's headers, then the first page of a second link cut short.
  // libvorbisfile, asked to seek, read every link up front and leaked what it had read of this
  // one (the sanitizer build reports it); read front to back, the link is refused with a reason.
  const Bytes broken = ReadBytes(TestDataDir() / "fuzz" / "vorbis" / "chained-link-not-vorbis.ogg");
  // Empty input would be refused too, with a different message, so an empty fixture is caught here
  // first.
  ASSERT_FALSE(broken.empty());
  const AudioClip::LoadResult r = AudioClip::Decode(broken, "broken.ogg");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error,
            "broken.ogg: Ogg Vorbis decoding failed: the Ogg stream holds no Vorbis audio");
}

// ---------------------------------------------------------------------------------------------
// Generated clips.

TEST(AudioClipSamplesTest, FromSamplesKeepsWholeFramesAndRefusesBadLayouts) {
  // Five samples in stereo make two whole frames, and the fifth, 0.25, is dropped. Two frames at 4
  // Hz last 0.5 s. MonoSamples averages each frame: (0.5 - 0.5) / 2 = 0 and (1 + 0) / 2 = 0.5.
  auto stereo = AudioClip::FromSamples("beep", {0.5f, -0.5f, 1.0f, 0.0f, 0.25f}, 2, 4);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->name(), "beep");
  EXPECT_EQ(stereo->frameCount(), 2u);
  EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
  EXPECT_THAT(stereo->MonoSamples(), ElementsAreArray({0.0f, 0.5f}));

  auto mono = AudioClip::FromSamples("m", {0.1f, 0.2f}, 1, 2);
  ASSERT_NE(mono, nullptr);
  // With one channel there is nothing to average, so the samples come back unchanged.
  EXPECT_THAT(mono->MonoSamples(), ElementsAreArray({0.1f, 0.2f}));

  // The three calls below fail on 0 channels, 3 channels and a rate of 0, in that order. Each
  // returns null and logs once, which makes the count 3.
  LogCapture log;
  EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 0, 8000), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 3, 8000), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("x", {0.0f}, 1, 0), nullptr);
  EXPECT_EQ(log.Count("Audio clip 'x' not made"), 3);
}

}  // namespace
}  // namespace eng
