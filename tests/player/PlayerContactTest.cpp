#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include <glm/glm.hpp>

#include "PlayerWorld.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"

namespace orbel::test {
namespace {

constexpr float kTol = 1e-3f;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// ---- The teacher's touch ----

class TeacherTouchTest : public ::testing::TestWithParam<bool> {};

TEST_P(TeacherTouchTest, EndsTheGameUnlessDebugging) {
  const bool debugMode = GetParam();
  PlayerWorld w;
  w.gc->debugMode = debugMode;
  w.Frames(2);
  EXPECT_FALSE(w.player->gameOver);

  w.orbelObject->transform().SetPosition({0.0f, 1.0f, 0.8f});
  w.Frame();
  EXPECT_EQ(w.player->gameOver, !debugMode);
  // The picture stops facing the camera, so the game-over view shows the teacher's face.
  EXPECT_EQ(w.billboard->enabled(), debugMode);

  // The player never clears it, even once the teacher has gone.
  w.orbelObject->transform().SetPosition({50.0f, 1.0f, 0.0f});
  w.Frames(20);
  EXPECT_EQ(w.player->gameOver, !debugMode);
}

INSTANTIATE_TEST_SUITE_P(Player, TeacherTouchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "DebugMode" : "Playing";
                         });

TEST(PlayerContact, OtherNamesAreIgnored) {
  PlayerWorld w;
  eng::GameObject& stranger = w.TriggerBox("Principal", {0.0f, 1.0f, 0.8f}, {1.0f, 2.0f, 1.0f});
  w.Frames(5);
  Contact::Exit(*w.player, stranger);
  EXPECT_FALSE(w.player->gameOver);
  EXPECT_FALSE(w.player->jumpRope);
  EXPECT_FALSE(w.player->sweeping);
  EXPECT_FLOAT_EQ(w.player->guilt, 0.0f);
}

// ---- Playtime and the jump rope ----

struct PlaytimeCase {
  const char* name;
  float playCool;
  bool starts;
};

void PrintTo(const PlaytimeCase& c, std::ostream* os) {
  *os << c.name;
}

class PlaytimeTouchTest : public ::testing::TestWithParam<PlaytimeCase> {};

TEST_P(PlaytimeTouchTest, StartsTheMinigameOnlyWhenCooledDown) {
  const PlaytimeCase& c = GetParam();
  PlayerWorld w;
  w.playtime->playCool = c.playCool;
  w.Frame();
  w.playtimeObject->transform().SetPosition({0.0f, 1.0f, 0.8f});
  w.Frame();
  EXPECT_EQ(w.player->jumpRope, c.starts);
  EXPECT_EQ(w.jumpRopeScreen->activeSelf(), c.starts);
  if (c.starts)
    ExpectVec(w.player->frozenPosition, {0.0f, 1.0f, 0.0f});
}

INSTANTIATE_TEST_SUITE_P(Player, PlaytimeTouchTest,
                         ::testing::Values(PlaytimeCase{"Ready", 0.0f, true},
                                           PlaytimeCase{"RunOut", -0.01f, true},
                                           PlaytimeCase{"CoolingDown", 2.5f, false}),
                         [](const ::testing::TestParamInfo<PlaytimeCase>& p) {
                           return p.param.name;
                         });

TEST(PlayerJumpRope, FreezesThePlayerButNotItsTurning) {
  PlayerWorld w;
  w.Frame();
  w.player->ActivateJumpRope();
  EXPECT_TRUE(w.player->jumpRope);
  EXPECT_TRUE(w.jumpRopeScreen->activeSelf());
  ExpectVec(w.player->frozenPosition, {0.0f, 1.0f, 0.0f});

  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  PlayerWorld::Input().SetAxis("Mouse X", 30.0f);
  w.SetButtonBeforeNextFrame("Run", true);
  w.Frames(10);
  ExpectVec(w.Velocity(), {0.0f, 0.0f, 0.0f});
  ExpectVec(w.PlayerPosition(), {0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(w.player->jumpRope);
  EXPECT_FLOAT_EQ(w.player->stamina, PlayerWorld::kMaxStamina);  // standing still
  EXPECT_EQ(w.player->guiltType, "");                            // not running
  ExpectVec(w.playerObject->transform().forward(),
            {std::sin(glm::radians(300.0f)), 0.0f, std::cos(glm::radians(300.0f))});

  // Touching Playtime again during the minigame does not freeze the player anew.
  w.PlacePlayer({0.5f, 1.0f, 0.0f});
  w.playtimeObject->transform().SetPosition({0.5f, 1.0f, 0.8f});
  w.Frame();
  EXPECT_TRUE(w.player->jumpRope);
  ExpectVec(w.player->frozenPosition, {0.0f, 1.0f, 0.0f});
}

TEST(PlayerJumpRope, EndsWhenPushedAUnitAwayOrWhenTheScreenEndsIt) {
  PlayerWorld w;
  w.Frame();
  w.player->ActivateJumpRope();
  w.PlacePlayer({0.0f, 1.0f, 0.99f});
  w.Frames(3);
  EXPECT_TRUE(w.player->jumpRope);
  w.PlacePlayer({0.0f, 1.0f, 1.0f});
  w.Frame();
  EXPECT_FALSE(w.player->jumpRope);
  EXPECT_FALSE(w.jumpRopeScreen->activeSelf());

  // The screen ends it after the last good jump; the player walks on at once.
  w.player->ActivateJumpRope();
  ExpectVec(w.player->frozenPosition, {0.0f, 1.0f, 1.0f});
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  w.Frames(3);
  ExpectVec(w.Velocity(), {0.0f, 0.0f, 0.0f});
  w.player->DeactivateJumpRope();
  EXPECT_FALSE(w.jumpRopeScreen->activeSelf());
  w.Frame();
  ExpectVec(w.Velocity(), {0.0f, 0.0f, PlayerWorld::kWalk});
}

// ---- Being swept along ----

TEST(PlayerSweeping, ContactCarriesAndSteersEvenDuringTheMinigame) {
  PlayerWorld w;
  w.Frame();
  w.player->ActivateJumpRope();
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  w.Frames(2);
  ExpectVec(w.Velocity(), {0.0f, 0.0f, 0.0f});

  // The sweeper (here without an agent to carry) arrives: the player steers at 0.3 of its speed.
  w.sweepObject->transform().SetPosition({0.0f, 1.0f, 0.8f});
  w.Frame();  // contact reported after this frame's step
  EXPECT_TRUE(w.player->sweeping);
  EXPECT_NEAR(w.player->sweepingFailsave, 1.0f - PlayerWorld::kDt, 1e-5f);
  w.Frame();
  ExpectVec(w.Velocity(), {0.0f, 0.0f, 0.3f * PlayerWorld::kWalk});

  // Contact ends: sweeping stops at once and the minigame holds the player again.
  w.sweepObject->transform().SetPosition({-20.0f, 1.0f, -20.0f});
  w.Frame();
  EXPECT_FALSE(w.player->sweeping);
  w.Frame();
  ExpectVec(w.Velocity(), {0.0f, 0.0f, 0.0f});
}

TEST(PlayerSweeping, FailsafeLetsGoAboutASecondAfterTheLastContact) {
  PlayerWorld w;
  w.Frame();
  // A contact whose end is never reported (the sweeper vanished while touching).
  Contact::Stay(*w.player, *w.sweepObject);
  w.Frames(49);
  EXPECT_TRUE(w.player->sweeping);
  // Cleared in the first frame after the count has reached 0 (frame 51, or 52 when rounding
  // leaves a sliver above 0 after 50 frames).
  w.Frames(3);
  EXPECT_FALSE(w.player->sweeping);
  EXPECT_LE(w.player->sweepingFailsave, 0.0f);
}

TEST(PlayerSweeping, CarriedAtTheSweepersVelocityAndRunningCounts) {
  PlayerWorld w;
  eng::GameObject& floor = w.engine.CreateObject("Floor");
  floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<eng::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});
  ASSERT_TRUE(w.engine.nav().Bake());
  w.PlacePlayer({0.0f, 2.0f, 0.0f});  // floating clear of the floor

  auto& agent = w.sweepObject->AddComponent<eng::NavMeshAgent>();
  agent.speed = 5.0f;
  w.player->gottaSweep = &agent;
  ASSERT_TRUE(agent.SetDestination({-20.0f, 0.0f, 35.0f}));
  w.SetButtonBeforeNextFrame("Run", true);
  w.Frames(60);  // up to full speed, in a straight line
  const glm::vec3 sweepVelocity = agent.velocity();
  ASSERT_NEAR(glm::length(sweepVelocity), 5.0f, 0.05f);

  // No movement input, "Run" held: carried exactly, and the moving body counts as running.
  for (int i = 0; i < 5; ++i) {
    Contact::Stay(*w.player, *w.sweepObject);
    w.Frame();
  }
  ExpectVec(w.Velocity(), sweepVelocity, 0.05f);
  EXPECT_EQ(w.player->guiltType, "running");
  EXPECT_GT(w.player->guilt, 0.0f);

  // Steering on top: 0.3 of the running speed along the heading.
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  for (int i = 0; i < 2; ++i) {
    Contact::Stay(*w.player, *w.sweepObject);
    w.Frame();
  }
  ExpectVec(w.Velocity(), sweepVelocity + glm::vec3(0.0f, 0.0f, 0.3f * PlayerWorld::kRun), 0.05f);
}

}  // namespace
}  // namespace orbel::test
