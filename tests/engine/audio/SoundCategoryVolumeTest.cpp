// The player's volumes: master on top of the listener volume, and one per kind of sound,
// multiplied into every voice of that kind, including those already playing.
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

using test::SilentClip;

// Five frames of this length, one before the steps and four within them, make the 0.5 s that
// `radio.time()` is checked against. 0.1 is not exact in binary, so that check allows a small
// error.
constexpr float kFrame = 0.1f;  // [seconds]

/// The clock, noting each voice's volume when `Play` is called: what a mixer would begin with.
/// A voice set quiet only after it starts would be heard loud for its first samples.
class VolumeAtPlayBackend final : public AudioBackend {
 public:
  // Keeps the voices' state. The overrides forward to it, so a test reads a voice's current volume
  // through `clock.Find`.
  ClockAudioBackend clock;
  // Keyed by the id the clock gave out. Playing a voice again overwrites its entry, and a voice
  // that was never played has none, so `at` throws and fails the test.
  std::unordered_map<VoiceId, float> volumeAtPlay;

  const char* name() const override { return "volume at play"; }
  VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip, VoiceKind kind) override {
    // The clock's own id is passed back unchanged, so the same number works in `volumeAtPlay`, in
    // `clock.Find` and in `VoiceOf`.
    return clock.CreateVoice(std::move(clip), kind);
  }
  void DestroyVoice(VoiceId voice) override { clock.DestroyVoice(voice); }
  void Play(VoiceId voice) override {
    // Read before the call is forwarded, so a `SetVolume` that comes after `Play` cannot hide a
    // loud start. An id the clock does not know leaves no entry.
    if (const auto* v = clock.Find(voice))
      volumeAtPlay[voice] = v->volume;
    clock.Play(voice);
  }
  void Pause(VoiceId voice) override { clock.Pause(voice); }
  void Resume(VoiceId voice) override { clock.Resume(voice); }
  void Stop(VoiceId voice) override { clock.Stop(voice); }
  void SetVolume(VoiceId voice, float volume) override { clock.SetVolume(voice, volume); }
  void SetLoop(VoiceId voice, bool loop) override { clock.SetLoop(voice, loop); }
  void SetSpatial(VoiceId voice, const VoiceSpatial& spatial) override {
    clock.SetSpatial(voice, spatial);
  }
  void SetIgnoreGlobalPause(VoiceId voice, bool ignore) override {
    clock.SetIgnoreGlobalPause(voice, ignore);
  }
  VoiceState State(VoiceId voice) const override { return clock.State(voice); }
  float PlaybackPosition(VoiceId voice) const override { return clock.PlaybackPosition(voice); }
  void SetListener(const glm::vec3& position, const glm::vec3& forward,
                   const glm::vec3& up) override {
    clock.SetListener(position, forward, up);
  }
  void SetGlobalVolume(float volume) override { clock.SetGlobalVolume(volume); }
  void SetGlobalPause(bool paused) override { clock.SetGlobalPause(paused); }
  void Update(float unscaledDeltaTime) override { clock.Update(unscaledDeltaTime); }
};

// The category belongs to the clip, not to the source that plays it, and is set here before a
// source gets the clip. The default of 2 s outlasts the at most five frames a test here runs, so
// no sound ends by itself.
std::shared_ptr<AudioClip> Clip(const std::string& name, SoundCategory category,
                                float seconds = 2.0f) {
  auto clip = SilentClip(seconds, name);
  clip->SetCategory(category);
  return clip;
}

class SoundCategoryVolumeTest : public ::testing::Test {
 protected:
  SoundCategoryVolumeTest() {
    auto backend = std::make_unique<VolumeAtPlayBackend>();
    // Taken before the move, which leaves `backend` null.
    recorder = backend.get();
    engine.audio().SetBackend(std::move(backend));
  }

  // Tests go on using the returned reference after creating further sources, so they rely on a
  // component staying at its address.
  AudioSource& Source(const std::string& name, float volume) {
    auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
    s.volume = volume;
    return s;
  }
  /// The one voice the back end holds for `clip`.
  const ClockAudioBackend::Voice& VoiceOf(const std::shared_ptr<AudioClip>& clip,
                                          VoiceId* id = nullptr) {
    const ClockAudioBackend::Voice* found = nullptr;
    // Searches ids 1 to 255, ample for the few voices a test starts here; a voice with a higher id
    // would be reported as missing.
    for (VoiceId v = 1; v < 256; ++v) {
      if (const auto* voice = recorder->clock.Find(v); voice != nullptr && voice->clip == clip) {
        // The search goes on after a match so that a second voice for the same clip fails the
        // test. Clips are compared by pointer, so two clips with the same name stay distinct.
        EXPECT_EQ(found, nullptr) << clip->name() << " has more than one voice";
        found = voice;
        if (id != nullptr)
          *id = v;
      }
    }
    // An ASSERT cannot be used in a function that returns a value, and EXPECT lets it run on. This
    // default voice avoids dereferencing null after a failure, and being static it outlives the
    // call.
    static const ClockAudioBackend::Voice kNone;
    EXPECT_NE(found, nullptr) << clip->name() << " has no voice";
    return found != nullptr ? *found : kNone;
  }

