#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "TeacherWorld.h"
#include "characters/AILocationSelectorScript.h"
#include "characters/Billboard.h"
#include "characters/OrbelScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/LayerMask.h"

namespace orbel::test {
namespace {

constexpr float kDt = TeacherWorld::kDt;

/// Frames (counted from the frame of the teacher's first run, which is frame 1) in which the
/// teacher took a step: its step timer jumps up only in the frame of a step.
std::vector<int> StepFrames(TeacherWorld& w, int frames) {
  std::vector<int> steps;
  int frame = 0;
  float lastTimer = 0.0f;
  w.probe->onLate = [&] {
    ++frame;
    // Frame 1 is the first run, which sets the timer without a step.
    if (frame > 1 && w.orbel->timeToMove > lastTimer)
      steps.push_back(frame);
    lastTimer = w.orbel->timeToMove;
  };
  w.HidePlayer();
  w.Activate();
  w.Frames(frames);
  w.probe->onLate = nullptr;
  return steps;
}

// The first interval is `baseTime` whatever the anger, counted from the first run; each later
// one is max(baseTime - anger, 0.5), starting whole in the frame after the step. The timer runs
// "above 0: count down, else step", so a step comes one frame after its interval has run out.
TEST(OrbelScriptTest, StepIntervalShrinksWithAngerDownToHalfASecond) {
  struct Case {
    float anger;     // via GetAngry, with angerRate 0.5
    float interval;  // [seconds] between later steps
  };
  const Case cases[] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {1.75f, 0.5f}, {10.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "anger " << c.anger);
    TeacherWorld w;
    w.orbel->baseTime = 2.0f;
    w.orbel->angerRate = 0.5f;
    w.orbel->GetAngry(2.0f * c.anger);
    ASSERT_FLOAT_EQ(w.orbel->orbelAnger, c.anger);

    const std::vector<int> steps = StepFrames(w, 64 * 7);
    ASSERT_GE(steps.size(), 3u);
    // The first step: 2 s of timer (frames 1..128), then the step in frame 129.
    EXPECT_EQ(steps[0], 64 * 2 + 1);
    const int spacing = static_cast<int>(std::lround(c.interval / kDt)) + 1;
    for (std::size_t i = 1; i < steps.size(); ++i)
      EXPECT_EQ(steps[i] - steps[i - 1], spacing) << "step " << i;
  }
}

// Anger raised between steps shortens the next interval, taken at the step.
TEST(OrbelScriptTest, AngerIsReadAtEachStep) {
  TeacherWorld w;
  w.orbel->angerRate = 1.0f;
  w.HidePlayer();
  w.Activate();
  w.Frames(64 * 2 + 1);  // the first step, after baseTime 2
  EXPECT_FLOAT_EQ(w.orbel->timeToMove, 2.0f);
  w.orbel->GetAngry(1.0f);
  EXPECT_FLOAT_EQ(w.orbel->timeToMove, 2.0f) << "the running interval is not cut short";
  w.Frames(64 * 2 + 1);
  EXPECT_FLOAT_EQ(w.orbel->timeToMove, 1.0f);
  w.orbel->GetAngry(3.0f);  // as the quiz does for a wrong third answer
  EXPECT_FLOAT_EQ(w.orbel->orbelAnger, 4.0f);
}

// Each step slaps and then lets the agent walk for exactly 10 physics steps at `speed`; between
// steps the agent's speed is 0 and the teacher stands exactly still.
TEST(OrbelScriptTest, TenMovingPhysicsStepsAtSpeedThenStanding) {
  TeacherWorld w;
  w.orbel->baseTime = 0.5f;
  w.orbel->speed = 5.0f;
  w.SetLocations({{40.0f, 0.0f, -40.0f}});  // far enough not to arrive within the test
  w.HidePlayer();

  struct Sample {
    float speed;
    glm::vec3 before;
  };
  std::vector<Sample> samples;      // one per physics step, after the teacher's own
  std::vector<std::size_t> stepAt;  // number of physics steps run before each step
  float lastTimer = 0.0f;
  int frame = 0;
  w.probe->onFixed = [&] { samples.push_back({w.agent->speed, w.TeacherPosition()}); };
  w.probe->onLate = [&] {
    if (++frame > 1 && w.orbel->timeToMove > lastTimer)
      stepAt.push_back(samples.size());
    lastTimer = w.orbel->timeToMove;
  };
  w.Activate();
  // 0.02 s frames: one physics step per frame.
  for (int i = 0; i < 150; ++i)
    w.Frame(0.02f);
  samples.push_back({0.0f, w.TeacherPosition()});  // where the last step left it

  ASSERT_GE(stepAt.size(), 3u);
  for (std::size_t k = 0; k < stepAt.size(); ++k) {
    const std::size_t first = stepAt[k];
    const std::size_t end = k + 1 < stepAt.size() ? stepAt[k + 1] : samples.size() - 1;
    SCOPED_TRACE(::testing::Message() << "step " << k);
    ASSERT_GE(end - first, 11u);
    for (std::size_t s = first; s < end; ++s) {
      const bool moving = s < first + 10;
      EXPECT_EQ(samples[s].speed, moving ? 5.0f : 0.0f) << "physics step " << s - first;
      const float travelled = Flat(samples[s].before, samples[s + 1].before);
      if (moving) {
        // Full speed (acceleration is high), never faster.
        EXPECT_NEAR(travelled, 5.0f * 0.02f, 0.01f) << "physics step " << s - first;
      } else {
        EXPECT_EQ(samples[s].before, samples[s + 1].before) << "physics step " << s - first;
      }
    }
  }
  // Before the first step it stood still.
  for (std::size_t s = 0; s + 1 < stepAt[0]; ++s)
    EXPECT_EQ(samples[s].speed, 0.0f);
}

TEST(OrbelScriptTest, EachStepSlapsWithSoundAndPicture) {
  TeacherWorld w;
  w.HidePlayer();
  w.Activate();
  w.Frames(64 * 2);
  EXPECT_FALSE(w.orbelAudio->isPlaying());
  EXPECT_TRUE(w.animator->IsInState("idle"));
  w.Frame();  // the first step
  EXPECT_TRUE(w.orbelAudio->isPlaying());
  EXPECT_TRUE(w.animator->IsInState("slap"));
}

// Sight is a ray from 2 units above the teacher towards the player, tested every physics step,
// also while standing, all round. The first hit must be the player.
TEST(OrbelScriptTest, SeesThroughTheDoorwayNotThroughTheWall) {
  struct Case {
    const char* name;
    glm::vec3 player;
    bool wallInMask;
    bool seen;
  };
  const Case cases[] = {
      {"through the doorway", {0.0f, 0.0f, 0.0f}, true, true},
      {"behind the wall", {0.0f, 0.0f, 30.0f}, true, false},
      {"the wall's layer left out of the mask", {0.0f, 0.0f, 30.0f}, false, true},
      {"same side of the wall, behind its back", {45.0f, 0.0f, 10.0f}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeacherWorld w;
    if (!c.wallInMask)
      w.orbel->mask &= ~eng::LayerMask::Bit(TeacherWorld::kWallLayer);
    w.PlacePlayer(c.player);
    w.Activate();
    w.Frame();  // the first run: a wander target
    const glm::vec3 wanderDestination = w.agent->destination();
    // Facing away from the player: sight has no field of view.
    w.teacherObject->transform().LookAt(w.TeacherPosition() * 2.0f - c.player);
    w.Frames(20);  // standing: the first step is 2 s away
    ASSERT_EQ(w.agent->speed, 0.0f);
    if (c.seen) {
      EXPECT_LT(Flat(w.agent->destination(), c.player), 1.0f);
      EXPECT_GT(w.orbel->coolDown, 0.5f) << "re-aimed in every physics step";
    } else {
      EXPECT_EQ(w.agent->destination(), wanderDestination);
    }
  }
}

// A chased player is followed to where the player is now, step after step.
TEST(OrbelScriptTest, SightFollowsAMovingPlayer) {
  TeacherWorld w;
  w.PlacePlayer({0.0f, 0.0f, 0.0f});
  w.Activate();
  w.Frames(4);
  EXPECT_LT(Flat(w.agent->destination(), {0.0f, 0.0f, 0.0f}), 1.0f);
  w.PlacePlayer({0.0f, 0.0f, -2.0f});
  w.Frames(4);
  EXPECT_LT(Flat(w.agent->destination(), {0.0f, 0.0f, -2.0f}), 1.0f);
}

class OrbelHearingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.HidePlayer();
    w.Activate();
    w.Frame();
  }
  /// Where the teacher is heading, across the floor.
  bool HeadingFor(const glm::vec3& p) { return Flat(w.agent->destination(), p) < 1.0f; }

