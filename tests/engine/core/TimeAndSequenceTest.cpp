/*
 * Drives the engine with fixed frame lengths and checks which steps, sequences, delayed calls and
 * hooks ran, and in which frame. Time comes from the lengths passed to RunFrame, so expected frame
 * numbers can be worked out by hand. Components and callbacks record what ran in a counter or a
 * list of strings. A time scale of zero separates scaled waits from real ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace eng {
namespace {

using ::testing::ElementsAre;

struct StepCounter : Component {
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

/// Runs a list of timed waits and records the frame each part resumed in.
struct Sequencer : Component {
  std::vector<std::string> log;
  // The real wait starts only once the scaled one has ended, so the two lengths add up.
  Sequence ScaledThenReal() {
    log.push_back("begin@" + std::to_string(engine().time().frameCount()));
    co_await WaitSeconds{0.1f};
    log.push_back("scaled@" + std::to_string(engine().time().frameCount()));
    co_await WaitRealSeconds{0.1f};
    log.push_back("real@" + std::to_string(engine().time().frameCount()));
  }
  Sequence FrameThenEnd() {
    co_await WaitFrame{};
    log.push_back("frame@" + std::to_string(engine().time().frameCount()));
    co_await WaitEndOfFrame{};
    log.push_back("end@" + std::to_string(engine().time().frameCount()));
  }
  Sequence RealOnly() {
    co_await WaitRealSeconds{0.05f};
    log.push_back("real@" + std::to_string(engine().time().frameCount()));
  }
  Sequence ScaledOnly() {
    co_await WaitSeconds{0.05f};
    log.push_back("scaled@" + std::to_string(engine().time().frameCount()));
  }
};

TEST(TimeTest, FixedStepsFollowScaledTime) {
  Engine engine;
  auto& counter = engine.CreateObject("c").AddComponent<StepCounter>();
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(counter.fixedSteps, 50);  // one second of 0.02 s steps
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-4);

  // At scale 0 the unscaled clock still gains 60 x 1/60 = 1 s and reaches 2, while the scaled
  // clock and the step count stand still.
  engine.time().SetTimeScale(0.0f);
  for (int i = 0; i < 60; ++i)
    engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(counter.fixedSteps, 50);
  EXPECT_NEAR(engine.time().time(), 1.0, 1e-4);
  EXPECT_NEAR(engine.time().unscaledTime(), 2.0, 1e-4);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(TimeTest, CatchUpIsCapped) {
  Engine engine;
  auto& counter = engine.CreateObject("c").AddComponent<StepCounter>();
  engine.RunFrame(5.0f);  // a long hitch
  EXPECT_LE(counter.fixedSteps, Time::kMaxFixedStepsPerFrame);
  EXPECT_NEAR(engine.time().time(), Time::kMaximumDeltaTime, 1e-6);
  engine.RunFrame(0.02f);
  // A 0.02 s frame pays for one step, so a larger rise would be time left over from the hitch.
  EXPECT_LE(counter.fixedSteps, Time::kMaxFixedStepsPerFrame + 1);  // no debt carried over
}

TEST(TimeTest, NegativeTimeScaleIsClampedToZero) {
  Time time;
  time.SetTimeScale(-2.0f);
  EXPECT_EQ(time.timeScale(), 0.0f);
}

TEST(SequenceTest, ScaledWaitsStandStillWhileRealWaitsRun) {
  Engine engine;
  auto& s = engine.CreateObject("s").AddComponent<Sequencer>();
  engine.time().SetTimeScale(0.0f);
  s.StartSequence(s.ScaledOnly());
  s.StartSequence(s.RealOnly());
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(0.02f);
  EXPECT_THAT(s.log, ElementsAre("real@3"));  // 0.06 s real, past the 0.05 s wait
  // Frames 11 and 12 bring 0.04 s of scaled time and frame 13 makes it 0.06 s, so the 0.05 s wait
  // ends in frame 13. The ten frozen frames add nothing to it.
  engine.time().SetTimeScale(1.0f);
  for (int i = 0; i < 3; ++i)
    engine.RunFrame(0.02f);
  EXPECT_THAT(s.log, ElementsAre("real@3", "scaled@13"));
}

TEST(SequenceTest, FirstPartRunsAtOnceAndWaitsResumeInOrder) {
  Engine engine;
  auto& s = engine.CreateObject("s").AddComponent<Sequencer>();
  // Running one frame first shows that waits count from the start of the sequence, not from frame
  // 0.
  engine.RunFrame(0.02f);
  s.StartSequence(s.ScaledThenReal());
  for (int i = 0; i < 20; ++i)
    engine.RunFrame(0.02f);
  // 0.1 s is five 0.02 s frames after frame 1; then five more.
  EXPECT_THAT(s.log, ElementsAre("begin@1", "scaled@6", "real@11"));
}

TEST(SequenceTest, FrameAndEndOfFrameWaits) {
  Engine engine;
  auto& s = engine.CreateObject("s").AddComponent<Sequencer>();
  s.StartSequence(s.FrameThenEnd());
  engine.RunFrame(0.02f);
  engine.RunFrame(0.02f);
  // The frame wait ends in frame 1 and the next wait at the end of that same frame, so the second
  // frame adds nothing.
  EXPECT_THAT(s.log, ElementsAre("frame@1", "end@1"));
}

TEST(SequenceTest, DeactivatingTheOwnerStopsItsSequences) {
  Engine engine;
  auto& o = engine.CreateObject("s");
  auto& s = o.AddComponent<Sequencer>();
  s.StartSequence(s.ScaledOnly());
  o.SetActive(false);
  // Reactivating does not revive the sequence: ten frames give 0.2 s, four times its wait, and the
  // log stays empty.
  o.SetActive(true);
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(0.02f);
  EXPECT_TRUE(s.log.empty());
}

TEST(SequenceTest, DestroyedOwnerNeverResumes) {
  Engine engine;
  auto& o = engine.CreateObject("s");
  auto& s = o.AddComponent<Sequencer>();
  s.StartSequence(s.ScaledOnly());
  engine.Destroy(o);
  for (int i = 0; i < 10; ++i)
    engine.RunFrame(0.02f);  // would touch freed memory if resumed
  // The log belongs to the destroyed component and must not be read here, so the object is looked
  // up by name instead.
  EXPECT_EQ(engine.Find("s"), nullptr);
}

TEST(SequenceTest, DelayedCallsUseScaledOrRealTime) {
  Engine engine;
  auto& o = engine.CreateObject("o");
  auto& c = o.AddComponent<StepCounter>();
  std::vector<std::string> calls;
  engine.time().SetTimeScale(0.0f);
  c.Invoke([&] { calls.push_back("scaled"); }, 0.04f);
  c.InvokeRealtime([&] { calls.push_back("real"); }, 0.04f);
  // Three frames give 0.06 s, one frame more than the delay needs, so float rounding at 0.04 s
  // cannot decide the result.
  for (int i = 0; i < 3; ++i)
    engine.RunFrame(0.02f);
  EXPECT_THAT(calls, ElementsAre("real"));
  engine.time().SetTimeScale(1.0f);
  for (int i = 0; i < 3; ++i)
    engine.RunFrame(0.02f);
  EXPECT_THAT(calls, ElementsAre("real", "scaled"));
}

TEST(SequenceTest, EndOfFrameHooksRunAfterLateUpdateWhileOwnerLives) {
  struct Late : Component {
    std::vector<std::string>* journal = nullptr;
    void LateUpdate() override { journal->push_back("late"); }
  };
  Engine engine;
  std::vector<std::string> journal;
  auto& o = engine.CreateObject("o");
  auto& late = o.AddComponent<Late>();
  // LateUpdate writes through this pointer without a null check, so it must be set before the
  // first frame.
  late.journal = &journal;
  engine.AddEndOfFrameHook(late, [&] { journal.push_back("end"); });
  engine.RunFrame(0.02f);
  engine.RunFrame(0.02f);
  engine.Destroy(o);  // queued objects get no more callbacks, hooks included
  engine.RunFrame(0.02f);
  engine.RunFrame(0.02f);
  EXPECT_THAT(journal, ElementsAre("late", "end", "late", "end"));
}

}  // namespace
}  // namespace eng