  Engine engine;
  // Not owning: the engine holds the back end. A test that installs another one must point this at
  // it before calling `VoiceOf`.
  VolumeAtPlayBackend* recorder = nullptr;
};

TEST_F(SoundCategoryVolumeTest, DefaultsAndClamping) {
  // A clip whose category was never set counts as an effect.
  EXPECT_EQ(SilentClip(1.0f)->category(), SoundCategory::kEffects);
  AudioSystem& audio = engine.audio();
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  for (SoundCategory c : {SoundCategory::kEffects, SoundCategory::kMusic, SoundCategory::kVoices})
    EXPECT_FLOAT_EQ(audio.categoryVolume(c), 1.0f);

  // Volumes are held to the range 0 to 1: 2.0 becomes 1, -1.0 becomes 0, and 0.3 is kept as it is.
  audio.SetCategoryVolume(SoundCategory::kMusic, 2.0f);
  audio.SetCategoryVolume(SoundCategory::kVoices, -1.0f);
  audio.SetCategoryVolume(SoundCategory::kEffects, 0.3f);
  EXPECT_FLOAT_EQ(audio.categoryVolume(SoundCategory::kMusic), 1.0f);
  EXPECT_FLOAT_EQ(audio.categoryVolume(SoundCategory::kVoices), 0.0f);
  EXPECT_FLOAT_EQ(audio.categoryVolume(SoundCategory::kEffects), 0.3f);
  audio.SetMasterVolume(1.5f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  audio.SetMasterVolume(-0.5f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
}

TEST_F(SoundCategoryVolumeTest, AChangeReachesThePlayingVoicesOfThatCategoryOnly) {
  // A music source that also plays an effect as a one-shot: each voice follows its own clip.
  const auto music = Clip("music", SoundCategory::kMusic);
  const auto sting = Clip("sting", SoundCategory::kEffects);
  const auto line = Clip("line", SoundCategory::kVoices);
  const auto door = Clip("door", SoundCategory::kEffects);
  AudioSource& radio = Source("radio", 0.8f);
  radio.clip = music;
  radio.Play();
  // The one-shot's own scale multiplies the source's volume: 0.8 * 0.5 = 0.4 before the category
  // counts.
  radio.PlayOneShot(sting, 0.5f);
  AudioSource& teacher = Source("teacher", 0.5f);
  // Likewise 0.5 * 0.5 = 0.25, the value `line` keeps until the voices category is turned down.
  teacher.PlayOneShot(line, 0.5f);
  AudioSource& hall = Source("hall", 1.0f);
  hall.clip = door;
  hall.Play();
  engine.RunFrame(kFrame);

  struct Step {
    SoundCategory category;
    float volume;
    float music, sting, line, door;  // the voices' volumes after the frame
  };
  // Settings carry over from one step to the next, so a row shows the sum of the changes so far.
  // After the third, music is still at 0.8 * 0.25 = 0.2 while both effects are at 0; the fourth
  // brings music back to 0.8 and leaves the effects silent.
  const Step steps[] = {
      {SoundCategory::kMusic, 0.25f, 0.8f * 0.25f, 0.8f * 0.5f, 0.25f, 1.0f},
      {SoundCategory::kVoices, 0.5f, 0.8f * 0.25f, 0.8f * 0.5f, 0.25f * 0.5f, 1.0f},
      {SoundCategory::kEffects, 0.0f, 0.8f * 0.25f, 0.0f, 0.25f * 0.5f, 0.0f},
      {SoundCategory::kMusic, 1.0f, 0.8f, 0.0f, 0.25f * 0.5f, 0.0f},
  };
  for (const Step& step : steps) {
    engine.audio().SetCategoryVolume(step.category, step.volume);
    // The volumes are read after a frame has passed, so this test does not require a change to
    // reach the voices within the call.
    engine.RunFrame(kFrame);
    SCOPED_TRACE(testing::Message()
                 << "category " << static_cast<int>(step.category) << " at " << step.volume);
    EXPECT_FLOAT_EQ(VoiceOf(music).volume, step.music);
    EXPECT_FLOAT_EQ(VoiceOf(sting).volume, step.sting);
    EXPECT_FLOAT_EQ(VoiceOf(line).volume, step.line);
    EXPECT_FLOAT_EQ(VoiceOf(door).volume, step.door);
  }
  // Still the same sounds, played on rather than restarted.
  EXPECT_TRUE(radio.isPlaying());
  // Five frames of 0.1 s have passed since `Play`; a restart at any volume change would leave a
  // smaller time.
  EXPECT_NEAR(radio.time(), 0.5f, 1e-4);
}

TEST_F(SoundCategoryVolumeTest, ASoundStartedWhileItsCategoryIsAtZeroIsSilentFromItsStart) {
  engine.audio().SetCategoryVolume(SoundCategory::kVoices, 0.0f);
  const auto lecture = Clip("lecture", SoundCategory::kVoices);
  const auto shout = Clip("shout", SoundCategory::kVoices);
  const auto bell = Clip("bell", SoundCategory::kEffects);
  AudioSource& teacher = Source("teacher", 1.0f);
  teacher.clip = lecture;
  teacher.Play();
  teacher.PlayOneShot(shout);
  teacher.PlayOneShot(bell, 0.5f);

  VoiceId lectureVoice = kNoVoice, shoutVoice = kNoVoice, bellVoice = kNoVoice;
  VoiceOf(lecture, &lectureVoice);
  VoiceOf(shout, &shoutVoice);
  VoiceOf(bell, &bellVoice);
  // No frame has run yet, so the zero must have reached the back end before `Play` did; a volume
  // applied by the next frame's update would come too late.
  EXPECT_FLOAT_EQ(recorder->volumeAtPlay.at(lectureVoice), 0.0f);
  EXPECT_FLOAT_EQ(recorder->volumeAtPlay.at(shoutVoice), 0.0f);
  // The same source plays a clip of another category at 1.0 * 0.5, so the silence comes from the
  // clip's category and not from the source.
  EXPECT_FLOAT_EQ(recorder->volumeAtPlay.at(bellVoice), 0.5f);

  // A one-shot joining the copy just begun, and a restart of the main clip, stay silent too.
  teacher.PlayOneShot(shout, 1.0f);
  teacher.Play();
  // `VoiceOf` also checks that the second shout took no voice of its own.
  EXPECT_FLOAT_EQ(VoiceOf(shout).volume, 0.0f);
  EXPECT_FLOAT_EQ(recorder->volumeAtPlay.at(lectureVoice), 0.0f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(VoiceOf(lecture).volume, 0.0f);

  // Turned up again while they play: heard at once.
  engine.audio().SetCategoryVolume(SoundCategory::kVoices, 0.6f);
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(VoiceOf(lecture).volume, 0.6f);
  EXPECT_FLOAT_EQ(VoiceOf(shout).volume, 0.6f);
}

TEST_F(SoundCategoryVolumeTest, MasterMultipliesTheListenerVolumeAndOutlastsItsChanges) {
  AudioSystem& audio = engine.audio();
  audio.SetMasterVolume(0.5f);
  // No frame runs in this test: both setters must pass the product on at once. The listener volume
  // is still 1 here, so the product is 0.5.
  EXPECT_FLOAT_EQ(recorder->clock.globalVolume(), 0.5f);
  audio.SetListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(recorder->clock.globalVolume(), 0.25f);

  // An advert silences the game and restores it: the player's setting survives.
  audio.SetListenerVolume(0.0f);
  EXPECT_FLOAT_EQ(recorder->clock.globalVolume(), 0.0f);
  audio.SetListenerVolume(1.0f);
  // Master and listener volume have to be stored apart. If only their product were kept, the zero
  // above would have wiped out the 0.5.
  EXPECT_FLOAT_EQ(recorder->clock.globalVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
}

TEST_F(SoundCategoryVolumeTest, ANewBackendHearsTheSameVolumes) {
  const auto music = Clip("music", SoundCategory::kMusic);
  AudioSource& radio = Source("radio", 0.8f);
  radio.clip = music;
  radio.loop = true;
  radio.Play();
  engine.audio().SetMasterVolume(0.5f);
  engine.audio().SetListenerVolume(0.8f);
  engine.audio().SetCategoryVolume(SoundCategory::kMusic, 0.25f);
  engine.RunFrame(kFrame);

  auto fresh = std::make_unique<VolumeAtPlayBackend>();
  VolumeAtPlayBackend* next = fresh.get();
  engine.audio().SetBackend(std::move(fresh));
  // From here `VoiceOf` searches the new back end.
  recorder = next;
  // 0.5 master * 0.8 listener. The category's 0.25 is not in it, as that goes into the voice's own
  // volume.
  EXPECT_FLOAT_EQ(next->clock.globalVolume(), 0.4f);
  EXPECT_FLOAT_EQ(engine.audio().masterVolume(), 0.5f);
  VoiceId id = kNoVoice;
  VoiceOf(music, &id);
  // No frame runs after the swap, so `SetBackend` itself has to start the music again on the new
  // back end, with its volume of 0.2 already set.
  EXPECT_FLOAT_EQ(next->volumeAtPlay.at(id), 0.8f * 0.25f);
  EXPECT_TRUE(radio.isPlaying());
}

}  // namespace
}  // namespace eng