  TeacherWorld w;
  const glm::vec3 door{20.0f, 0.0f, -10.0f};
  const glm::vec3 otherDoor{20.0f, 0.0f, 10.0f};
  const glm::vec3 office{35.0f, 0.0f, 0.0f};
};

// The Principal's detention (5) outranks the doors (1) until the teacher takes a new wander
// target or sees the player; an equal priority replaces the destination.
TEST_F(OrbelHearingTest, DetentionNoiseOutranksDoors) {
  w.orbel->Hear(door, 1.0f);
  EXPECT_TRUE(HeadingFor(door));
  w.orbel->Hear(otherDoor, 1.0f);
  EXPECT_TRUE(HeadingFor(otherDoor)) << "a later noise of the same priority replaces it";
  w.orbel->Hear(office, 5.0f);
  EXPECT_TRUE(HeadingFor(office));
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 5.0f);
  w.orbel->Hear(door, 1.0f);
  w.Frames(10);
  w.orbel->Hear(door, 1.0f);
  EXPECT_TRUE(HeadingFor(office)) << "a door is dropped while the detention is followed";

  w.orbel->Wander();
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 0.0f);
  w.orbel->Hear(door, 1.0f);
  EXPECT_TRUE(HeadingFor(door));
}

TEST_F(OrbelHearingTest, SeeingThePlayerResetsThePriority) {
  w.orbel->Hear(office, 5.0f);
  w.PlacePlayer({0.0f, 0.0f, 0.0f});
  w.Frames(2);
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 0.0f);
  EXPECT_TRUE(HeadingFor({0.0f, 0.0f, 0.0f}));
  // Heard between physics steps, a door redirects the teacher until sight re-aims it.
  w.orbel->Hear(door, 1.0f);
  EXPECT_TRUE(HeadingFor(door));
  w.Frames(2);
  EXPECT_TRUE(HeadingFor({0.0f, 0.0f, 0.0f}));
}

