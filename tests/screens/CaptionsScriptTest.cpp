// Captions on a headless engine: sounds start on the clock back end, the label shows their
// captions with where they come from, for as long as they play.
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "screens/CaptionTable.h"
#include "screens/CaptionsScript.h"
#include "support/TempDir.h"

namespace orbel::test {
namespace {

using ::testing::ElementsAre;

// Plays silent, named clips on an engine stepped by hand and reads the caption text that ends up
// on a label. A clip's name is the key of its caption in the table, and the captions component
// turns running sounds into lines as frames go by, so a line is looked for after a frame has run.
// CaptionsWorld holds the engine, the listener, the label and the component for one test.
// Lifetimes are measured by counting whole frames.
constexpr float kDt = 0.125f;  // [seconds] exact in binary, so lifetimes end on known frames

constexpr const char* kCaptions = R"({
  "quiz/orbel_problem_1": {"speaker": "Orbel", "text": "Problem one"},
  "principal/no_running": {"speaker": "Principal", "text": "No running in the halls"},
  "doors/door_close": {"sound": "door slams"},
  "doors/door_open": {"sound": "door opens"},
  "game/buzz": {"sound": "buzzer"},
  "game/prize": {"sound": "jingle"}
})";

// Makes a silent mono clip at 1000 samples a second. Adding a half rounds to the nearest sample
// instead of cutting off, so 0.25 s gives 250 samples and a product that falls a little short
// loses none.
std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
  constexpr int kRate = 1000;
  return eng::AudioClip::FromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * kRate + 0.5f)), 1, kRate);
}

/// Ears at the origin facing +Z, a label, and the captions component writing to it.
class CaptionsWorld {
 public:
  explicit CaptionsWorld(const std::string& assetsDir = {}, bool giveTable = true)
      : engine(Config(dir_, assetsDir)) {
    ears.AddComponent<eng::AudioListener>();
    eng::GameObject& ui = engine.CreateObject("Captions");
    ui.SetActive(false);  // so the fields are in place when it wakes
    label = ui.AddComponent<eng::Text>();
    script = ui.AddComponent<CaptionsScript>();
    script->label = label;
    if (giveTable)
      script->captions =
          std::make_shared<const CaptionTable>(CaptionTable::Parse(kCaptions, "captions.json"));
    ui.SetActive(true);
  }

  // Each call adds a new object, so two sources at one place are still separate. A blend of 1
  // makes the sound positional, 0 plays it flat.
  eng::AudioSource& Source(const glm::vec3& position, float spatialBlend = 1.0f) {
    eng::GameObject& o = engine.CreateObject("speaker");
    o.transform().SetPosition(position);
    auto& s = o.AddComponent<eng::AudioSource>();
    s.spatialBlend = spatialBlend;
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kDt);
  }
  const std::string& shown() const { return label->text; }
  /// [seconds] how long the label shows something, frame by frame, from the next frame on.
  float SecondsShown(int limit = 200) {
    // The first frame puts the line up and is not counted. Each later frame counts until the label
    // is empty, so a line gone on the 12th of them was shown for 1.5 s. The default limit of 200
    // frames, 25 s, ends the loop if a line never goes.
    Frames(1);
    int frames = 0;
    while (!shown().empty() && frames < limit) {
      Frames(1);
      ++frames;
    }
    return static_cast<float>(frames) * kDt;
  }

 private:
  static eng::EngineConfig Config(const eng::test::TempDir& dir, const std::string& assetsDir) {
    eng::EngineConfig config;
    config.dataDir = dir.path().string();
    config.assetsDir = assetsDir;
    return config;
  }

  // Declared before the engine because members are built in that order: the engine's configuration
  // needs the folder's path, and the folder outlives the engine. The ears come after the engine
  // for the same reason.
  eng::test::TempDir dir_;

 public:
  eng::Engine engine;
  eng::GameObject& ears = engine.CreateObject("Main Camera");
  eng::Ref<eng::Text> label;
  eng::Ref<CaptionsScript> script;
};

TEST(CaptionsScriptTest, SpeechShowsTheSpeakerAndTheWords) {
  CaptionsWorld w;
  eng::AudioSource& quiz = w.Source({-20.0f, 0.0f, 0.0f}, 0.0f);  // flat: no direction
  quiz.PlayOneShot(Clip("quiz/orbel_problem_1", 1.0f));
  w.Frames(1);
  EXPECT_EQ(w.shown(), "Orbel: Problem one");
  EXPECT_EQ(w.label->fontSize, w.script->fontSize);
}

