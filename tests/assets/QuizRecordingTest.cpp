// The first quiz of the school, played headless with its sound recorded in game time: the
// recording must hold the teacher's voice over the quiz's music.
#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

/// [0..1] root mean square of the frames in [from, to) seconds, both channels.
double Rms(const eng::AudioClip& clip, double from, double to) {
  const auto& samples = clip.samples();
  const auto rate = static_cast<std::size_t>(clip.frequency());
  const auto channels = static_cast<std::size_t>(clip.channels());
  const std::size_t begin =
      std::min(samples.size(), static_cast<std::size_t>(from * rate) * channels);
  const std::size_t end = std::min(samples.size(), static_cast<std::size_t>(to * rate) * channels);
  double energy = 0.0;
  for (std::size_t i = begin; i < end; ++i)
    energy += static_cast<double>(samples[i]) * samples[i];
  return end > begin ? std::sqrt(energy / static_cast<double>(end - begin)) : 0.0;
}

/// The first quiz played in a program of its own, over a data folder whose preferences hold
/// `prefs` (JSON; empty for none), recorded.
class QuizRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orbel-quiz-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::shared_ptr<eng::AudioClip> Record(const std::string& name, const std::string& prefs) {
    const fs::path data = dir_ / name;
    fs::create_directories(data);
    if (!prefs.empty()) {
      std::FILE* file = std::fopen((data / "prefs.json").c_str(), "w");
      EXPECT_NE(file, nullptr);
      if (file == nullptr)
        return nullptr;
      std::fputs(prefs.c_str(), file);
      std::fclose(file);
    }
    const fs::path wav = dir_ / (name + ".wav");
    // Streamed, not added up: GCC 12 misreads a long chain of string additions as writing past
    // a temporary when the test headers come precompiled.
    std::ostringstream line;
    line << ORBEL_PROGRAM << " --headless --seed 11 --log-level error --data-dir " << data.string()
         << " --audio-out " << wav.string() << " --script " << ORBEL_SOURCE_DIR
         << "/tests/app/school-first-quiz.orbel > " << (dir_ / (name + ".txt")).string() << " 2>&1";
    const std::string command = line.str();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto recorded = eng::AudioClip::Load(wav);
    EXPECT_TRUE(recorded) << recorded.error;
    return recorded.clip;
  }

 private:
  fs::path dir_;
};

TEST_F(QuizRecording, TheFirstQuizIsSpoken) {
  const auto recorded = Record("defaults", "");
  ASSERT_NE(recorded, nullptr);
  const eng::AudioClip& clip = *recorded;
  // The script runs about 8 s of game time; the file follows it, not the wall clock.
  EXPECT_NEAR(clip.length(), 8.05, 0.1);
  // The quiz opens at about 3 s and speaks at once: its voice stands well above silence.
  EXPECT_GT(Rms(clip, 3.2, 6.0), 0.02);
}

// The volumes of the settings, stored by one run, are what the next run's sound is made with.
TEST_F(QuizRecording, TheStoredVolumesAreHeard) {
  const auto full = Record("full", R"({"MusicVolume": 1.0})");
  const auto half = Record("half", R"({"MusicVolume": 1.0, "MasterVolume": 0.5})");
  const auto noVoices = Record("novoices", R"({"MusicVolume": 1.0, "VoicesVolume": 0.0})");
  const auto silent =
      Record("silent", R"({"MusicVolume": 0.0, "VoicesVolume": 0.0, "EffectsVolume": 0.0})");
  ASSERT_TRUE(full && half && noVoices && silent);
  const double loud = Rms(*full, 0.0, 8.0);
  ASSERT_GT(loud, 0.02);
  EXPECT_NEAR(Rms(*half, 0.0, 8.0) / loud, 0.5, 0.02) << "master at half halves the mix";
  // The quiz's lines over its music: without the voices only the music is left, quieter.
  const double spoken = Rms(*full, 3.2, 6.0);
  const double unspoken = Rms(*noVoices, 3.2, 6.0);
  EXPECT_LT(unspoken, 0.8 * spoken);
  EXPECT_GT(unspoken, 0.0) << "the music still plays";
  EXPECT_LT(Rms(*silent, 0.0, 8.0), 1e-4) << "every category at 0 is silence";
}

}  // namespace
}  // namespace orbel::test