// The tape: a new wander target at once, then 30 s of game time in which every noise is ignored;
// the first frame that finds the time used up clears the deafness, and the next door is heard.
TEST_F(OrbelHearingTest, DeafnessIgnoresEveryNoise) {
  w.orbel->Hear(office, 5.0f);
  w.orbel->ActivateAntiHearing(30.0f);
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 0.0f);
  EXPECT_FALSE(HeadingFor(office));
  EXPECT_TRUE(w.orbel->antiHearing);
  const glm::vec3 wanderDestination = w.agent->destination();

  w.orbel->Hear(door, 1.0f);
  w.orbel->Hear(office, 5.0f);
  EXPECT_EQ(w.agent->destination(), wanderDestination);
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 0.0f);

  // 30 s of 1/64 s frames brings the time to exactly 0; deafness holds through that frame.
  w.Frames(64 * 30);
  EXPECT_LE(w.orbel->antiHearingTime, 0.0f);
  EXPECT_TRUE(w.orbel->antiHearing);
  w.orbel->Hear(door, 1.0f);
  EXPECT_FALSE(HeadingFor(door));
  w.Frame();
  EXPECT_FALSE(w.orbel->antiHearing);
  w.orbel->Hear(door, 1.0f);
  EXPECT_TRUE(HeadingFor(door));
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 1.0f);
}

