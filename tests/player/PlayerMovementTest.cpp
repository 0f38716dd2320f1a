#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "PlayerWorld.h"
#include "engine/core/Transform.h"

namespace orbel::test {
namespace {

constexpr float kTol = 1e-3f;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

glm::vec3 HeadingForward(float yawDegrees) {
  const float r = glm::radians(yawDegrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

// One frame of stamina bookkeeping, from a given stamina, with the stick pushed or not and "Run"
// held or not. The frame picks the speed from the stamina it starts with, then uses up or
// restores stamina by what the body did in that frame.
struct StaminaCase {
  const char* name;
  float before;
  bool moving;
  bool run;
  float after;
  float speed;        // of the body in that frame
  bool runningGuilt;  // a running record was made
  float rate = PlayerWorld::kStaminaRate;
};

void PrintTo(const StaminaCase& c, std::ostream* os) {
  *os << c.name;
}

class StaminaFrameTest : public ::testing::TestWithParam<StaminaCase> {};

TEST_P(StaminaFrameTest, OneFrame) {
  const StaminaCase& c = GetParam();
  PlayerWorld w;
  PlayerWorld::Input().SetAxis("Vertical", c.moving ? 1.0f : 0.0f);
  w.SetButtonBeforeNextFrame("Run", c.run);
  w.Frame();  // "Run" now reads as held; the body moves as it will in the frame under test

  w.player->stamina = c.before;
  w.player->staminaRate = c.rate;
  w.player->guilt = 0.0f;
  w.player->guiltType.clear();
  w.Frame();

  EXPECT_NEAR(w.player->stamina, c.after, 1e-4f);
  EXPECT_NEAR(w.Speed(), c.speed, kTol);
  EXPECT_NEAR(w.staminaBar->value(), std::clamp(c.after, 0.0f, 100.0f), 1e-3f);
  if (c.runningGuilt) {
    EXPECT_EQ(w.player->guiltType, "running");
    EXPECT_NEAR(w.player->guilt, 0.1f - PlayerWorld::kDt, 1e-5f);
  } else {
    EXPECT_EQ(w.player->guiltType, "");
    EXPECT_FLOAT_EQ(w.player->guilt, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Player, StaminaFrameTest,
    ::testing::Values(
        // Running uses staminaRate per second of frame time.
        StaminaCase{"RunDrains", 50.0f, true, true, 49.8f, 16.0f, true},
        // The frame that uses it up still runs, and stamina settles at -5 at once.
        StaminaCase{"RunUsesUp", 0.1f, true, true, -5.0f, 16.0f, true},
        // A single frame's use beyond -5 is kept.
        StaminaCase{"RunUsesUpPastFloor", 0.1f, true, true, -9.9f, 16.0f, true, 500.0f},
        // At exactly 0 the player cannot run, moves slowly and stamina stays 0.
        StaminaCase{"ZeroCannotRun", 0.0f, true, true, 0.0f, 4.0f, false},
        // Walking neither uses nor restores stamina, but pushes a partly restored one back to -5.
        StaminaCase{"WalkKeeps", 50.0f, true, false, 50.0f, 10.0f, false},
        StaminaCase{"WalkWhileTired", -2.0f, true, false, -5.0f, 4.0f, false},
        StaminaCase{"WalkAtFloor", -5.0f, true, false, -5.0f, 4.0f, false},
        StaminaCase{"RunWhileTired", -2.0f, true, true, -5.0f, 4.0f, false},
        // Only standing still restores it; there is no clamp at the top.
        StaminaCase{"StandRestores", -5.0f, false, false, -4.8f, 0.0f, false},
        StaminaCase{"StandOvershoots", 99.9f, false, false, 100.1f, 0.0f, false},
        StaminaCase{"StandAtFull", 100.0f, false, false, 100.0f, 0.0f, false},
        StaminaCase{"StandAboveFull", 200.0f, false, false, 200.0f, 0.0f, false},
        // Holding "Run" while standing uses nothing and breaks no rule.
        StaminaCase{"RunHeldStanding", 50.0f, false, true, 50.2f, 0.0f, false}),
    [](const ::testing::TestParamInfo<StaminaCase>& p) { return p.param.name; });

TEST(PlayerStamina, RunningDrainsThenTiresThenStandingRestores) {
  PlayerWorld w;
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  w.SetButtonBeforeNextFrame("Run", true);  // walks this frame; "Run" applies at its end
  EXPECT_FLOAT_EQ(w.player->stamina, PlayerWorld::kMaxStamina);
  EXPECT_NEAR(w.Speed(), PlayerWorld::kWalk, kTol);

  // 2 stamina per 10 frames at 10 per second.
  w.Frames(10);
  EXPECT_NEAR(w.player->stamina, 98.0f, 1e-3f);
  EXPECT_NEAR(w.Speed(), PlayerWorld::kRun, kTol);
  EXPECT_NEAR(w.player->playerSpeedForTest(), PlayerWorld::kRun, kTol);

  // Run it down: 490 more frames take the last 98.
  int frames = 0;
  while (w.player->stamina > 0.0f && frames < 1000) {
    w.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 490, 1);
  EXPECT_FLOAT_EQ(w.player->stamina, -5.0f);

  // Tired: slow, whether or not "Run" is held, and no recovery while moving.
  w.Frames(20);
  EXPECT_FLOAT_EQ(w.player->stamina, -5.0f);
  EXPECT_NEAR(w.Speed(), PlayerWorld::kSlow, kTol);
  w.SetButtonBeforeNextFrame("Run", false);
  w.Frame();
  EXPECT_NEAR(w.Speed(), PlayerWorld::kSlow, kTol);
  EXPECT_FLOAT_EQ(w.player->stamina, -5.0f);

  // Standing still: back above 0 after 0.5 s plus a frame, and walking speed with it.
  PlayerWorld::Input().SetAxis("Vertical", 0.0f);
  w.Frames(25);
  EXPECT_NEAR(w.player->stamina, 0.0f, 1e-3f);
  w.Frames(1);
  EXPECT_GT(w.player->stamina, 0.0f);
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  w.Frame();
  EXPECT_NEAR(w.Speed(), PlayerWorld::kWalk, kTol);
}

struct StickCase {
  const char* name;
  float v;
  float h;
  glm::vec3 velocity;  // facing +Z at walking speed 10
};

void PrintTo(const StickCase& c, std::ostream* os) {
  *os << c.name;
}

class StickTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickTest, VelocityFromStick) {
  const StickCase& c = GetParam();
  PlayerWorld w;
  PlayerWorld::Input().SetAxis("Vertical", c.v);
  PlayerWorld::Input().SetAxis("Horizontal", c.h);
  w.Frames(2);
  ExpectVec(w.Velocity(), c.velocity);
}

INSTANTIATE_TEST_SUITE_P(
    Player, StickTest,
    ::testing::Values(StickCase{"Ahead", 1.0f, 0.0f, {0.0f, 0.0f, 10.0f}},
                      StickCase{"Right", 0.0f, 1.0f, {10.0f, 0.0f, 0.0f}},
                      StickCase{"Back", -1.0f, 0.0f, {0.0f, 0.0f, -10.0f}},
                      // Diagonal: normalised direction, strength capped at 1.
                      StickCase{"Diagonal", 1.0f, 1.0f, {7.0711f, 0.0f, 7.0711f}},
                      StickCase{"Half", 0.5f, 0.0f, {0.0f, 0.0f, 5.0f}},
                      StickCase{"HalfBackRight", -0.3f, 0.4f, {4.0f, 0.0f, -3.0f}},
                      StickCase{"Overdriven", 2.0f, 0.0f, {0.0f, 0.0f, 10.0f}},
                      StickCase{"Released", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<StickCase>& p) { return p.param.name; });

TEST(PlayerMovement, WalksAlongTheHeadingItStartedWith) {
  PlayerWorld w;
  w.playerObject->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  PlayerWorld::Input().SetAxis("Horizontal", -1.0f);
  w.Frames(5);
  ExpectVec(w.Velocity(), {7.0711f, 0.0f, 7.0711f});
  ExpectVec(w.PlayerPosition(), {0.7071f, 1.0f, 0.7071f}, 0.01f);
}

// The look axis turns the heading by axis x sensitivity degrees per frame, whatever the frame's
// length; the scene object takes the heading at the next physics step.
struct TurnCase {
  const char* name;
  std::optional<float> sensitivity;  // stored preference, or none
  float axis;
  float degreesPerFrame;
  bool inverted = false;  // the player's invert-look setting
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, TurnsPerFrame) {
  const TurnCase& c = GetParam();
  PlayerWorld w(c.sensitivity);
  if (c.inverted)
    w.engine.prefs().SetInt("InvertLook", 1);
  PlayerWorld::Input().SetAxis("Mouse X", c.axis);
  w.Frame();
  EXPECT_FLOAT_EQ(w.player->mouseSensitivity, c.sensitivity.value_or(1.0f));
  ExpectVec(w.player->playerRotationForTest() * glm::vec3(0, 0, 1),
            HeadingForward(c.degreesPerFrame));
  ExpectVec(w.playerObject->transform().forward(), HeadingForward(0.0f));  // not applied yet

  w.Frame(0.05f);  // a long frame turns no further than a short one
  ExpectVec(w.player->playerRotationForTest() * glm::vec3(0, 0, 1),
            HeadingForward(2.0f * c.degreesPerFrame));
  ExpectVec(w.playerObject->transform().forward(), HeadingForward(c.degreesPerFrame));

  PlayerWorld::Input().SetAxis("Mouse X", 0.0f);
  w.Frames(3);
  ExpectVec(w.playerObject->transform().forward(), HeadingForward(2.0f * c.degreesPerFrame));
  ExpectVec(w.playerObject->transform().up(), {0.0f, 1.0f, 0.0f});
}

INSTANTIATE_TEST_SUITE_P(Player, TurnTest,
                         ::testing::Values(TurnCase{"NoPreference", std::nullopt, 4.0f, 4.0f},
                                           TurnCase{"Stored", 2.5f, 4.0f, 10.0f},
                                           TurnCase{"StoredLeft", 2.5f, -6.0f, -15.0f},
                                           TurnCase{"Inverted", 2.5f, 4.0f, -10.0f, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& p) { return p.param.name; });

}  // namespace
}  // namespace orbel::test
