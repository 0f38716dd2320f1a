// Opening a real sound device: what happens without one, and recording the mix to a file.
// OpenAL Soft fixes its driver at the first call into it, so each case that picks a driver runs
// in a fresh child process (a "threadsafe" death test re-runs this program for it).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>  // setenv

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "SoundTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

// Inside a child process gtest's checks do not reach the parent; the exit code and stderr do.
#define CHILD_CHECK(condition)                                      \
  do {                                                              \
    if (!(condition)) {                                             \
      std::fprintf(stderr, "child check failed: %s\n", #condition); \
      return 1;                                                     \
    }                                                               \
  } while (false)

/// A source that plays a short tone for a few frames: false if it never stops.
bool PlaysAndEnds(Engine& engine, float frameSeconds, bool sleep) {
  GameObject& object = engine.CreateObject("speaker");
  AudioSource& src = object.AddComponent<AudioSource>();
  src.clip = test::Tone(0.3f);
  src.Play();
  for (int frame = 0; frame < 40 && src.isPlaying(); ++frame) {
    if (sleep)
      std::this_thread::sleep_for(std::chrono::duration<float>(frameSeconds));
    engine.RunFrame(frameSeconds);
  }
  return !src.isPlaying();
}

int NoDeviceChild() {
  Engine engine;
  test::LogCapture log;
  CHILD_CHECK(!InstallBestAudioBackend(engine, OpenAlOptions{}));
  CHILD_CHECK(std::string(engine.audio().backend().name()) == "clock");
  CHILD_CHECK(log.Count("[warning]") == 1);
  CHILD_CHECK(log.Count("sound is off") == 1);
  // Asking again does not go back to OpenAL.
  std::string error;
  CHILD_CHECK(CreateOpenAlBackend(OpenAlOptions{}, &error) == nullptr);
  CHILD_CHECK(error.find("earlier") != std::string::npos);
  // The game goes on with sound that keeps time.
  CHILD_CHECK(PlaysAndEnds(engine, 0.1f, false));
  return 0;
}

TEST(SoundDeviceFallbackTest, NoDeviceKeepsTheClockBackEndWithOneWarning) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Only the wave writer, with no file to write: OpenAL Soft has no device to open.
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", "/dev/null", 1);
        std::exit(NoDeviceChild());
      },
      ::testing::ExitedWithCode(0), "");
}

int NullDeviceChild() {
  Engine engine;
  CHILD_CHECK(InstallBestAudioBackend(engine, OpenAlOptions{}));
  auto* backend = dynamic_cast<OpenAlAudioBackend*>(&engine.audio().backend());
  CHILD_CHECK(backend != nullptr);
  CHILD_CHECK(!backend->isLoopback());
  // A real device mixes on its own clock: the voice ends when the mix has played it.
  CHILD_CHECK(PlaysAndEnds(engine, 0.05f, true));
  // A lost device is opened again and keeps working.
  backend->HandleDeviceLost();
  CHILD_CHECK(!backend->isSilentFallback());
  CHILD_CHECK(PlaysAndEnds(engine, 0.05f, true));
  return 0;
}

TEST(SoundDeviceFallbackTest, DeviceMixingInRealTimeEndsVoicesAndSurvivesALoss) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL Soft's device without speakers
        std::exit(NullDeviceChild());
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SoundDeviceFallbackTest, UnknownDeviceNameKeepsTheClockBackEndWithOneWarning) {
  Engine engine;
  test::LogCapture log;
  OpenAlOptions options;
  options.deviceName = "orbel-no-such-sound-device";
  EXPECT_FALSE(InstallBestAudioBackend(engine, options));
  EXPECT_STREQ(engine.audio().backend().name(), "clock");
  EXPECT_EQ(log.Count("[warning]"), 1) << log.text();
  EXPECT_THAT(log.text(), ::testing::HasSubstr("orbel-no-such-sound-device"));
  EXPECT_TRUE(PlaysAndEnds(engine, 0.1f, false));
}

TEST(SoundDeviceFallbackTest, UnwritableRecordingFileIsRefusedWithItsName) {
  test::TempDir dir;
  OpenAlOptions options;
  options.waveOutFile = dir.path() / "no-such-folder" / "out.wav";
  std::string error;
  EXPECT_EQ(CreateOpenAlBackend(options, &error), nullptr);
  EXPECT_THAT(error, ::testing::HasSubstr("no-such-folder/out.wav"));
}

// ---------------------------------------------------------------------------------------------
// Recording.

/// The samples of a float WAV as OpenAL Soft's wave writer makes it; empty, with `why` set, if
/// the file is not such a WAV.
std::vector<float> ReadFloatWav(const std::filesystem::path& path, int* channels,
                                std::string* why) {
  const test::Bytes bytes = test::ReadBytes(path);
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    *why = "not a RIFF WAVE file";
    return {};
  }
  unsigned bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      *channels = static_cast<int>(u16(body + 2));
      bits = u16(body + 14);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (bits != 32) {
        *why = "expected 32-bit float samples, got " + std::to_string(bits) + " bits";
        return {};
      }
      if (body + size > bytes.size()) {
        *why = "the data chunk runs past the end of the file (header not finished?)";
        return {};
      }
      std::vector<float> samples(size / 4);
      std::memcpy(samples.data(), bytes.data() + body, samples.size() * 4);
      return samples;
    }
    at = body + size + (size & 1);
  }
  *why = "no data chunk";
  return {};
}

int RecordingChild(const std::filesystem::path& out) {
  {
    Engine engine;
    OpenAlOptions options;
    options.waveOutFile = out;
    CHILD_CHECK(InstallBestAudioBackend(engine, options));
    CHILD_CHECK(std::string(engine.audio().backend().name()) == "openal");
    // The wave writer records in real time.
    CHILD_CHECK(PlaysAndEnds(engine, 0.05f, true));
  }  // the back end closes the device, which finishes the file
  return 0;
}

TEST(SoundDeviceFallbackTest, RecordingOptionWritesTheMixToAWavFile) {
  // The child re-runs this test from its start: it finds the parent's file name in the
  // environment instead of making its own.
  std::unique_ptr<test::TempDir> dir;
  std::filesystem::path out;
  if (const char* inherited = std::getenv("ORBEL_SOUND_TEST_OUT"); inherited != nullptr) {
    out = inherited;
  } else {
    dir = std::make_unique<test::TempDir>();
    out = dir->path() / "mix.wav";
    setenv("ORBEL_SOUND_TEST_OUT", out.c_str(), 1);
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RecordingChild(out)), ::testing::ExitedWithCode(0), "");
  unsetenv("ORBEL_SOUND_TEST_OUT");

  int channels = 0;
  std::string why;
  const std::vector<float> samples = ReadFloatWav(out, &channels, &why);
  ASSERT_FALSE(samples.empty()) << out << ": " << why;
  EXPECT_EQ(channels, 2);
  float peak = 0.0f;
  for (float s : samples)
    peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.1f);  // the tone, not silence
  EXPECT_LT(peak, 0.6f);
}

}  // namespace
}  // namespace eng
