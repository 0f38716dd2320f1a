// The OpenAL back end through a loopback device: the mix is rendered on demand, so what comes
// out of the speakers can be measured exactly and without a sound card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

using test::StereoMix;
using test::Tone;

constexpr float kFrame = 0.05f;  // [seconds] of real time per frame
constexpr int kRate = OpenAlAudioBackend::kLoopbackFrequency;
// The test tone is a sine of amplitude 0.5. A mono sound in the middle of a stereo mix is spread
// over both speakers, each getting between half and all of its level (OpenAL Soft's panning
// gives about 0.6).
const double kToneRms = 0.5 / std::sqrt(2.0);
const double kSounding = 0.4 * kToneRms;  // clearly the tone, not a fade or a tail
constexpr double kSilence = 1e-4;

std::size_t Frames(float seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

class SoundOpenAlTest : public ::testing::Test {
 protected:
  SoundOpenAlTest() {
    OpenAlOptions options;
    options.loopback = true;
    std::unique_ptr<OpenAlAudioBackend> made = OpenAlAudioBackend::Open(options, &error);
    backend = made.get();
    if (made)
      engine.audio().SetBackend(std::move(made));
  }

  void SetUp() override { ASSERT_NE(backend, nullptr) << error; }

  /// Mixes `seconds` of sound, then runs a frame of that length, as a real device would play
  /// the sound while the frame runs.
  StereoMix Step(float seconds = kFrame) {
    StereoMix mix;
    mix.samples.resize(Frames(seconds) * 2);
    EXPECT_TRUE(backend->Render(mix.samples.data(), static_cast<int>(Frames(seconds))));
    engine.RunFrame(seconds);
    return mix;
  }
  StereoMix Steps(int frames, float seconds = kFrame) {
    StereoMix all;
    for (int i = 0; i < frames; ++i)
      all.Append(Step(seconds));
    return all;
  }

  AudioSource& Source(const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject& object = engine.CreateObject("speaker");
    object.transform().SetPosition(position);
    return object.AddComponent<AudioSource>();
  }

  std::string error;
  Engine engine;
  OpenAlAudioBackend* backend = nullptr;
};

TEST_F(SoundOpenAlTest, FlatToneSoundsForItsLengthThenStops) {
  AudioSource& src = Source();
  src.clip = Tone(0.5f);
  src.Play();
  const StereoMix mix = Steps(20);  // 1 s

  // Level: the tone spread evenly over both speakers.
  const double left = mix.Rms(0, 0, Frames(0.45f));
  const double right = mix.Rms(1, 0, Frames(0.45f));
  EXPECT_NEAR(left, right, 1e-3);
  EXPECT_GT(left, 0.5 * kToneRms);
  EXPECT_LT(left, kToneRms);
  // Length: the sound ends where the clip does (give or take the resampler), then silence.
  EXPECT_NEAR(static_cast<double>(mix.SoundEnd()), static_cast<double>(Frames(0.5f)), 48.0);
  EXPECT_LT(mix.Level(Frames(0.51f)), kSilence);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
}

TEST_F(SoundOpenAlTest, TimeFollowsTheMixAndEndsWithTheClip) {
  AudioSource& src = Source();
  src.clip = Tone(0.5f);
  src.Play();
  Steps(6);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.3f, 0.005f);
  Steps(3);
  EXPECT_TRUE(src.isPlaying());
  Steps(2);
  EXPECT_FALSE(src.isPlaying());
}

// Left/right balance of a positioned voice, seen from listeners facing different ways. In our
// world +X is to the right of a listener facing +Z; turning around or to the side moves it.
struct BalanceCase {
  const char* name;
  glm::vec3 lookAt;          // where the listener at the origin faces
  glm::vec3 sourcePosition;  // where the sound is
  bool rightLouder;
};

void PrintTo(const BalanceCase& c, std::ostream* out) {
  *out << c.name;
}

