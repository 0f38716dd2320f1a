/*
 * Plays small hand-built animator controllers and checks the state, the clip frame and the sprite
 * that result. Tests set parameters on the Animator, then run engine frames, since transitions are
 * taken during a frame and not by the setter. Sprites are named after their clip and index, so the
 * name on the renderer or image tells which frame is showing. Most of the timing rests on a fixed
 * step of 1/16 s, which makes the expected frames exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

using Condition = AnimatorController::Condition;
using ParameterType = AnimatorController::ParameterType;

// 1/16 s frames and 8 clip frames per second add up exactly: a clip frame every 2 frames.
constexpr float kFrame = 1.0f / 16.0f;

// Gives a clip of frames / 8 seconds whose sprites are called name0, name1 and so on. The rate is
// tied to kFrame: change one and the frame counts in the tests no longer hold.
SpriteClip MakeClip(const std::string& name, int frames, bool loop) {
  SpriteClip clip;
  clip.name = name;
  clip.framesPerSecond = 8.0f;
  clip.loop = loop;
  for (int i = 0; i < frames; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name + std::to_string(i);
    clip.frames.push_back(sprite);
  }
  return clip;
}

// The teacher's picture: idle, a one-shot slap fired from any state, and talking while a bool
// is set.
std::shared_ptr<AnimatorController> MakeController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("slap", ParameterType::kTrigger);
  c->AddParameter("talking", ParameterType::kBool);
  // Added first and with no SetDefaultState call, idle is the state the tests expect to start in.
  c->AddState("idle", MakeClip("idle", 2, true));
  // Four frames at 8 per second last 0.5 s, which is 8 engine frames. It must not loop, as the way
  // back to idle waits for its end.
  c->AddState("slap", MakeClip("slap", 4, false));
  c->AddState("talk", MakeClip("talk", 2, true));
  // Leaving out .from lets this fire from any state.
  c->AddTransition({.to = "slap", .conditions = {Condition::Trigger("slap")}});
  // No conditions: the end of the clip alone sends it back.
  c->AddTransition({.from = "slap", .to = "idle", .hasExitTime = true});
  c->AddTransition(
      {.from = "idle", .to = "talk", .conditions = {Condition::Bool("talking", true)}});
  c->AddTransition(
      {.from = "talk", .to = "idle", .conditions = {Condition::Bool("talking", false)}});
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The frame run here enters idle and already plays 1/16 s of it, so tests begin with a state
  // time of one kFrame, not zero.
  AnimatorTest() {
    animator.controller = MakeController();
    engine.RunFrame(kFrame);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(kFrame);
  }
  // A missing sprite becomes a readable name, so a failed check prints it instead of dereferencing
  // null.
  std::string shown() const { return renderer.sprite ? renderer.sprite->name : "<none>"; }

  // The order of these members matters: they are initialised from top to bottom, and each
  // reference below is made from one above it. All of them are ready before the constructor body
  // sets the controller.
  Engine engine;
  GameObject& object = engine.CreateObject("Orbel");
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
  Animator& animator = object.AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsItsClip) {
  EXPECT_EQ(animator.currentStateName(), "idle");
  EXPECT_EQ(shown(), "idle0");
  Frames(1);  // 2/16 s: the second frame
  EXPECT_EQ(shown(), "idle1");
  Frames(2);  // 4/16 s: round again
  EXPECT_EQ(shown(), "idle0");
}

TEST_F(AnimatorTest, TriggerFiresOnceAndTheClipAdvancesByItsRate) {
  animator.SetTrigger("slap");
  // The frame that takes the transition enters slap at time 0. The next one is at 1/16 s, still
  // slap0, and the one after at 2/16 s shows slap1, which is why slap0 also leads the list below.
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "slap");
  EXPECT_EQ(shown(), "slap0");

  // Had the trigger stayed set, the any-state transition would restart the clip every frame.
  const char* expected[] = {"slap0", "slap1", "slap1", "slap2", "slap2", "slap3", "slap3"};
  for (const char* name : expected) {
    Frames(1);
    EXPECT_EQ(animator.currentStateName(), "slap");
    EXPECT_EQ(shown(), name);
  }
  // The eighth frame ends the half-second clip and the exit-time transition goes back.
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "idle");
  EXPECT_EQ(shown(), "idle0");
  // More than a whole slap's length, so a trigger left set would show up as a second slap.
  Frames(10);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  animator.SetTrigger("slap");
  // Both calls come before a frame runs, so the trigger is still pending when it is cleared.
  animator.ResetTrigger("slap");
  Frames(3);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, FrozenWhileTheTimeScaleIsZero) {
  Frames(1);
  // An assert, because the later check for an unchanged picture means nothing unless idle1 is
  // showing now.
  ASSERT_EQ(shown(), "idle1");
  engine.time().SetTimeScale(0.0f);
  animator.SetTrigger("slap");
  Frames(10);
  EXPECT_EQ(animator.currentStateName(), "idle");
  EXPECT_EQ(shown(), "idle1");
  // One step from the fixture's constructor and one from the frame above; the ten frozen frames
  // add nothing.
  EXPECT_FLOAT_EQ(animator.stateTime(), 2 * kFrame);

  // The trigger waited; it fires as soon as time runs again.
  engine.time().SetTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "slap");
}

TEST_F(AnimatorTest, UnscaledModeKeepsPlayingWhileTheGameIsPaused) {
  animator.updateMode = Animator::UpdateMode::kUnscaledTime;
  engine.time().SetTimeScale(0.0f);
  animator.SetTrigger("slap");
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "slap");
  // Slap was entered at time 0, so two unscaled steps make 2/16 s, and 0.125 * 8 = 1 gives the
  // second frame.
  Frames(2);
  EXPECT_EQ(shown(), "slap1");
}

TEST_F(AnimatorTest, BoolHoldsAStateWhileSet) {
  animator.SetBool("talking", true);
  EXPECT_TRUE(animator.GetBool("talking"));
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "talk");
  // The bool stays true, but its transition leaves from idle alone, so talk is not entered again
  // and its clip runs on.
  Frames(3);
  EXPECT_EQ(animator.currentStateName(), "talk");
  EXPECT_EQ(animator.currentFrame(), 1);  // 3/16 s at 8 fps: the second frame
  Frames(2);
  EXPECT_EQ(animator.currentStateName(), "talk");
  EXPECT_EQ(animator.currentFrame(), 0);  // and round again

  animator.SetBool("talking", false);
  EXPECT_FALSE(animator.GetBool("talking"));
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, UnknownNamesAreIgnoredWithOneWarningEach) {
  // Has to exist before the calls below, whose warnings it counts.
  test::LogCapture log;
  animator.SetTrigger("jump");
  animator.SetTrigger("jump");
  animator.ResetTrigger("jump");
  animator.SetBool("running", true);
  EXPECT_FALSE(animator.GetBool("running"));
  EXPECT_EQ(animator.GetFloat("speed"), 0.0f);
  EXPECT_EQ(animator.GetInteger("count"), 0);
  animator.SetBool("slap", true);  // a trigger, not a bool
  animator.Play("nowhere");
  // Gives a wrongly accepted value the chance to act: had SetBool set the slap trigger, these
  // frames would leave idle.
  Frames(3);

  EXPECT_EQ(log.Count("'jump'"), 1) << log.text();
  EXPECT_EQ(log.Count("'running'"), 1);
  EXPECT_EQ(log.Count("'slap' is a trigger, not a bool"), 1);
  EXPECT_EQ(log.Count("'nowhere'"), 1);
  // Six names or misuses, one warning each: jump, running, speed, count, slap used as a bool, and
  // nowhere. The three calls with jump add up to one.
  EXPECT_EQ(log.Count("Animator on 'Orbel'"), 6);
  EXPECT_EQ(animator.currentStateName(), "idle");  // nothing fired, nothing changed
}

TEST(AnimatorSetupTest, TransitionsToMissingStatesOrParametersNeverFire) {
  Engine engine;
  test::LogCapture log;
  GameObject& object = engine.CreateObject("Rope");
  auto& animator = object.AddComponent<Animator>();
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("ActivateJumpRope", ParameterType::kTrigger);
  c->AddState("still", MakeClip("still", 1, true));
  c->AddState("swing", MakeClip("swing", 2, false));
  // The two broken transitions are added ahead of the good one. This one shares its trigger, so if
  // it used the trigger up without a state to go to, swing would not be reached.
  c->AddTransition({.to = "spin", .conditions = {Condition::Trigger("ActivateJumpRope")}});
  c->AddTransition({.to = "swing", .conditions = {Condition::Trigger("Activate")}});
  c->AddTransition(
      {.from = "still", .to = "swing", .conditions = {Condition::Trigger("ActivateJumpRope")}});
  animator.controller = c;

  animator.SetTrigger("ActivateJumpRope");
  // A single frame both starts the default state and takes the transition out of it.
  engine.RunFrame(kFrame);
  EXPECT_EQ(animator.currentStateName(), "swing");  // the one sound transition fired
  EXPECT_EQ(log.Count("'spin'"), 1) << log.text();
  EXPECT_EQ(log.Count("'Activate'"), 1);
  // No sprite renderer on the object: the animator still plays.
  EXPECT_EQ(animator.currentFrame(), 0);
}

TEST(AnimatorSetupTest, WithoutAControllerNothingHappens) {
  Engine engine;
  // No controller is assigned, so the calls below have no parameters or states to look in and must
  // simply do nothing. The state name is then empty and the frame index -1.
  auto& animator = engine.CreateObject("Empty").AddComponent<Animator>();
  animator.SetTrigger("slap");
  animator.Play("idle");
  engine.RunFrame(kFrame);
  EXPECT_EQ(animator.currentStateName(), "");
  EXPECT_EQ(animator.currentFrame(), -1);
}

TEST(AnimatorSetupTest, ParametersStartAtTheirDefaultsAndPlayJumps) {
  Engine engine;
  GameObject& object = engine.CreateObject("Feed");
  auto& renderer = object.AddComponent<SpriteRenderer>();
  auto& animator = object.AddComponent<Animator>();
  auto c = MakeController();
  c->AddParameter("mood", ParameterType::kFloat, 0.5f);
  c->AddParameter("lines", ParameterType::kInt, 3);
  // Replaces idle as the starting state. The controller is finished before the animator gets it.
  c->SetDefaultState("talk");
  animator.controller = c;

  // Read before any frame has run: defaults are there as soon as the controller is assigned.
  EXPECT_FLOAT_EQ(animator.GetFloat("mood"), 0.5f);
  EXPECT_EQ(animator.GetInteger("lines"), 3);
  animator.SetInteger("lines", 7);
  EXPECT_EQ(animator.GetInteger("lines"), 7);

  engine.RunFrame(kFrame);
  // "talk" is the default, but "talking" is false, so it leaves for idle at once.
  EXPECT_EQ(animator.currentStateName(), "idle");
  animator.Play("slap");
  // No frame runs after Play, so it must change state and sprite at once, unlike SetTrigger, which
  // waits for the next frame.
  EXPECT_EQ(renderer.sprite->name, "slap0");
}

TEST(SpriteClipTest, FrameAtLoopsOrHoldsTheLastFrame) {
  SpriteClip looping = MakeClip("l", 3, true);
  SpriteClip once = MakeClip("o", 3, false);
  EXPECT_FLOAT_EQ(looping.length(), 3.0f / 8.0f);
  struct Case {
    float time;
    int looping;
    int once;
  };
  // The index is time * 8 rounded down: 0.124 s gives 0.992, so frame 0. At 0.375 s the index is
  // 3, one past the end: the loop wraps to 0 and the one-shot holds 2. At 1 s it is 8, and 8 mod 3
  // is 2. Negative times give the first frame.
  const Case cases[] = {{0.0f, 0, 0},  {0.124f, 0, 0},      {0.125f, 1, 1},
                        {0.25f, 2, 2}, {0.375f, 0, 2},      {1.0f, 2, 2},
                        {-1.0f, 0, 0}, {0.1f * 5 / 4, 1, 1}};  // sums of steps a hair short still
                                                               // count
  for (const Case& c : cases) {
    EXPECT_EQ(looping.FrameAt(c.time), c.looping) << c.time;
    EXPECT_EQ(once.FrameAt(c.time), c.once) << c.time;
  }
  // A clip without frames has no valid index, so callers must check for -1 before they look up a
  // sprite.
  EXPECT_EQ(SpriteClip{}.FrameAt(1.0f), -1);
  EXPECT_EQ(SpriteClip{}.length(), 0.0f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A screen picture (the quiz's face, the jump rope) plays its clips like a world one.
TEST(AnimatorOnScreen, ShowsItsFramesOnTheObjectsImage) {
  // This object has an Image and no SpriteRenderer, so the sprite has to reach the screen through
  // the Image.
  Engine engine;
  GameObject& face = engine.CreateObject("Face");
  face.AddComponent<RectTransform>();
  Image& image = face.AddComponent<Image>();
  Animator& animator = face.AddComponent<Animator>();
  animator.controller = MakeController();
  engine.RunFrame(kFrame);
  // Stops here on a null sprite, as the next line dereferences it.
  ASSERT_NE(image.sprite, nullptr);
  EXPECT_EQ(image.sprite->name, "idle0");
  animator.SetTrigger("slap");
  engine.RunFrame(kFrame);
  EXPECT_EQ(image.sprite->name, "slap0");
}

}  // namespace
}  // namespace eng