TEST_F(OrbelHearingTest, DeafnessStandsStillWhileTheGameIsFrozen) {
  w.orbel->ActivateAntiHearing(1.0f);
  w.engine.time().SetTimeScale(0.0f);
  w.Frames(200);
  EXPECT_FLOAT_EQ(w.orbel->antiHearingTime, 1.0f);
  EXPECT_TRUE(w.orbel->antiHearing);
}

// The stuck test at a step: a teacher that has not moved at all since the last step takes a new
// wander target, unless its destination changed less than a second ago. With steps every half
// second and nowhere to walk, that is every second step; a walking teacher is never re-targeted.
TEST(OrbelScriptTest, StuckTest) {
  struct Case {
    const char* name;
    glm::vec3 wanderLocation;
    std::vector<bool> wandersAtStep;  // steps 1, 2, 3, ...
  };
  const Case cases[] = {
      {"nowhere to walk", TeacherWorld::kTeacherStart, {false, true, false, true, false, true}},
      {"walking", {40.0f, 0.0f, -40.0f}, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TeacherWorld w;
    w.orbel->baseTime = 0.5f;
    w.SetLocations({c.wanderLocation});
    std::vector<bool> wandered;
    int frame = 0;
    float lastTimer = 0.0f;
    w.probe->onLate = [&] {
      if (++frame > 1 && w.orbel->timeToMove > lastTimer)
        wandered.push_back(w.orbel->coolDown == 1.0f - kDt);  // set to 1 in this frame
      lastTimer = w.orbel->timeToMove;
    };
    w.HidePlayer();
    w.Activate();
    w.Frames(33 * static_cast<int>(c.wandersAtStep.size()) + 1);
    EXPECT_EQ(wandered, c.wandersAtStep);
  }
}

// Arriving at a noise and standing there a whole step sends the teacher wandering again, with
// the heard priority back at 0.
TEST_F(OrbelHearingTest, ArrivingAtTheNoiseEndsIt) {
  w.orbel->baseTime = 0.5f;
  const glm::vec3 nearby = w.TeacherPosition() + glm::vec3(0.0f, 0.0f, -0.5f);
  w.orbel->Hear(nearby, 5.0f);
  w.Frames(64 * 4);
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 0.0f);
  EXPECT_FALSE(HeadingFor(nearby));
}

class OrbelGoAwayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.PlacePlayer(player);
    w.Activate();
    w.Frame();
  }
  /// Runs a physics step, which writes the warped agent's place to the teacher's transform.
  glm::vec3 PlaceAfterStep() {
    w.Frame(0.02f);
    return w.TeacherPosition();
  }

  TeacherWorld w;
  const glm::vec3 player{0.0f, 0.0f, 0.0f};
};

TEST_F(OrbelGoAwayTest, AngerNeverBelowZero) {
  struct Case {
    float anger, a, expected;
  };
  for (const Case c : {Case{0.1f, 0.2f, 0.0f}, Case{1.0f, 0.2f, 0.8f}, Case{0.0f, 0.2f, 0.0f}}) {
    w.orbel->orbelAnger = c.anger;
    w.orbel->GoAway(c.a);
    EXPECT_FLOAT_EQ(w.orbel->orbelAnger, c.expected) << "from " << c.anger;
  }
}