struct DirectionCase {
  const char* name;
  glm::vec3 position;
  float earsYaw;  // [degrees] 90 faces +X
  const char* sound;
  const char* speech;

  friend void PrintTo(const DirectionCase& c, std::ostream* out) { *out << c.name; }
};

class CaptionDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(CaptionDirectionTest, APositionedSoundSaysWhereItIsFromTheListener) {
  const DirectionCase& c = GetParam();
  CaptionsWorld w;
  w.ears.transform().SetEulerAngles({0.0f, c.earsYaw, 0.0f});
  eng::AudioSource& door = w.Source(c.position);
  door.PlayOneShot(Clip("doors/door_close", 1.0f));
  w.Frames(1);
  EXPECT_EQ(w.shown(), c.sound);

  // A second source at the same place, this time started with Play on its own clip, shows that
  // both ways of starting a sound are captioned. The first line is still up, and lines() lists the
  // older one first.
  eng::AudioSource& principal = w.Source(c.position);
  principal.clip = Clip("principal/no_running", 1.0f);
  principal.Play();
  w.Frames(1);
  EXPECT_THAT(w.script->lines(), ElementsAre(c.sound, c.speech));
}

// The ears face +Z unless turned, with +X on their right. The sound to the right is also 2 behind,
// and the one behind is also 6 to the right; in both, the larger offset names the direction.
// Turning the ears to +X puts +Z on their left. The last case is 3 above the listener but only
// about 0.28 away over the ground, and gets no direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionDirectionTest,
    ::testing::Values(DirectionCase{"Ahead",
                                    {2.0f, 0.0f, 10.0f},
                                    0.0f,
                                    "[door slams]",
                                    "Principal: No running in the halls"},
                      DirectionCase{"Left",
                                    {-8.0f, 1.0f, 5.0f},
                                    0.0f,
                                    "[door slams, left]",
                                    "Principal (left): No running in the halls"},
                      DirectionCase{"Right",
                                    {10.0f, 0.0f, -2.0f},
                                    0.0f,
                                    "[door slams, right]",
                                    "Principal (right): No running in the halls"},
                      DirectionCase{"Behind",
                                    {6.0f, 0.0f, -8.0f},
                                    0.0f,
                                    "[door slams, behind]",
                                    "Principal (behind): No running in the halls"},
                      DirectionCase{"LeftOfTheWayTheListenerFaces",
                                    {0.0f, 0.0f, 10.0f},
                                    90.0f,
                                    "[door slams, left]",
                                    "Principal (left): No running in the halls"},
                      DirectionCase{"OnTopOfTheListener",
                                    {0.2f, 3.0f, -0.2f},
                                    0.0f,
                                    "[door slams]",
                                    "Principal: No running in the halls"}),
    [](const ::testing::TestParamInfo<DirectionCase>& param) {
      return std::string(param.param.name);
    });

TEST(CaptionsScriptTest, AQuizLineShowsAndGoesWhileTheGameIsFrozen) {
  CaptionsWorld w;
  w.engine.time().SetTimeScale(0.0f);
  w.Source({}, 0.0f).PlayOneShot(Clip("quiz/orbel_problem_1", 1.0f));
  // The clip lasts 1 s, less than the least time, so the line stays for the least time although
  // the game clock stands still.
  EXPECT_FLOAT_EQ(w.SecondsShown(), CaptionsScript::kMinSeconds);
}

struct LifetimeCase {
  const char* name;
  float clipSeconds;
  float stopAfter;  // [seconds] the source is stopped then; < 0 never
  float expected;   // [seconds] shown

  friend void PrintTo(const LifetimeCase& c, std::ostream* out) { *out << c.name; }
};

