/*
 * Drives an audio queue through a real engine and checks the order, the start times and the limits
 * of what it plays. The fixture puts a source and a queue on one object and a probe on another; a
 * test queues silent clips, steps frames of fixed length, then compares the clip starts the probe
 * logged with the clip lengths. Start times come from unscaled time, so they hold even with the
 * game's time scale at zero. A start shows up only once a frame has run after the clip was queued.
 */
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/AudioQueueScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace orbel::test {
namespace {

constexpr float kDt = 1.0f / 20.0f;  // [seconds] clip lengths below are whole frames of it

std::shared_ptr<eng::AudioClip> Silent(const std::string& name, float seconds) {
  constexpr int kRate = 1000;
  // The samples are value-initialised to zero, hence silence. Adding 0.5 before the cast rounds to
  // the nearest sample, so a product just under a whole number does not lose one: 0.15 s at 1000
  // Hz gives 150 samples.
  return eng::AudioClip::FromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * kRate + 0.5f)), 1, kRate);
}

/// One clip start as heard: which clip and the real time of the frame it began in.
struct ClipStart {
  std::string clip;
  double at;
};

/// Records, after every component's Update, which voices the silent back end is playing,
/// and notes each voice the first time it is seen.
class VoiceProbe : public eng::Component {
 public:
  std::vector<ClipStart> starts;
  int mostAtOnce = 0;

 protected:
  void LateUpdate() override {
    // The reference form of the cast throws std::bad_cast if the engine runs on another back end,
    // so the tests cannot pass by seeing no voices.
    auto& clock = dynamic_cast<eng::ClockAudioBackend&>(engine().audio().backend());
    int playing = 0;
    // Ids are scanned upwards from 1 and stop at 4095; a voice with a higher id would go
    // unnoticed.
    for (eng::VoiceId id = 1; id < 4096; ++id) {
      const eng::ClockAudioBackend::Voice* voice = clock.Find(id);
      if (voice == nullptr || voice->state != eng::VoiceState::kPlaying)
        continue;
      ++playing;
      // Relies on later voices getting higher ids. A voice still playing in later frames counts
      // towards the overlap check but is not logged as a second start.
      if (id > lastSeen_) {
        starts.push_back({voice->clip->name(), engine().time().unscaledTime()});
        lastSeen_ = id;
      }
    }
    mostAtOnce = std::max(mostAtOnce, playing);
  }

 private:
  // Highest voice id already logged in starts.
  eng::VoiceId lastSeen_ = 0;
};

class AudioQueueScriptTest : public ::testing::Test {
 protected:
  AudioQueueScriptTest() : engine(Config()) {
    eng::GameObject& speaker = engine.CreateObject("Principal");
    source = &speaker.AddComponent<eng::AudioSource>();
    queue = &speaker.AddComponent<AudioQueueScript>();
    probe = &engine.CreateObject("Probe").AddComponent<VoiceProbe>();
  }
  ~AudioQueueScriptTest() override {
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // program from inside a destructor.
    std::filesystem::remove_all(dir, ignored);
  }

  // Runs while the engine member is being initialised, and stores the scratch directory's path in
  // dir as a side effect.
  eng::EngineConfig Config() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbel-queue-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real directory name
    // afterwards.
    dir = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    eng::EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.seed = 3;
    return cfg;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kDt);
  }

  std::vector<std::string> StartedClips() const {
    std::vector<std::string> names;
    for (const ClipStart& s : probe->starts)
      names.push_back(s.clip);
    return names;
  }

  // Must stay declared before engine: members are built in declaration order, and Config() assigns
  // dir while engine is being constructed.
  std::string dir;
  eng::Engine engine;
  eng::AudioSource* source = nullptr;
  AudioQueueScript* queue = nullptr;
  VoiceProbe* probe = nullptr;
};