class SoundBalanceTest : public SoundOpenAlTest,
                         public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(SoundBalanceTest, PositionedSoundIsLouderOnItsSide) {
  const BalanceCase& c = GetParam();
  GameObject& ears = engine.CreateObject("ears");
  ears.AddComponent<AudioListener>();
  ears.transform().LookAt(c.lookAt);

  AudioSource& src = Source(c.sourcePosition);
  src.clip = Tone(1.0f);
  src.spatialBlend = 1.0f;
  src.minDistance = 5.0f;  // the sound is within it: balance only, no attenuation
  src.Play();
  Step();  // settings and placement reach the voice at the end of the frame
  const StereoMix mix = Steps(4);
  const double left = mix.Rms(0);
  const double right = mix.Rms(1);
  if (c.rightLouder)
    EXPECT_GT(right, 2.0 * left) << "left " << left << " right " << right;
  else
    EXPECT_GT(left, 2.0 * right) << "left " << left << " right " << right;
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, SoundBalanceTest,
    ::testing::Values(BalanceCase{"FacingForwardSoundAtPlusX", {0, 0, 1}, {3, 0, 0}, true},
                      BalanceCase{"FacingForwardSoundAtMinusX", {0, 0, 1}, {-3, 0, 0}, false},
                      BalanceCase{"TurnedAroundSoundAtPlusX", {0, 0, -1}, {3, 0, 0}, false},
                      BalanceCase{"FacingPlusXSoundAtMinusZ", {1, 0, 0}, {0, 0, -3}, true},
                      BalanceCase{"FacingPlusXSoundAtPlusZ", {1, 0, 0}, {0, 0, 3}, false}),
    [](const ::testing::TestParamInfo<BalanceCase>& param) { return param.param.name; });

TEST_F(SoundOpenAlTest, DistanceFadesFromMinDistanceAndStopsFadingAtMaxDistance) {
  // Straight ahead, so both speakers get the same share; only the distance changes.
  auto levelAt = [&](float distance) {
    AudioSource& src = Source({0.0f, 0.0f, distance});
    src.clip = Tone(1.0f);
    src.spatialBlend = 1.0f;
    src.minDistance = 2.0f;
    src.maxDistance = 8.0f;
    src.Play();
    Step();
    const double level = Steps(4).Level();
    src.Stop();
    Step();
    return level;
  };
  const double atMin = levelAt(2.0f);
  EXPECT_NEAR(levelAt(1.0f), atMin, atMin * 0.02);        // full volume inside minDistance
  EXPECT_NEAR(levelAt(4.0f), atMin / 2.0, atMin * 0.02);  // inverse distance
  EXPECT_NEAR(levelAt(8.0f), atMin / 4.0, atMin * 0.02);
  EXPECT_NEAR(levelAt(40.0f), atMin / 4.0, atMin * 0.02);  // no quieter past maxDistance
}

TEST_F(SoundOpenAlTest, FlatSoundIgnoresDistance) {
  AudioSource& src = Source({100.0f, 0.0f, 0.0f});
  src.clip = Tone(1.0f);
  src.Play();
  const StereoMix mix = Steps(4);
  EXPECT_NEAR(mix.Rms(0), mix.Rms(1), 1e-3);
  EXPECT_GT(mix.Rms(0), kSounding);
}

