// Voices never run out: a full pool frees a one-shot for a new sound, and a clip started on a
// source again and again takes only a few voices. Exact on the clock back end, which keeps the
// same pool and rule as the OpenAL one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/audio/VoiceReplacement.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

using test::SilentClip;

// Four frames are 1/16 s and sixteen are 1/4 s, the spacing and the longest playing time that the
// staggered copies are checked against.
constexpr float kFrame = 1.0f / 64.0f;  // [seconds] exact in binary, so time sums are exact

// ---------------------------------------------------------------------------------------------
// Which voice makes way.

struct ChoiceCase {
  // Also used as the name of the generated test, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  // As the cases use them, the values are id, kind, whether it has ended, how loud it is heard,
  // and its start order, where a lower number is older.
  std::vector<VoiceCandidate> voices;
  // `kNoVoice` when there is no one-shot to give up.
  VoiceId expected;

  // GoogleTest finds this by argument lookup and prints the name for a failing case instead of the
  // struct's raw bytes.
  friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class VoiceChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(VoiceChoiceTest, PicksTheOneShotThatMakesWay) {
  EXPECT_EQ(ChooseVoiceToReplace(GetParam().voices), GetParam().expected);
}

constexpr VoiceKind kClip = VoiceKind::kClip;
constexpr VoiceKind kShot = VoiceKind::kOneShot;

// Together the cases fix an order: clips are never chosen, an ended one-shot goes first, then a
// clearly quieter one, then the oldest. 0.6 against 0.9 is a ratio of 1.5, so age decides and
// voice 2 goes, started third against fifth. 1.0 against 0.2 is a ratio of 5, so the quieter voice
// goes although it is newer.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceChoiceTest,
    ::testing::Values(
        ChoiceCase{
            "OnlyClipsGiveNone", {{1, kClip, true, 0.0f, 1}, {2, kClip, false, 1.0f, 2}}, kNoVoice},
        ChoiceCase{"AClipNeverGoesEvenWhenOldestAndSilent",
                   {{1, kClip, false, 0.0f, 1}, {2, kShot, false, 1.0f, 9}},
                   2},
        ChoiceCase{
            "OfEquallyLoudTheOldest",
            {{1, kShot, false, 1.0f, 5}, {2, kShot, false, 1.0f, 3}, {3, kShot, false, 1.0f, 4}},
            2},
        ChoiceCase{"WithinAFactorOfTwoCountsAsEquallyLoud",
                   {{1, kShot, false, 0.6f, 5}, {2, kShot, false, 0.9f, 3}},
                   2},
        ChoiceCase{"AFarQuieterNewerOneGoesBeforeALoudOlderOne",
                   {{1, kShot, false, 1.0f, 1}, {2, kShot, false, 0.2f, 7}},
                   2},
        ChoiceCase{
            "SilenceGoesFirst", {{1, kShot, false, 0.01f, 1}, {2, kShot, false, 0.0f, 8}}, 2},
        ChoiceCase{"AnEndedOneGoesBeforeAnySoundingOne",
                   {{1, kShot, false, 0.0f, 1}, {2, kShot, true, 1.0f, 9}},
                   2}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) {
      return std::string(param.param.name);
    });