TEST_F(AudioQueueScriptTest, ClipsPlayInQueueOrderBackToBackOnTheOwnSource) {
  auto own = Silent("own", 5.0f);
  source->clip = own;
  queue->QueueAudio(Silent("a", 0.10f));
  queue->QueueAudio(Silent("b", 0.15f));
  queue->QueueAudio(Silent("c", 0.05f));
  EXPECT_EQ(queue->audioInQueueForTest(), 3);

  // At 0.05 s a frame, a starts in frame 1, b in frame 3, c in frame 6, and c is over by frame 7;
  // the remaining frames would reveal a repeat.
  Frames(12);

  ASSERT_EQ(StartedClips(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(queue->audioDeviceForTest(), source);
  EXPECT_EQ(probe->mostAtOnce, 1) << "clips overlapped";
  // Each clip starts exactly when the one before has run its length: no gap, no overlap.
  EXPECT_NEAR(probe->starts[0].at, kDt, 1e-6);  // the first frame
  EXPECT_NEAR(probe->starts[1].at - probe->starts[0].at, 0.10, 1e-6);
  EXPECT_NEAR(probe->starts[2].at - probe->starts[1].at, 0.15, 1e-6);
  EXPECT_EQ(queue->audioInQueueForTest(), 0);
  // One-shots leave the source's own clip setting alone.
  EXPECT_EQ(source->clip, own);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioQueueScriptTest, PlaysInRealTimeWhileTheGameIsFrozen) {
  engine.time().SetTimeScale(0.0f);
  queue->QueueAudio(Silent("a", 0.10f));
  queue->QueueAudio(Silent("b", 0.10f));
  // Real time still advances by 0.05 s a frame, so b is due in frame 3.
  Frames(5);
  ASSERT_EQ(StartedClips(), (std::vector<std::string>{"a", "b"}));
  EXPECT_NEAR(probe->starts[1].at - probe->starts[0].at, 0.10, 1e-6);
}

TEST_F(AudioQueueScriptTest, AClipQueuedWhileNothingPlaysStartsInTheNextFrame) {
  Frames(3);
  queue->QueueAudio(Silent("late", 0.5f));
  const double queuedAt = engine.time().unscaledTime();
  Frames(1);
  ASSERT_EQ(StartedClips(), (std::vector<std::string>{"late"}));
  EXPECT_NEAR(probe->starts[0].at - queuedAt, kDt, 1e-6);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioQueueScriptTest, ClearLetsThePlayingClipFinishDropsTheRestAndRefillsFromTheFront) {
  queue->QueueAudio(Silent("long", 0.30f));
  queue->QueueAudio(Silent("dropped1", 0.05f));
  queue->QueueAudio(Silent("dropped2", 0.05f));
  // The first frame takes "long" out of the queue to play it, so two clips are left waiting while
  // it runs.
  Frames(2);
  ASSERT_TRUE(source->isPlaying());
  EXPECT_EQ(queue->audioInQueueForTest(), 2);

  queue->ClearAudioQueue();
  EXPECT_EQ(queue->audioInQueueForTest(), 0);
  EXPECT_TRUE(source->isPlaying()) << "clearing must not cut the clip that plays";
  // The dropped clips are gone for good, even for a stray direct call.
  queue->PlayQueue();
  EXPECT_EQ(queue->audioInQueueForTest(), 0);

  auto next = Silent("next", 0.05f);
  queue->QueueAudio(next);
  EXPECT_EQ(queue->audioInQueueForTest(), 1);
  EXPECT_EQ(queue->queuedClipForTest(0), next);

  // "long" began in frame 1 and lasts six frames, so "next" is due in frame 7, the fifth of these
  // ten.
  Frames(10);
  EXPECT_EQ(StartedClips(), (std::vector<std::string>{"long", "next"}));
  // "next" waited for "long" to end: 0.30 s after it began.
  EXPECT_NEAR(probe->starts[1].at - probe->starts[0].at, 0.30, 1e-6);
}

TEST_F(AudioQueueScriptTest, UnqueueShiftsTheRestDownAndAFullQueueDropsTheNewClip) {
  std::vector<std::shared_ptr<eng::AudioClip>> clips;
  // One clip more than fits, with no frame run in between, so nothing leaves the queue and the
  // last clip is the one refused.
  for (int i = 0; i < AudioQueueScript::kCapacity + 1; ++i) {
    clips.push_back(Silent("clip" + std::to_string(i), 0.05f));
    queue->QueueAudio(clips.back());
  }
  EXPECT_EQ(queue->audioInQueueForTest(), AudioQueueScript::kCapacity);
  EXPECT_EQ(queue->queuedClipForTest(AudioQueueScript::kCapacity - 1),
            clips[AudioQueueScript::kCapacity - 1]);

  // Slot i now holds what slot i + 1 held: clips[1] moves to the front, and the vacated last slot
  // reads as null.
  queue->UnqueueAudio();
  EXPECT_EQ(queue->audioInQueueForTest(), AudioQueueScript::kCapacity - 1);
  EXPECT_EQ(queue->queuedClipForTest(0), clips[1]);
  EXPECT_EQ(queue->queuedClipForTest(AudioQueueScript::kCapacity - 2),
            clips[AudioQueueScript::kCapacity - 1]);
  EXPECT_EQ(queue->queuedClipForTest(AudioQueueScript::kCapacity - 1), nullptr);
}

TEST_F(AudioQueueScriptTest, WithoutAnAudioSourceTheQueueStaysPut) {
  eng::GameObject& mute = engine.CreateObject("Mute");
  auto& silentQueue = mute.AddComponent<AudioQueueScript>();
  silentQueue.QueueAudio(Silent("a", 0.05f));
  // With no source on its object the queue finds no device, and the clip stays queued instead of
  // being dropped.
  Frames(3);
  EXPECT_EQ(silentQueue.audioDeviceForTest(), nullptr);
  EXPECT_EQ(silentQueue.audioInQueueForTest(), 1);
}

}  // namespace
}  // namespace orbel::test