TEST_F(SoundOpenAlTest, StereoClipKeepsItsChannelsFlatAndIsPositionedAsMono) {
  AudioSource& src = Source({3.0f, 0.0f, 0.0f});
  src.clip = Tone(2.0f, 440.0f, 0.5f, 2, 44100, /*leftOnly=*/true);
  src.minDistance = 5.0f;
  src.Play();
  const StereoMix flat = Steps(4);
  EXPECT_GT(flat.Rms(0), kSounding);
  EXPECT_LT(flat.Rms(1), kSilence);

  // Positioned while it plays: the mono mix of both channels, from the right.
  src.spatialBlend = 1.0f;
  Step();
  const float before = src.time();
  const StereoMix placed = Steps(4);
  EXPECT_GT(placed.Rms(1), 2.0 * placed.Rms(0));
  EXPECT_GT(placed.Rms(1), 0.05);
  EXPECT_NEAR(before, 0.25f, 0.01f);  // the change of buffer kept its place in the clip
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(SoundOpenAlTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  AudioSource& src = Source();
  src.clip = Tone(0.5f);
  src.Play();
  Steps(6);
  src.Pause();
  const float heldAt = src.time();
  EXPECT_NEAR(heldAt, 0.3f, 0.005f);
  const StereoMix paused = Steps(10);
  EXPECT_LT(paused.Level(), kSilence);
  EXPECT_FLOAT_EQ(src.time(), heldAt);
  EXPECT_FALSE(src.isPlaying());

  src.UnPause();
  const StereoMix rest = Steps(10);
  // The 0.2 s that were left, then silence.
  EXPECT_GT(rest.Level(0, Frames(0.15f)), kSounding);
  EXPECT_NEAR(static_cast<double>(rest.SoundEnd()), static_cast<double>(Frames(0.2f)), 48.0);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SoundOpenAlTest, PlayRestartsAPausedClipFromItsStart) {
  AudioSource& src = Source();
  src.clip = Tone(0.5f);
  src.Play();
  Steps(6);
  src.Pause();
  Steps(2);
  src.Play();
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  const StereoMix mix = Steps(12);
  EXPECT_NEAR(static_cast<double>(mix.SoundEnd()), static_cast<double>(Frames(0.5f)), 48.0);
}

TEST_F(SoundOpenAlTest, GlobalVolumeScalesEverythingAndZeroIsSilence) {
  AudioSource& src = Source();
  src.clip = Tone(2.0f);
  src.loop = true;
  src.Play();
  const double full = Steps(4).Level();
  engine.audio().SetListenerVolume(0.5f);
  Step();
  EXPECT_NEAR(Steps(4).Level(), full / 2.0, full * 0.02);
  engine.audio().SetListenerVolume(0.0f);
  Step();
  EXPECT_LT(Steps(4).Level(), kSilence);
  EXPECT_TRUE(src.isPlaying());  // silent, not stopped
}

TEST_F(SoundOpenAlTest, GlobalPauseHoldsAllButSoundsThatIgnoreIt) {
  AudioSource& music = Source();
  music.clip = Tone(1.0f, 440.0f);
  music.Play();
  AudioSource& menu = Source();
  menu.clip = Tone(1.0f, 660.0f);
  menu.ignoreListenerPause = true;
  Steps(4);

  engine.audio().SetListenerPause(true);
  menu.Play();
  AudioSource& late = Source();  // started during the pause: held from its start
  late.clip = Tone(0.5f, 550.0f);
  late.Play();
  const float musicAt = music.time();
  const StereoMix held = Steps(6);
  EXPECT_GT(held.Level(), kSounding);  // the menu sound alone
  EXPECT_FLOAT_EQ(music.time(), musicAt);
  EXPECT_FLOAT_EQ(late.time(), 0.0f);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(late.isPlaying());
  EXPECT_NEAR(menu.time(), 0.3f, 0.005f);

  menu.Stop();
  const StereoMix quiet = Steps(2);
  EXPECT_LT(quiet.Level(), kSilence);

  engine.audio().SetListenerPause(false);
  Steps(2);
  EXPECT_NEAR(music.time(), musicAt + 0.1f, 0.005f);
  EXPECT_NEAR(late.time(), 0.1f, 0.005f);
}

TEST_F(SoundOpenAlTest, LoopingClipKeepsSoundingUntilLoopIsCleared) {
  AudioSource& src = Source();
  src.clip = Tone(0.2f);
  src.loop = true;
  src.Play();
  const StereoMix mix = Steps(20);  // five times round
  for (int tenth = 0; tenth < 10; ++tenth)
    EXPECT_GT(mix.Level(Frames(0.1f * tenth), Frames(0.1f * (tenth + 1))), kSounding) << tenth;
  EXPECT_TRUE(src.isPlaying());
  EXPECT_LT(src.time(), 0.2f);

  src.loop = false;
  Steps(6);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SoundOpenAlTest, OneShotsOverlapAndAddUp) {
  AudioSource& src = Source();
  const auto tone = Tone(0.4f);
  src.PlayOneShot(tone);
  Steps(2);  // 0.1 s: 44 whole cycles of 440 Hz, so the second shot is in phase with the first
  src.PlayOneShot(tone);
  const StereoMix mix = Steps(10);
  const double both = mix.Level(0, Frames(0.25f));
  const double second = mix.Level(Frames(0.35f), Frames(0.4f));
  EXPECT_NEAR(both, 2.0 * second, second * 0.05);
  EXPECT_NEAR(static_cast<double>(mix.SoundEnd()), static_cast<double>(Frames(0.4f)), 48.0);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(SoundOpenAlTest, VoicesRunOutAtThePoolSizeAndComeBackWhenFreed) {
  const auto clip = Tone(0.1f);
  std::vector<VoiceId> voices;
  for (std::size_t i = 0; i < OpenAlAudioBackend::kMaxVoices; ++i) {
    voices.push_back(backend->CreateVoice(clip, VoiceKind::kClip));
    ASSERT_NE(voices.back(), kNoVoice) << i;
  }
  test::LogCapture log;
  EXPECT_EQ(backend->CreateVoice(clip, VoiceKind::kClip), kNoVoice);
  EXPECT_EQ(backend->CreateVoice(clip, VoiceKind::kClip), kNoVoice);
  EXPECT_EQ(log.Count("more sounds stay silent"), 1);
  backend->DestroyVoice(voices[10]);
  const VoiceId again = backend->CreateVoice(clip, VoiceKind::kClip);
  ASSERT_NE(again, kNoVoice);
  backend->Play(again);
  EXPECT_EQ(backend->State(again), VoiceState::kPlaying);
}

TEST_F(SoundOpenAlTest, AFullPoolGivesANewOneShotTheOldestOneShotsPlaceAndTheLoopPlaysOn) {
  // Silent fillers, so whatever sounds afterwards is the new one-shot.
  const auto quiet = AudioClip::FromSamples("quiet", std::vector<float>(kRate * 2), 1, kRate);
  const VoiceId music = backend->CreateVoice(quiet, VoiceKind::kClip);
  backend->SetLoop(music, true);
  backend->Play(music);
  std::vector<VoiceId> shots;
  while (backend->voiceCount() < OpenAlAudioBackend::kMaxVoices) {
    shots.push_back(backend->CreateVoice(quiet, VoiceKind::kOneShot));
    ASSERT_NE(shots.back(), kNoVoice);
    backend->Play(shots.back());
  }
  Step();

  test::LogCapture log;
  const VoiceId buzz = backend->CreateVoice(Tone(0.3f), VoiceKind::kOneShot);
  ASSERT_NE(buzz, kNoVoice);
  backend->Play(buzz);
  const StereoMix mix = Steps(4);
  EXPECT_GT(mix.Level(0, Frames(0.25f)), kSounding);
  EXPECT_EQ(backend->State(shots[0]), VoiceState::kStopped);
  EXPECT_EQ(backend->State(shots[1]), VoiceState::kPlaying);
  EXPECT_EQ(backend->State(music), VoiceState::kPlaying);

  EXPECT_NE(backend->CreateVoice(quiet, VoiceKind::kOneShot), kNoVoice);
  EXPECT_EQ(backend->State(shots[1]), VoiceState::kStopped);
  EXPECT_EQ(backend->voiceCount(), OpenAlAudioBackend::kMaxVoices);
  EXPECT_EQ(log.Count("makes way"), 1) << log.text();
}

TEST_F(SoundOpenAlTest, AOneShotStartedEveryFrameSoundsOnAFewVoices) {
  AudioSource& src = Source();
  const auto buzz = Tone(1.0f);
  StereoMix mix;
  for (int frame = 0; frame < 20; ++frame) {
    src.PlayOneShot(buzz);
    mix.Append(Step());
    ASSERT_LE(backend->voiceCount(), AudioSource::kMaxCopiesOfAClip) << "frame " << frame;
  }
  EXPECT_EQ(backend->voiceCount(), AudioSource::kMaxCopiesOfAClip);
  EXPECT_GT(mix.Level(Frames(0.5f)), kSounding);
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(SoundOpenAlTest, UnknownVoicesAnswerStopped) {
  EXPECT_EQ(backend->State(12345), VoiceState::kStopped);
  EXPECT_FLOAT_EQ(backend->PlaybackPosition(12345), 0.0f);
  backend->Play(12345);
  backend->SetSpatial(12345, {});
  backend->DestroyVoice(12345);
  const VoiceId voice = backend->CreateVoice(Tone(0.1f), VoiceKind::kClip);
  backend->DestroyVoice(voice);
  EXPECT_EQ(backend->State(voice), VoiceState::kStopped);
}

TEST_F(SoundOpenAlTest, EmptyClipEndsAtOnceUnlessItLoops) {
  const auto empty = AudioClip::FromSamples("empty", {}, 1, 44100);
  const VoiceId once = backend->CreateVoice(empty, VoiceKind::kClip);
  const VoiceId looping = backend->CreateVoice(empty, VoiceKind::kClip);
  backend->SetLoop(looping, true);
  backend->Play(once);
  backend->Play(looping);
  Step();
  EXPECT_EQ(backend->State(once), VoiceState::kStopped);
  EXPECT_EQ(backend->State(looping), VoiceState::kPlaying);
}

TEST_F(SoundOpenAlTest, LostDeviceIsReopenedAndLoopsAndPausedSoundsCarryOver) {
  AudioSource& loop = Source();
  loop.clip = Tone(1.0f);
  loop.loop = true;
  loop.Play();
  AudioSource& paused = Source();
  paused.clip = Tone(1.0f, 660.0f);
  paused.Play();
  Steps(4);
  paused.Pause();

  test::LogCapture log;
  backend->HandleDeviceLost();
  backend->HandleDeviceLost();
  EXPECT_EQ(log.Count("was lost"), 1);
  EXPECT_TRUE(backend->isLoopback());
  EXPECT_NEAR(loop.time(), 0.2f, 0.005f);
  EXPECT_NEAR(paused.time(), 0.2f, 0.005f);
  // Sources started part way into a clip fade in over a few milliseconds.
  EXPECT_GT(Steps(4).Level(Frames(0.05f)), kSounding);
  EXPECT_TRUE(loop.isPlaying());
  paused.UnPause();
  Steps(2);
  EXPECT_NEAR(paused.time(), 0.3f, 0.005f);
}

TEST_F(SoundOpenAlTest, DeviceThatStaysLostMixesIntoNothingInTimeUntilItComesBack) {
  AudioSource& loop = Source();
  loop.clip = Tone(1.0f);
  loop.loop = true;
  loop.Play();
  AudioSource& once = Source();
  once.clip = Tone(0.5f, 660.0f);
  once.Play();
  Steps(2);

  backend->HandleDeviceLost(/*tryReopen=*/false);
  ASSERT_TRUE(backend->isSilentFallback());
  float ignored[2];
  EXPECT_FALSE(backend->Render(ignored, 1));  // nothing to pull: it mixes by itself
  // Sound keeps real time with nobody rendering it.
  for (int frame = 0; frame < 4; ++frame)
    engine.RunFrame(kFrame);
  EXPECT_NEAR(once.time(), 0.3f, 0.005f);
  for (int frame = 0; frame < 5; ++frame)
    engine.RunFrame(kFrame);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(loop.isPlaying());

  // A retry every few seconds finds the device again; the loop goes on there.
  for (int frame = 0; frame < 100 && backend->isSilentFallback(); ++frame)
    engine.RunFrame(kFrame);
  ASSERT_TRUE(backend->isLoopback());
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_GT(Steps(4).Level(Frames(0.05f)), kSounding);
}

TEST_F(SoundOpenAlTest, RecordingCannotBeChosenOnceOpenAlIsInUse) {
  std::string why;
  test::TempDir dir;
  OpenAlOptions options;
  options.waveOutFile = dir.path() / "late.wav";
  EXPECT_EQ(OpenAlAudioBackend::Open(options, &why), nullptr);
  EXPECT_THAT(why, ::testing::HasSubstr("before any sound device is opened"));
}

}  // namespace
}  // namespace eng