TEST(HeardGainTest, FlatIsTheVolumeAndPositionedFadesWithDistanceBetweenItsLimits) {
  const glm::vec3 ears{0.0f, 0.0f, 0.0f};
  VoiceSpatial flat;
  // Far away on purpose: with the spatial blend left at its default, distance must not matter.
  flat.position = {100.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(HeardGain(0.5f, flat, ears), 0.5f);

  VoiceSpatial placed;
  placed.spatialBlend = 1.0f;
  placed.minDistance = 2.0f;
  placed.maxDistance = 8.0f;
  placed.position = {1.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(HeardGain(0.5f, placed, ears), 0.5f);  // within minDistance
  placed.position = {0.0f, 0.0f, -4.0f};
  // Between the limits the gain falls as minDistance / distance: 2 / 4 = 0.5, times the volume
  // 0.5.
  EXPECT_FLOAT_EQ(HeardGain(0.5f, placed, ears), 0.25f);
  placed.position = {0.0f, 50.0f, 0.0f};
  // The distance of 50 counts as 8: 2 / 8 = 0.25, times the volume 0.5.
  EXPECT_FLOAT_EQ(HeardGain(0.5f, placed, ears), 0.125f);  // no quieter past maxDistance
}

// ---------------------------------------------------------------------------------------------
// The clock back end's pool.

class ClockPoolTest : public ::testing::Test {
 protected:
  /// A voice of `kind` playing a long clip.
  VoiceId Playing(VoiceKind kind, float volume = 1.0f) {
    const VoiceId v = clock.CreateVoice(clip, kind);
    clock.SetVolume(v, volume);
    clock.Play(v);
    return v;
  }

  // The pool tests never call `Update`, so time stands still and a voice ends only when a test
  // stops it.
  ClockAudioBackend clock;
  std::shared_ptr<AudioClip> clip = SilentClip(10.0f);
};

TEST_F(ClockPoolTest, AFullPoolGivesANewSoundTheOldestOneShotsPlaceAndKeepsTheMusic) {
  const VoiceId music = Playing(VoiceKind::kClip);
  clock.SetLoop(music, true);
  std::vector<VoiceId> shots;
  // Filled in start order, so `shots[0]` is the oldest one-shot. The music took the first place
  // and is older still.
  while (clock.voiceCount() < kMaxVoices)
    shots.push_back(Playing(VoiceKind::kOneShot));

  // Captured only once the pool is full, so the count covers just the two replacements below.
  test::LogCapture log;
  const VoiceId first = Playing(VoiceKind::kOneShot);
  ASSERT_NE(first, kNoVoice);
  EXPECT_EQ(clock.State(first), VoiceState::kPlaying);
  // The one-shots are equally loud and none has ended, which leaves age to decide.
  EXPECT_EQ(clock.Find(shots[0]), nullptr) << "the oldest one-shot made way";
  EXPECT_NE(clock.Find(shots[1]), nullptr);
  EXPECT_EQ(clock.State(music), VoiceState::kPlaying);

  // A main clip starting now also finds a voice; the next-oldest one-shot gives it.
  const VoiceId line = Playing(VoiceKind::kClip);
  ASSERT_NE(line, kNoVoice);
  EXPECT_EQ(clock.Find(shots[1]), nullptr);
  EXPECT_EQ(clock.voiceCount(), kMaxVoices);
  // Two voices made way, but the message is logged only once.
  EXPECT_EQ(log.Count("makes way"), 1) << log.text();
}

TEST_F(ClockPoolTest, AnEndedOrFaintOneShotMakesWayBeforeOlderLoudOnes) {
  std::vector<VoiceId> shots;
  while (clock.voiceCount() < kMaxVoices)
    shots.push_back(Playing(VoiceKind::kOneShot));
  // The indexes 40 and 50 need a pool of more than 50 voices. A stopped voice keeps its place in
  // the pool until it is destroyed or replaced.
  clock.Stop(shots[40]);  // ended, its owner not yet told
  // A tenth of the others' volume, well past the factor of two within which age would decide.
  clock.SetVolume(shots[50], 0.1f);

  EXPECT_NE(Playing(VoiceKind::kOneShot), kNoVoice);
  EXPECT_EQ(clock.Find(shots[40]), nullptr);
  EXPECT_NE(Playing(VoiceKind::kOneShot), kNoVoice);
  EXPECT_EQ(clock.Find(shots[50]), nullptr);
  // The oldest one-shot is still there: both replacements went by state and loudness before age.
  EXPECT_NE(clock.Find(shots[0]), nullptr);
}

TEST_F(ClockPoolTest, APoolOfClipsHasNoVoiceToGiveAndSaysSoOnce) {
  std::vector<VoiceId> clips;
  while (clock.voiceCount() < kMaxVoices)
    clips.push_back(Playing(VoiceKind::kClip));
  test::LogCapture log;
  // Neither kind of sound may push out a clip, so both requests fail, and the two refusals share
  // one message.
  EXPECT_EQ(clock.CreateVoice(clip, VoiceKind::kOneShot), kNoVoice);
  EXPECT_EQ(clock.CreateVoice(clip, VoiceKind::kClip), kNoVoice);
  EXPECT_EQ(log.Count("stay silent"), 1) << log.text();
  for (VoiceId v : clips)
    EXPECT_EQ(clock.State(v), VoiceState::kPlaying);
  // Destroying a voice frees its place at once, and the next request succeeds.
  clock.DestroyVoice(clips[3]);
  EXPECT_NE(clock.CreateVoice(clip, VoiceKind::kOneShot), kNoVoice);
}

// ---------------------------------------------------------------------------------------------
// Sources starting the same clip again and again.

class RepeatedOneShotTest : public ::testing::Test {
 protected:
  // Turned on before a test starts a sound. `ClockPoolTest` leaves it alone, and there the same
  // clip takes a new voice at every start.
  RepeatedOneShotTest() { clock().thinRepeatedStarts = true; }
  // The cast throws `std::bad_cast` if the engine's back end is not the clock, so these tests rely
  // on a new engine starting with that one.
  ClockAudioBackend& clock() { return dynamic_cast<ClockAudioBackend&>(engine.audio().backend()); }
  AudioSource& Source(const std::string& name) {
    return engine.CreateObject(name).AddComponent<AudioSource>();
  }
  /// Voices of `of` the back end holds, and the furthest any of them has played [seconds].
  std::pair<int, float> VoicesOf(const std::shared_ptr<AudioClip>& of) {
    int count = 0;
    float furthest = 0.0f;
    // Looks at ids 1 to 4095; a voice with a higher id would go uncounted. With no match the
    // result is {0, 0}.
    for (VoiceId id = 1; id < 4096; ++id) {
      if (const auto* v = clock().Find(id); v != nullptr && v->clip == of) {
        ++count;
        furthest = std::max(furthest, static_cast<float>(v->position));
      }
    }
    return {count, furthest};
  }

  Engine engine;
};

TEST_F(RepeatedOneShotTest, AClipStartedEveryFramePlaysAsAFewStaggeredCopies) {
  AudioSource& buzzer = Source("buzzer");
  const auto buzz = SilentClip(2.0f, "buzz");
  // 64 frames are 1 s, half the clip's length, so no copy ends by itself and the count changes
  // only through new starts.
  for (int frame = 0; frame < 64; ++frame) {
    buzzer.PlayOneShot(buzz);
    engine.RunFrame(kFrame);
    const auto [count, furthest] = VoicesOf(buzz);
    // Starts 4 frames (1/16 s) apart take voices; from the fifth on, the oldest starts over.
    ASSERT_EQ(count, std::min(frame / 4 + 1, 4)) << "frame " << frame;
    // Four copies 1/16 s apart: the oldest has played 4/16 = 0.25 s when its turn to start over
    // comes.
    ASSERT_LT(furthest, 0.25f + 1e-6f) << "frame " << frame;
  }
  EXPECT_TRUE(buzzer.isPlaying());
  buzzer.Stop();
  // `Stop` gives back the one-shots' voices too, without waiting for a frame.
  EXPECT_EQ(VoicesOf(buzz).first, 0);
}

TEST_F(RepeatedOneShotTest, StartsInOneFrameShareAVoiceAtTheLouderVolume) {
  AudioSource& src = Source("s");
  const auto bang = SilentClip(1.0f, "bang");
  src.PlayOneShot(bang, 0.2f);
  src.PlayOneShot(bang, 0.8f);
  src.PlayOneShot(bang, 0.5f);
  // No frame passes between the three starts, so they join in one voice. It keeps the largest of
  // 0.2, 0.8 and 0.5, neither the last nor the sum.
  ASSERT_EQ(clock().voiceCount(), 1u);
  engine.RunFrame(kFrame);
  for (VoiceId id = 1; id < 16; ++id) {
    if (const auto* v = clock().Find(id)) {
      EXPECT_FLOAT_EQ(v->volume, 0.8f);
    }
  }
}

TEST_F(RepeatedOneShotTest, TheLimitIsPerClipAndPerSource) {
  AudioSource& a = Source("a");
  AudioSource& b = Source("b");
  const auto shared = SilentClip(1.0f, "shared");
  for (int i = 0; i < 6; ++i)
    a.PlayOneShot(SilentClip(1.0f, "own " + std::to_string(i)));
  a.PlayOneShot(shared);
  b.PlayOneShot(shared);
  // Six different clips on `a`, then the shared clip once on each source: 6 + 1 + 1 = 8. A limit
  // of four per source, or a shared clip counted across sources, would give fewer.
  EXPECT_EQ(clock().voiceCount(), 8u);
}

TEST_F(RepeatedOneShotTest, TheGameOverBuzzSoundsWhileEveryVoiceIsBusyAndTheMusicPlaysOn) {
  AudioSource& music = Source("music");
  music.clip = SilentClip(3.0f, "music");
  music.loop = true;
  music.Play();
  std::vector<AudioSource*> crowd;
  // A new source and a new clip for each voice, so thinning joins none of them and the pool really
  // fills up.
  while (clock().voiceCount() < kMaxVoices) {
    crowd.push_back(&Source("crowd"));
    crowd.back()->PlayOneShot(SilentClip(30.0f, "chatter"));
  }
  AudioSource& controller = Source("controller");
  const auto buzz = SilentClip(0.5f, "buzz");
  test::LogCapture log;
  // 32 frames are 0.5 s, too short for the 3 s music or the 30 s chatter to end, so a voice that
  // is gone was replaced.
  for (int frame = 0; frame < 32; ++frame) {
    controller.PlayOneShot(buzz);
    engine.RunFrame(kFrame);
    ASSERT_TRUE(controller.isPlaying()) << "frame " << frame;
    ASSERT_TRUE(music.isPlaying()) << "frame " << frame;
  }
  // The starts at frames 0, 4, 8 and 12 took a voice each from the chatter; later ones reuse those
  // four, so the pool stays exactly full.
  EXPECT_EQ(VoicesOf(buzz).first, 4);
  EXPECT_EQ(clock().voiceCount(), kMaxVoices);
  // The chatter that made way was the oldest; the newer chatter plays on.
  EXPECT_FALSE(crowd[0]->isPlaying());
  EXPECT_TRUE(crowd.back()->isPlaying());
  // Four voices made way, yet the log has a single line and is not flooded by a sound started
  // every frame.
  EXPECT_EQ(log.Count("makes way"), 1) << log.text();
}

}  // namespace
}  // namespace eng