class CaptionLifetimeTest : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(CaptionLifetimeTest, ALineStaysWhileItsSoundPlaysWithinItsLimits) {
  const LifetimeCase& c = GetParam();
  CaptionsWorld w;
  eng::AudioSource& src = w.Source({}, 0.0f);
  src.PlayOneShot(Clip("doors/door_close", c.clipSeconds));
  w.Frames(1);
  int frames = 0;
  while (!w.shown().empty() && frames < 200) {
    // Checked before the frame is run, so a stop at 2 s takes effect in the next frame and the
    // line is gone at 2.125 s.
    if (c.stopAfter >= 0.0f && static_cast<float>(frames) * kDt >= c.stopAfter)
      src.Stop();
    w.Frames(1);
    ++frames;
  }
  EXPECT_FLOAT_EQ(static_cast<float>(frames) * kDt, c.expected);
}

// Lines last at least 1.5 s and at most 6 s. A 4 s sound stopped at 0.5 s keeps its line until the
// 12th frame, 1.5 s, while the 20 s sound loses its line after 48 frames, 6 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionLifetimeTest,
    ::testing::Values(LifetimeCase{"AShortSoundGetsTheLeastTime", 0.25f, -1.0f, 1.5f},
                      LifetimeCase{"ASoundOfThreeSecondsThree", 3.0f, -1.0f, 3.0f},
                      LifetimeCase{"ALongSoundNoMoreThanTheMost", 20.0f, -1.0f, 6.0f},
                      LifetimeCase{"AStoppedSoundGoesOnceItHadTheLeastTime", 4.0f, 0.5f, 1.5f},
                      LifetimeCase{"StoppedLaterGoesThen", 4.0f, 2.0f, 2.125f}),
    [](const ::testing::TestParamInfo<LifetimeCase>& param) {
      return std::string(param.param.name);
    });

TEST(CaptionsScriptTest, AtMostThreeLinesNewestAtTheBottomAndNoneTwice) {
  CaptionsWorld w;
  eng::AudioSource& src = w.Source({}, 0.0f);
  // Four sounds of 2 s start one frame apart, so the first still plays when the fourth begins; its
  // line gives way to keep three.
  for (const char* name : {"doors/door_close", "doors/door_open", "game/buzz", "game/prize"}) {
    src.PlayOneShot(Clip(name, 2.0f));
    w.Frames(1);
  }
  EXPECT_EQ(w.shown(), "[door opens]\n[buzzer]\n[jingle]");

  // Started again while shown: it moves to the bottom, and lives on from its new start.
  const auto opens = Clip("doors/door_open", 4.0f);
  // Another source plays another clip object with the same name, yet the line is recognised as the
  // one already shown.
  w.Source({}, 0.0f).PlayOneShot(opens);
  w.Frames(1);
  EXPECT_EQ(w.shown(), "[buzzer]\n[jingle]\n[door opens]");
  w.Frames(24);  // 3 s later the first two have ended, the restarted one plays on
  EXPECT_EQ(w.shown(), "[door opens]");

  // A clip with no caption (music) adds nothing; the shown one again is still one line.
  src.PlayOneShot(Clip("music/school", 4.0f));
  src.PlayOneShot(opens);
  w.Frames(1);
  EXPECT_EQ(w.shown(), "[door opens]");
}

TEST(CaptionsScriptTest, SwitchedOffTheLabelIsEmptyButTheLinesGoOn) {
  CaptionsWorld w;
  w.script->show = false;
  w.script->fontSize = 40;
  w.Source({}, 0.0f).PlayOneShot(Clip("game/buzz", 3.0f));
  w.Frames(1);
  EXPECT_EQ(w.shown(), "");
  EXPECT_EQ(w.label->fontSize, 40);
  // Half a second passes with the label empty. The 3 s sound is still running, so its line appears
  // once showing is switched on again.
  w.Frames(4);
  w.script->show = true;
  w.Frames(1);
  EXPECT_EQ(w.shown(), "[buzzer]");
}

TEST(CaptionsScriptTest, WithoutATableItReadsTheCaptionsFileOfTheGameData) {
  eng::test::TempDir assets;
  std::filesystem::create_directory(assets.path() / "maps");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // world below is built and the component reads it.
  std::ofstream(assets.path() / "captions.json") << kCaptions;
  CaptionsWorld w(assets.path().string(), false);
  ASSERT_NE(w.script->captions, nullptr);
  EXPECT_EQ(w.script->captions->size(), 6u);
  w.Source({}, 0.0f).PlayOneShot(Clip("game/prize", 1.0f));
  w.Frames(1);
  EXPECT_EQ(w.shown(), "[jingle]");
}

}  // namespace
}  // namespace orbel::test
