/*
 * Drives an AudioSource through play, pause, stop, looping and one-shots, and checks what a script
 * would see as well as the voices left in the back end. The engine runs on a clock back end, so a
 * sound advances only when RunFrame is called, and durations can be counted in frames. Play uses
 * the source's main voice, while each PlayOneShot adds a voice that goes away when it ends. Some
 * changes, such as a new volume or a replaced clip, reach the voices only in the next frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {

using test::SilentClip;

constexpr float kFrame = 0.1f;  // [seconds] real time of one frame in these tests

// Gives each test a fresh engine with one active object that carries one source.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : object(engine.CreateObject("s")), src(object.AddComponent<AudioSource>()) {}

  // A cast to a reference throws if the back end is of another type, so a wrong setup fails at
  // once.
  ClockAudioBackend& clock() { return dynamic_cast<ClockAudioBackend&>(engine.audio().backend()); }

  /// Runs frames until the source stops playing; returns how many frames it kept playing.
  int FramesUntilSilent(const AudioSource& source, int limit = 1000) {
    // The limit ends the loop for a source that never falls silent, such as a looping one; the
    // result then equals the limit.
    int frames = 0;
    while (source.isPlaying() && frames < limit) {
      engine.RunFrame(kFrame);
      ++frames;
    }
    return frames;
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(kFrame);
  }

  // Must stay first: members are built in the order they are declared, and object and src are
  // references obtained through the engine.
  Engine engine;
  GameObject& object;
  AudioSource& src;
};

// 1.5 s at 0.1 s a frame is 15 frames: still playing after 14, over after one more. Once it has
// ended, time() is back at 0 instead of staying at the clip length.
TEST_F(AudioSourceTest, ClipPlaysForItsRealLength) {
  src.clip = SilentClip(1.5f);
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  RunFrames(14);
  EXPECT_TRUE(src.isPlaying());
  // Compared with a tolerance because 14 additions of 0.1f do not give exactly 1.4.
  EXPECT_NEAR(src.time(), 1.4f, 1e-4);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
}

TEST_F(AudioSourceTest, FrameTimesThatSumAHairShortStillEndOnTime) {
  // 0.02f is a little below 0.02, so 75 of them fall short of 1.5 s by a few nanoseconds.
  src.clip = SilentClip(1.5f);
  src.Play();
  int frames = 0;
  // Without slack for rounding the clip would need a 76th frame; the cap of 100 only stops a
  // runaway loop.
  while (src.isPlaying() && frames < 100) {
    engine.RunFrame(0.02f);
    ++frames;
  }
  EXPECT_EQ(frames, 75);
}

// Sound follows real time, not scaled game time, so the 1.5 s clip still takes its 15 frames.
TEST_F(AudioSourceTest, TimeScaleZeroDoesNotHoldSound) {
  engine.time().SetTimeScale(0.0f);
  src.clip = SilentClip(1.5f);
  src.Play();
  EXPECT_EQ(FramesUntilSilent(src), 15);
}

// The main clip runs from 0 to 0.5 s and the first shot from 0 to 1.0. At 0.5 s a second shot
// starts that lasts until 1.5 and a blip that ends at 0.7.
TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
  src.clip = SilentClip(0.5f, "main");
  src.Play();
  src.PlayOneShot(SilentClip(1.0f, "shot"), 0.5f);
  EXPECT_EQ(src.clip->name(), "main");  // a one-shot does not replace the clip
  RunFrames(5);                         // main clip over, first one-shot halfway
  EXPECT_TRUE(src.isPlaying());
  // time() speaks for the main clip alone, so it reads 0 although a one-shot keeps isPlaying()
  // true.
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  src.PlayOneShot(SilentClip(1.0f, "shot"));
  src.PlayOneShot(SilentClip(0.2f, "blip"));
  RunFrames(5);  // first one-shot done
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(FramesUntilSilent(src), 5);  // the second one-shot ends 1.5 s after the start
  EXPECT_EQ(clock().voiceCount(), 1u);   // only the main voice is kept
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsStart) {
  src.clip = SilentClip(1.0f);
  src.Play();
  RunFrames(6);
  EXPECT_NEAR(src.time(), 0.6f, 1e-4);
  src.Play();
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  // A full 10 frames, not the 4 that were left before the restart.
  EXPECT_EQ(FramesUntilSilent(src), 10);
}

TEST_F(AudioSourceTest, PauseHoldsMainClipAndOneShotsUntilUnPause) {
  src.clip = SilentClip(1.0f);
  src.Play();
  src.PlayOneShot(SilentClip(0.5f));
  RunFrames(3);
  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  // Two seconds, longer than either sound, so anything not truly held would have run out.
  RunFrames(20);
  EXPECT_NEAR(src.time(), 0.3f, 1e-4);
  src.PlayOneShot(SilentClip(0.1f));  // waits with the rest
  EXPECT_FALSE(src.isPlaying());

  src.UnPause();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_FALSE(src.isPaused());
  // These 0.2 s also finish the 0.1 s shot that was added during the pause, which leaves the main
  // voice alone. The main clip then has 0.7 - 0.2 = 0.5 s to go, or 5 frames.
  RunFrames(2);  // the first one-shot had 0.2 s left
  EXPECT_EQ(clock().voiceCount(), 1u);
  EXPECT_EQ(FramesUntilSilent(src), 5);  // 0.7 s of the main clip were left
}

// With nothing to hold, Pause must not stick, or the one-shot that follows would start out held.
TEST_F(AudioSourceTest, PauseOnASilentSourceHoldsNothing) {
  src.Pause();
  EXPECT_FALSE(src.isPaused());
  src.PlayOneShot(SilentClip(0.3f));
  EXPECT_TRUE(src.isPlaying());
}

// Play after Pause starts over from 0 instead of resuming at 0.2 s.
TEST_F(AudioSourceTest, PlayLiftsPause) {
  src.clip = SilentClip(1.0f);
  src.Play();
  RunFrames(2);
  src.Pause();
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_FALSE(src.isPaused());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  src.clip = SilentClip(2.0f);
  src.Play();
  src.PlayOneShot(SilentClip(3.0f));
  src.PlayOneShot(SilentClip(3.0f));
  RunFrames(2);
  // One main voice and two one-shots.
  ASSERT_EQ(clock().voiceCount(), 3u);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  // Stop removes the one-shot voices but keeps the main one, silent and ready for the next Play.
  EXPECT_EQ(clock().voiceCount(), 1u);
  RunFrames(5);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipNeverEndsUntilLoopIsCleared) {
  src.clip = SilentClip(0.5f);
  src.loop = true;
  src.Play();
  // 200 frames are 20 s, or 40 passes of the clip, enough for a drift at the wrap to show.
  for (int i = 0; i < 200; ++i) {
    engine.RunFrame(kFrame);
    ASSERT_TRUE(src.isPlaying()) << "frame " << i;
    ASSERT_GE(src.time(), 0.0f);
    // The position must wrap before it is read, so the clip length itself is never reported.
    ASSERT_LT(src.time(), 0.5f);
  }
  // Cleared while playing: the current pass is the last.
  src.loop = false;
  // A whole pass takes 5 frames; the sixth allows for rounding at the loop point.
  EXPECT_LE(FramesUntilSilent(src), 6);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsEverything) {
  src.clip = SilentClip(2.0f);
  src.loop = true;
  src.Play();
  src.PlayOneShot(SilentClip(2.0f));
  object.SetActive(false);
  EXPECT_FALSE(src.isPlaying());
  // Unlike Stop, deactivating gives up the main voice as well.
  EXPECT_EQ(clock().voiceCount(), 0u);
  // Back on, it stays quiet until played again.
  object.SetActive(true);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingAParentOrDisablingTheComponentStopsToo) {
  auto& parent = engine.CreateObject("parent");
  object.transform().SetParent(&parent.transform());
  src.clip = SilentClip(2.0f);
  src.Play();
  // The source's own object stays active here; being inactive through its parent is enough to
  // silence it.
  parent.SetActive(false);
  EXPECT_FALSE(src.isPlaying());

  parent.SetActive(true);
  src.Play();
  src.SetEnabled(false);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(clock().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsVoices) {
  auto& other = engine.CreateObject("other");
  auto& doomed = other.AddComponent<AudioSource>();
  doomed.clip = SilentClip(2.0f);
  doomed.Play();
  doomed.PlayOneShot(SilentClip(2.0f));
  src.clip = SilentClip(2.0f);
  src.Play();
  engine.Destroy(other);
  // The destroyed object's voices are counted only after a frame has run. The reference doomed
  // must not be used from here on.
  engine.RunFrame(kFrame);
  EXPECT_EQ(clock().voiceCount(), 1u);
  EXPECT_TRUE(src.isPlaying());
}

// Each call is made with no clip set. Only PlayOneShot logs its missing clip, and no voice is
// created at any point.
TEST_F(AudioSourceTest, NothingToPlayDoesNothing) {
  test::LogCapture log;
  src.Play();
  src.PlayOneShot(nullptr);
  src.Pause();
  src.UnPause();
  src.Stop();
  engine.RunFrame(kFrame);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  EXPECT_EQ(clock().voiceCount(), 0u);
  EXPECT_EQ(log.Count("PlayOneShot without a clip"), 1);
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlay) {
  test::LogCapture log;
  object.SetActive(false);
  src.clip = SilentClip(1.0f);
  src.Play();
  src.PlayOneShot(SilentClip(1.0f));
  EXPECT_FALSE(src.isPlaying());
  // One message from Play and one from PlayOneShot.
  EXPECT_EQ(log.Count("it is disabled or its object inactive"), 2);
}

TEST_F(AudioSourceTest, GivingAnotherClipSilencesTheOldOne) {
  src.clip = SilentClip(2.0f, "old");
  src.Play();
  RunFrames(2);
  src.clip = SilentClip(1.0f, "new");
  // Assigning the clip is enough: the source reports silence at once, while the old voice is gone
  // after the next frame.
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FLOAT_EQ(src.time(), 0.0f);
  engine.RunFrame(kFrame);
  EXPECT_EQ(clock().voiceCount(), 0u);
  src.Play();
  // The new clip lasts 1.0 s, so 10 frames show that it is the one playing.
  EXPECT_EQ(FramesUntilSilent(src), 10);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
  auto& later = engine.CreateObject("later");
  // Switched off before the source is added, so that clip and playOnAwake are both set by the time
  // it is first enabled.
  later.SetActive(false);
  auto& music = later.AddComponent<AudioSource>();
  music.clip = SilentClip(1.0f);
  music.playOnAwake = true;
  EXPECT_FALSE(music.isPlaying());
  later.SetActive(true);
  EXPECT_TRUE(music.isPlaying());

  // The default leaves a new source quiet.
  src.clip = SilentClip(1.0f);
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, SettingsAndPositionReachTheVoices) {
  object.transform().SetPosition({1.0f, 2.0f, 3.0f});
  src.clip = SilentClip(2.0f);
  src.volume = 0.5f;
  src.spatialBlend = 1.0f;
  src.ignoreListenerPause = true;
  src.Play();
  src.PlayOneShot(SilentClip(2.0f), 0.5f);
  ASSERT_EQ(clock().voiceCount(), 2u);
  // Voices are numbered from 1 in the order they start, so 1 is the main clip and 2 the one-shot.
  // Both last 2 s, so the pointers are still good after the frame that runs below.
  const ClockAudioBackend::Voice* main = clock().Find(1);
  const ClockAudioBackend::Voice* shot = clock().Find(2);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_FLOAT_EQ(main->volume, 0.5f);
  // A one-shot's own scale multiplies the source volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(shot->volume, 0.25f);
  EXPECT_FLOAT_EQ(main->spatial.spatialBlend, 1.0f);
  EXPECT_EQ(main->spatial.position, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(main->ignoreGlobalPause);

  // Changes take effect at the end of the frame, out-of-range values clamped.
  src.volume = 3.0f;
  src.loop = true;
  src.spatialBlend = -1.0f;
  object.transform().SetPosition({4.0f, 5.0f, 6.0f});
  engine.RunFrame(kFrame);
  // The volume of 3 is clamped to 1 before the shot's scale applies, so the shot gets 1 * 0.5 =
  // 0.5 and not 1.5 cut down to 1.
  EXPECT_FLOAT_EQ(main->volume, 1.0f);
  EXPECT_FLOAT_EQ(shot->volume, 0.5f);
  EXPECT_TRUE(main->loop);
  // Looping belongs to the main clip; a one-shot still ends after one pass.
  EXPECT_FALSE(shot->loop);
  EXPECT_FLOAT_EQ(main->spatial.spatialBlend, 0.0f);
  EXPECT_EQ(shot->spatial.position, glm::vec3(4.0f, 5.0f, 6.0f));
}

}  // namespace
}  // namespace eng
