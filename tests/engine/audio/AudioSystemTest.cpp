/*
 * Tests the part of audio that all sources share: listener pause and volume, the choice of
 * listener, the clip cache, swapping the back end and the reports of sounds that start. Sources
 * are made through the engine and played, frames move the clock back end forward, and the results
 * are read from the sources or from the back end. Global settings are held by the audio system,
 * which passes them to whichever back end is in use. Start handlers are registered under an owner
 * component and are called during Play or PlayOneShot, before that call returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

using test::SilentClip;
using ::testing::HasSubstr;

constexpr float kFrame = 0.1f;  // [seconds]

// Starts each test with an engine that has no objects; tests add sources through MakeSource.
class AudioSystemTest : public ::testing::Test {
 protected:
  // Looks the back end up on each call, so after SetBackend it returns the new one.
  ClockAudioBackend& clock() { return dynamic_cast<ClockAudioBackend&>(engine.audio().backend()); }
  // The clip is set but not started. The source belongs to its object in the engine, so the
  // reference lasts as long as that object does.
  AudioSource& MakeSource(const std::string& name, float seconds) {
    auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
    s.clip = SilentClip(seconds);
    return s;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kFrame);
  }

  Engine engine;
};

TEST_F(AudioSystemTest, StartsOnTheClockBackend) {
  EXPECT_STREQ(engine.audio().backend().name(), "clock");
  EXPECT_FALSE(engine.audio().listenerPause());
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 1.0f);
}

// All three sources meet the same pause in different states: music is 0.3 s in, menu ignores it,
// and late starts while it is on.
TEST_F(AudioSystemTest, ListenerPauseHoldsSoundsThatDoNotIgnoreIt) {
  AudioSource& music = MakeSource("music", 1.0f);
  AudioSource& menu = MakeSource("menu", 1.0f);
  menu.ignoreListenerPause = true;
  music.Play();
  menu.Play();
  RunFrames(3);

  engine.audio().SetListenerPause(true);
  AudioSource& late = MakeSource("late", 0.5f);
  late.Play();  // started during the pause: held from its start
  // Two seconds of frames: menu had 0.7 s left and runs out, while the held sounds must not move.
  RunFrames(20);
  // Held sounds keep their place and still count as playing; the menu sound ran out.
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 0.3f, 1e-4);
  EXPECT_TRUE(late.isPlaying());
  EXPECT_FLOAT_EQ(late.time(), 0.0f);
  EXPECT_FALSE(menu.isPlaying());

  engine.audio().SetListenerPause(false);
  // The late clip needs exactly these 5 frames. Music goes from 0.3 to 0.8 s and ends with the 2
  // frames after that.
  RunFrames(5);
  EXPECT_FALSE(late.isPlaying());
  EXPECT_TRUE(music.isPlaying());
  RunFrames(2);
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioSystemTest, ListenerPauseAndSourcePauseAreIndependent) {
  AudioSource& s = MakeSource("s", 1.0f);
  s.Play();
  RunFrames(2);
  s.Pause();
  // Turning the listener pause on and off must not release a source that paused itself, which it
  // would if both shared one flag.
  engine.audio().SetListenerPause(true);
  engine.audio().SetListenerPause(false);
  RunFrames(3);
  EXPECT_FALSE(s.isPlaying());  // the source's own pause still holds it
  EXPECT_NEAR(s.time(), 0.2f, 1e-4);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSystemTest, ListenerVolumeIsClampedAndReachesTheBackend) {
  engine.audio().SetListenerVolume(0.25f);
  EXPECT_FLOAT_EQ(clock().globalVolume(), 0.25f);
  engine.audio().SetListenerVolume(2.0f);
  // Read back from the system here and from the back end below, so the clamped value is checked on
  // both sides.
  EXPECT_FLOAT_EQ(engine.audio().listenerVolume(), 1.0f);
  engine.audio().SetListenerVolume(-1.0f);
  EXPECT_FLOAT_EQ(clock().globalVolume(), 0.0f);
}

TEST_F(AudioSystemTest, TheLastEnabledListenerPlacesTheEars) {
  auto& camera = engine.CreateObject("Main Camera");
  camera.AddComponent<AudioListener>();
  camera.transform().SetPosition({1.0f, 2.0f, 3.0f});
  camera.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X
  // The listener's place is passed on when a frame runs, so each move or switch below is followed
  // by one.
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.audio().listener(), camera.GetComponent<AudioListener>());
  EXPECT_EQ(clock().listenerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  // A yaw of 90 degrees turns forward to +X and leaves up at +Y; the tolerance covers the
  // trigonometry.
  EXPECT_NEAR(clock().listenerForward().x, 1.0f, 1e-5);
  EXPECT_NEAR(clock().listenerUp().y, 1.0f, 1e-5);

  auto& other = engine.CreateObject("cutscene camera");
  other.AddComponent<AudioListener>();
  other.transform().SetPosition({-5.0f, 0.0f, 0.0f});
  engine.RunFrame(kFrame);
  EXPECT_EQ(clock().listenerPosition(), glm::vec3(-5.0f, 0.0f, 0.0f));

  // Gone again: back to the first.
  other.SetActive(false);
  engine.RunFrame(kFrame);
  EXPECT_EQ(clock().listenerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
  engine.Destroy(camera);
  engine.RunFrame(kFrame);
  // One listener is inactive and the other destroyed, so none is left to choose.
  EXPECT_EQ(engine.audio().listener(), nullptr);
}

TEST_F(AudioSystemTest, LoadClipCachesByPathAndLogsAFailureOnce) {
  test::TempDir dir;
  const auto good = dir.Write("buzz.wav", test::SilentWav(400));
  const auto bad = dir.Write("broken.wav", test::Riff({test::FmtChunk({.channels = 0})}));

  auto first = engine.audio().LoadClip(good);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(engine.audio().LoadClip(good), first);
  // The extra "." names the same file by another spelling, so paths must be brought to one form
  // before the cache is searched.
  EXPECT_EQ(engine.audio().LoadClip(dir.path() / "." / "buzz.wav"), first);

  test::LogCapture log;
  EXPECT_EQ(engine.audio().LoadClip(bad), nullptr);
  // The failure is remembered too: the second call returns null without a second message.
  EXPECT_EQ(engine.audio().LoadClip(bad), nullptr);
  EXPECT_EQ(log.Count(bad.string() + ": WAV fmt chunk says 0 channels"), 1);

  engine.audio().ClearClipCache();
  auto again = engine.audio().LoadClip(good);
  ASSERT_NE(again, nullptr);
  // The same file gives a different clip object, which proves that it was loaded again.
  EXPECT_NE(again, first);
  EXPECT_EQ(engine.audio().LoadClip(bad), nullptr);
  // Clearing also forgot the failure, so the file was tried and logged once more: 1 + 1 = 2.
  EXPECT_EQ(log.Count("0 channels"), 2);
}

// Sets up one source in each state that matters: looping with a one-shot on top, paused, and
// stopped. Both global settings are changed as well, so that a default on the new back end would
// be noticed.
TEST_F(AudioSystemTest, ANewBackendCarriesOnTheMainClipsAndGlobalState) {
  AudioSource& music = MakeSource("music", 2.0f);
  music.loop = true;
  music.Play();
  music.PlayOneShot(SilentClip(1.0f));
  AudioSource& held = MakeSource("held", 2.0f);
  held.Play();
  held.Pause();
  AudioSource& idle = MakeSource("idle", 2.0f);
  idle.Play();
  idle.Stop();
  engine.audio().SetListenerVolume(0.5f);
  engine.audio().SetListenerPause(true);
  RunFrames(3);

  engine.audio().SetBackend(std::make_unique<ClockAudioBackend>());
  // Fetched only after the swap, since the old back end has been replaced.
  ClockAudioBackend& fresh = clock();
  EXPECT_EQ(fresh.voiceCount(), 2u);  // music and the paused one; the one-shot is dropped
  EXPECT_FLOAT_EQ(fresh.globalVolume(), 0.5f);
  EXPECT_TRUE(fresh.globalPause());
  EXPECT_TRUE(music.isPlaying());
  // The held source's own pause comes through the swap apart from the listener pause, which is
  // also on.
  EXPECT_FALSE(held.isPlaying());
  EXPECT_TRUE(held.isPaused());
  EXPECT_FALSE(idle.isPlaying());

  // New plays use the new back end too.
  engine.audio().SetListenerPause(false);
  idle.PlayOneShot(SilentClip(0.3f));
  // The two voices carried over plus the new one-shot, which ends after the 3 frames below.
  EXPECT_EQ(fresh.voiceCount(), 3u);
  RunFrames(3);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_TRUE(music.isPlaying());
}

/// Records the sounds that start while it is enabled, as a captions screen would.
class StartProbe : public Component {
 public:
  // Kept in the order of the reports, so tests can check entries by index.
  std::vector<SoundStart> starts;

 protected:
  void OnEnable() override {
    // The component is the owner key under which OnDisable removes the handler. The lambda
    // captures this, so it must not stay registered longer than the component lives.
    engine().audio().AddSoundStartHandler(
        this, [this](const SoundStart& start) { starts.push_back(start); });
  }
  void OnDisable() override { engine().audio().RemoveSoundStartHandlers(*this); }
};

TEST_F(AudioSystemTest, StartsAreReportedWithTheSourceAndWhereItPlays) {
  // As a mixing back end does: a start just after the same one is that same sound.
  dynamic_cast<ClockAudioBackend&>(engine.audio().backend()).thinRepeatedStarts = true;
  auto& probe = engine.CreateObject("probe").AddComponent<StartProbe>();
  AudioSource& line = MakeSource("line", 2.0f);
  AudioSource& door = MakeSource("door", 2.0f);
  door.transform().SetPosition({3.0f, 0.0f, 4.0f});
  door.spatialBlend = 1.0f;
  // One shared clip object, so that the repeated plays below count as the same sound.
  const auto slam = SilentClip(0.5f, "slam");

  line.Play();
  door.PlayOneShot(slam);
  door.PlayOneShot(slam);  // the same sound, just begun: no new start
  // Checked before a frame has run, which shows that starts are reported from within the play
  // calls. There are two entries for three calls.
  ASSERT_EQ(probe.starts.size(), 2u);
  EXPECT_EQ(probe.starts[0].clip, line.clip);
  EXPECT_EQ(probe.starts[0].source, &line);
  EXPECT_FALSE(probe.starts[0].oneShot);
  EXPECT_FALSE(probe.starts[0].positional);
  EXPECT_EQ(probe.starts[1].clip, slam);
  EXPECT_EQ(probe.starts[1].source, &door);
  EXPECT_TRUE(probe.starts[1].oneShot);
  EXPECT_TRUE(probe.starts[1].positional);
  EXPECT_EQ(probe.starts[1].position, glm::vec3(3.0f, 0.0f, 4.0f));

  // A frame later the slam is no longer just begun, so playing it again counts as a start of its
  // own.
  RunFrames(1);
  door.PlayOneShot(slam);  // a second copy
  line.Play();             // a restart
  MakeSource("silent", 1.0f).Stop();
  // The two from before, the second slam and the restarted line. Stopping a source that never
  // played adds nothing.
  EXPECT_EQ(probe.starts.size(), 4u);
}

TEST_F(AudioSystemTest, HandlersHearNothingWhileTheirOwnerIsDisabledOrGone) {
  auto& probe = engine.CreateObject("probe").AddComponent<StartProbe>();
  AudioSource& s = MakeSource("s", 1.0f);
  // OnDisable takes the handler out, so the first Play is not recorded; enabling puts one back for
  // the second.
  probe.SetEnabled(false);
  s.Play();
  probe.SetEnabled(true);
  s.Play();
  EXPECT_EQ(probe.starts.size(), 1u) << "one handler after enabling again, not two";

  // A handler whose owner is destroyed without removing it, and one that starts a sound of
  // its own from inside the call.
  GameObject& owner = engine.CreateObject("owner");
  auto& ownerProbe = owner.AddComponent<StartProbe>();
  int calls = 0;
  engine.audio().AddSoundStartHandler(&ownerProbe, [&](const SoundStart&) { ++calls; });
  AudioSource& echo = MakeSource("echo", 1.0f);
  // The echo's start calls this handler again from inside itself. The check on the source ends
  // that chain after one step.
  engine.audio().AddSoundStartHandler(&probe, [&](const SoundStart& start) {
    if (start.source != &echo)
      echo.PlayOneShot(SilentClip(0.2f, "echo"));
  });
  s.Play();
  // The probe's own handler records both starts too, which brings its list from 1 to 3.
  EXPECT_EQ(calls, 2);  // the start, and the echo it caused
  engine.Destroy(owner);
  RunFrames(1);
  s.Play();
  // Unchanged, because the handler went with its owner. The probe still hears this start and a new
  // echo, so its list grows from 3 to 5.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(probe.starts.size(), 5u);
}

TEST_F(AudioSystemTest, ANullBackendIsRefused) {
  test::LogCapture log;
  // The back end in use stays in place, so audio keeps working after the refusal.
  engine.audio().SetBackend(nullptr);
  EXPECT_STREQ(engine.audio().backend().name(), "clock");
  EXPECT_THAT(log.text(), HasSubstr("no back end was given"));
}

}  // namespace
}  // namespace eng