// It jumps at once to a wander location 30 units or more from the player and takes a fresh
// wander target with the heard priority reset.
TEST_F(OrbelGoAwayTest, JumpsToALocationFarFromThePlayer) {
  const glm::vec3 far{40.0f, 0.0f, 35.0f};
  w.SetLocations({{-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f}, far, {-8.0f, 0.0f, -8.0f}});
  w.teacherObject->transform().SetPosition({1.0f, 0.0f, 0.0f});  // caught: next to the player
  w.Frame(0.02f);
  w.orbel->Hear({20.0f, 0.0f, 0.0f}, 5.0f);
  w.orbel->GoAway(0.2f);
  EXPECT_EQ(w.orbel->currentPriorityForTest(), 0.0f);
  EXPECT_FLOAT_EQ(w.orbel->coolDown, 1.0f);
  EXPECT_LT(Flat(w.TeacherPosition(), far), 0.1f) << "there at once";
  EXPECT_LT(Flat(PlaceAfterStep(), far), 0.5f) << "not walked there";
  // The next sight ray starts from there, behind the wall: the player is not seen.
  EXPECT_GT(Flat(w.agent->destination(), player), 5.0f);
}

// Exactly 30 units counts as far enough: a teacher already that far stays and only takes a new
// wander target.
TEST_F(OrbelGoAwayTest, ThirtyUnitsAwayIsFarEnough) {
  w.SetLocations({{40.0f, 0.0f, 40.0f}, {40.0f, 0.0f, -40.0f}});
  w.teacherObject->transform().SetPosition({30.0f, 0.0f, 0.0f});
  const glm::vec3 at = PlaceAfterStep();
  w.PlacePlayer(at - glm::vec3(30.0f, 0.0f, 0.0f));
  ASSERT_EQ(glm::distance(at, w.playerObject->transform().position()), 30.0f);
  w.orbel->GoAway(0.2f);
  EXPECT_LT(Flat(PlaceAfterStep(), at), 0.1f);
}

// No wander location lies 30 units from the player: the search still ends, on the farthest one.
TEST_F(OrbelGoAwayTest, NoLocationFarEnoughTakesTheFarthest) {
  // The farthest is the first entry, which comes up only half as often as the others.
  const glm::vec3 farthest{-20.0f, 0.0f, 15.0f};  // 25 units
  w.SetLocations({farthest,
                  {5.0f, 0.0f, 5.0f},
                  {-10.0f, 0.0f, 0.0f},
                  {12.0f, 0.0f, -12.0f},
                  {0.0f, 0.0f, 20.0f}});
  w.teacherObject->transform().SetPosition({1.0f, 0.0f, 0.0f});
  w.Frame(0.02f);
  w.orbel->GoAway(0.2f);
  EXPECT_LT(Flat(PlaceAfterStep(), farthest), 0.5f);
}

TEST_F(OrbelGoAwayTest, NoSelectorStaysPutAndStillCalmsDown) {
  w.orbel->wanderer = nullptr;
  const glm::vec3 at = w.TeacherPosition();
  w.orbel->orbelAnger = 1.0f;
  w.orbel->GoAway(0.2f);
  EXPECT_FLOAT_EQ(w.orbel->orbelAnger, 0.8f);
  EXPECT_LT(Flat(PlaceAfterStep(), at), 0.1f);
}

// The picture lies parallel to the screen: after the frame it faces along the camera's forward
// with the camera's up; disabled, it stays as it was.
TEST(BillboardTest, TurnsThePictureToTheCamera) {
  TeacherWorld w;
  w.HidePlayer();
  w.camera->transform().SetEulerAngles({20.0f, 135.0f, 0.0f});
  w.Activate();
  w.Frame();
  ASSERT_EQ(w.billboard->cameraForTest(), w.camera);
  const eng::Transform& picture = w.billboard->transform();
  const eng::Transform& view = w.camera->transform();
  EXPECT_GT(glm::dot(picture.forward(), view.forward()), 0.9999f);
  EXPECT_GT(glm::dot(picture.up(), view.up()), 0.9999f);

  w.billboard->SetEnabled(false);
  const glm::quat held = picture.rotation();
  w.camera->transform().SetEulerAngles({0.0f, 10.0f, 0.0f});
  w.Frame();
  EXPECT_GT(std::abs(glm::dot(picture.rotation(), held)), 0.9999f);
}

}  // namespace
}  // namespace orbel::test
