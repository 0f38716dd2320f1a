#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "PlayerWorld.h"

namespace orbel::test {
namespace {

constexpr float kTol = 1e-3f;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

eng::Transform& CameraOf(PlayerWorld& w) {
  return w.cameraObject->transform();
}
eng::Transform& PlayerOf(PlayerWorld& w) {
  return w.playerObject->transform();
}

TEST(Camera, FollowsAtTheStartingOffsetWithThePlayersHeading) {
  PlayerWorld w;
  PlayerOf(w).SetEulerAngles({0.0f, 30.0f, 0.0f});
  PlayerWorld::Input().SetAxis("Vertical", 1.0f);
  w.Frames(20);
  ExpectVec(w.cam->offsetForTest(), PlayerWorld::kCameraOffset);
  // The offset is fixed in the world: it does not turn with the player.
  ExpectVec(CameraOf(w).position(), w.PlayerPosition() + PlayerWorld::kCameraOffset);
  ExpectVec(CameraOf(w).forward(), PlayerOf(w).forward());
  ExpectVec(CameraOf(w).up(), {0.0f, 1.0f, 0.0f});
  EXPECT_GT(w.PlayerPosition().z, 3.0f);
}

TEST(Camera, LookBehindTurnsRoundWhileHeld) {
  PlayerWorld w;
  PlayerOf(w).SetEulerAngles({0.0f, 30.0f, 0.0f});
  w.Frame();
  const glm::vec3 ahead = PlayerOf(w).forward();

  w.SetButtonBeforeNextFrame("Look Behind", true);
  ExpectVec(CameraOf(w).forward(), ahead);  // the report applies at the end of the frame
  w.Frame();
  ExpectVec(CameraOf(w).forward(), -ahead);
  EXPECT_EQ(w.cam->lookBehindForTest(), 180);
  w.Frames(5);
  ExpectVec(CameraOf(w).forward(), -ahead);

  w.SetButtonBeforeNextFrame("Look Behind", false);
  w.Frame();
  ExpectVec(CameraOf(w).forward(), ahead);
  EXPECT_EQ(w.cam->lookBehindForTest(), 0);
}

TEST(Camera, LookBehindHasNoEffectDuringTheMinigame) {
  PlayerWorld w;
  w.Frame();
  w.player->ActivateJumpRope();
  w.SetButtonBeforeNextFrame("Look Behind", true);
  w.Frames(3);
  ExpectVec(CameraOf(w).forward(), PlayerOf(w).forward());
}

// With initVelocity 5, gravity 20 and 0.02 s frames, the k-th frame after the press is at
// 0.02 x (5k - 0.2k(k+1)): 0.092 after one frame, a top of 0.576 at frames 12, back on the
// ground at frame 24.
float ArcHeight(int k) {
  return 0.02f * (5.0f * k - 0.2f * k * (k + 1));
}

TEST(Camera, JumpArcDuringTheMinigame) {
  PlayerWorld w;
  w.Frame();
  w.player->ActivateJumpRope();
  w.Frames(3);  // on the ground, falling speed builds up but the height stays 0
  EXPECT_FLOAT_EQ(w.cam->jumpHeight, 0.0f);
  EXPECT_LT(w.cam->velocity, 0.0f);

  PlayerWorld::Input().SetButton("Jump", true);
  w.Frame();  // applies the press at its end
  PlayerWorld::Input().SetButton("Jump", false);
  w.Frame();  // reads it as down
  EXPECT_FLOAT_EQ(w.cam->velocity, w.cam->initVelocity);
  EXPECT_FLOAT_EQ(w.cam->jumpHeight, 0.0f);

  const float groundY = 1.0f + PlayerWorld::kCameraOffset.y;
  for (int k = 1; k <= 23; ++k) {
    // A press in the air changes nothing (reported at 4, down at 5).
    PlayerWorld::Input().SetButton("Jump", k == 4);
    w.Frame();
    ASSERT_NEAR(w.cam->jumpHeight, ArcHeight(k), 1e-4f) << "frame " << k;
    ASSERT_NEAR(w.cam->velocity, 5.0f - 0.4f * k, 1e-4f) << "frame " << k;
    ExpectVec(CameraOf(w).position(),
              w.PlayerPosition() + PlayerWorld::kCameraOffset + glm::vec3(0, ArcHeight(k), 0));
    ExpectVec(CameraOf(w).forward(), PlayerOf(w).forward());
  }
  EXPECT_NEAR(ArcHeight(12), 0.576f, 1e-5f);

  // Landed: the height stays at 0 and a press jumps again.
  w.Frames(2);
  EXPECT_FLOAT_EQ(w.cam->jumpHeight, 0.0f);
  EXPECT_NEAR(CameraOf(w).position().y, groundY, kTol);
  PlayerWorld::Input().SetButton("Jump", true);
  w.Frame();
  PlayerWorld::Input().SetButton("Jump", false);
  w.Frame();
  EXPECT_FLOAT_EQ(w.cam->velocity, 5.0f);
  w.Frame();
  EXPECT_NEAR(w.cam->jumpHeight, ArcHeight(1), 1e-5f);

  // Outside the minigame "Jump" does nothing and the camera is back at the offset.
  w.player->DeactivateJumpRope();
  const float keptHeight = w.cam->jumpHeight;
  w.Frames(3);
  EXPECT_FLOAT_EQ(w.cam->jumpHeight, keptHeight);
  EXPECT_NEAR(CameraOf(w).position().y, groundY, kTol);
}

TEST(Camera, GameOverShowsTheTeacherFromInFront) {
  PlayerWorld w;
  w.orbelObject->transform().SetPosition({10.0f, 1.0f, 5.0f});
  w.orbelObject->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});  // facing -X
  w.Frame();
  w.player->ActivateJumpRope();  // game over takes precedence over the minigame
  w.player->gameOver = true;
  w.Frame();
  ExpectVec(CameraOf(w).position(), {9.0f, 2.6f, 5.0f});
  ExpectVec(CameraOf(w).forward(), {1.0f, 0.0f, 0.0f});

  // The player's object moving does not take the camera along.
  w.player->DeactivateJumpRope();
  w.PlacePlayer({-30.0f, 1.0f, 12.0f});
  w.Frames(3);
  ExpectVec(CameraOf(w).position(), {9.0f, 2.6f, 5.0f});
  ExpectVec(CameraOf(w).forward(), {1.0f, 0.0f, 0.0f});

  // Cleared by the controller: following again.
  w.player->gameOver = false;
  w.Frame();
  ExpectVec(CameraOf(w).position(), w.PlayerPosition() + PlayerWorld::kCameraOffset);
  ExpectVec(CameraOf(w).forward(), PlayerOf(w).forward());
}

TEST(Camera, TeacherTouchLeadsToTheGameOverView) {
  PlayerWorld w;
  w.Frame();
  w.orbelObject->transform().SetPosition({0.0f, 1.0f, 0.8f});
  w.orbelObject->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing the player
  w.Frame();
  ASSERT_TRUE(w.player->gameOver);
  ExpectVec(CameraOf(w).position(), {0.0f, 2.6f, -0.2f});
  ExpectVec(CameraOf(w).forward(), {0.0f, 0.0f, 1.0f});
}

}  // namespace
}  // namespace orbel::test
