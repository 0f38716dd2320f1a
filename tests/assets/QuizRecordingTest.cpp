// The first quiz of the school, played headless with its sound recorded in game time: the
// recording must hold the teacher's voice over the quiz's music.
#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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

TEST(QuizRecording, TheFirstQuizIsSpoken) {
  std::string pattern = (fs::temp_directory_path() / "orbel-quiz-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path wav = dir / "quiz.wav";
  const std::string command =
      std::string(ORBEL_PROGRAM) + " --headless --seed 11 --log-level error" + " --data-dir " +
      (dir / "data").string() + " --audio-out " + wav.string() + " --script " + ORBEL_SOURCE_DIR +
      "/tests/app/school-first-quiz.orbel > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto recorded = eng::AudioClip::Load(wav);
  ASSERT_TRUE(recorded) << recorded.error;
  const eng::AudioClip& clip = *recorded.clip;
  // The script runs about 8 s of game time; the file follows it, not the wall clock.
  EXPECT_NEAR(clip.length(), 8.05, 0.1);
  // The quiz opens at about 3 s and speaks at once: its voice stands well above silence.
  EXPECT_GT(Rms(clip, 3.2, 6.0), 0.02);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace orbel::test
