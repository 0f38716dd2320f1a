/*
 * Steps small physics scenes and checks where bodies end up and what velocity they report, whether
 * dynamic, kinematic, locked in height or disabled. Each test builds its own engine, and Step
 * advances it by frames of one fixed step (0.02 s), so expected values follow from the number of
 * steps. Velocities and transforms set between steps are picked up by the next one. Tolerances are
 * wider where contacts or longer integration are involved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"

namespace eng::test {
namespace {

/// Sets its body's velocity every physics step, the way a walking player does.
class Walker : public Component {
 public:
  glm::vec3 velocity{0.0f};

 protected:
  // Set anew before each step, so a contact that stops the body does not end the push. The object
  // needs a RigidBody by the first step, since the pointer is used directly.
  void FixedUpdate() override { gameObject().GetComponent<RigidBody>()->SetVelocity(velocity); }
};

TEST(Body, VelocityMovesAndAWallStopsIt) {
  Engine engine;
  AddBox(engine, "wall", glm::vec3(5.0f, 0.0f, 0.0f), glm::vec3(1.0f, 4.0f, 4.0f));
  GameObject& player = engine.CreateObject("player");
  player.AddComponent<CapsuleCollider>();
  auto& body = player.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  player.AddComponent<Walker>().velocity = glm::vec3(5.0f, 0.0f, 0.0f);

  Step(engine, 10);  // 0.2 s at 5 units/s
  EXPECT_NEAR(player.transform().position().x, 1.0f, 0.05f);
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);

  Step(engine, 100);  // long enough to have gone through the wall twice over
  // The capsule (radius 0.5) rests against the wall's face at x = 4.5.
  EXPECT_NEAR(player.transform().position().x, 4.0f, 0.1f);
  // Tighter than the check above on the wall's side: the capsule may sink in by less than 0.05,
  // not 0.1.
  EXPECT_LT(player.transform().position().x, 4.05f);
  // Walker asks for 5 before each step, so a reading near 0 shows that velocity() gives the
  // outcome of the contact, not the last value set.
  EXPECT_NEAR(body.velocity().x, 0.0f, 0.5f);
  // No sliding off sideways or turning from the contact.
  EXPECT_NEAR(player.transform().position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(glm::angle(player.transform().rotation()), 0.0f, 1e-4f);
}

TEST(Body, SetVelocityTakesEffectInTheNextStepAndReadsBackSimulated) {
  Engine engine;
  RigidBody& ball = AddBall(engine, "ball", glm::vec3(0.0f), false);
  ball.SetUseGravity(true);
  ball.SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(ball.velocity(), glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(ball.transform().position(), glm::vec3(0.0f));  // nothing moves until a step
  Step(engine);
  // One step of gravity: -9.81 * 0.02 = -0.196.
  EXPECT_NEAR(ball.velocity().y, -9.81f * Time::kFixedDeltaTime, 1e-4f);
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-4f);

  engine.physics().SetGravity(glm::vec3(0.0f));
  // Replaces all three components, so the fall speed gained in the first step is dropped too; with
  // gravity now zero, y must stay 0.
  ball.SetVelocity(glm::vec3(0.0f, 0.0f, 2.0f));
  Step(engine, 5);
  EXPECT_NEAR(ball.velocity().z, 2.0f, 1e-4f);
  EXPECT_NEAR(ball.velocity().y, 0.0f, 1e-6f);
}

TEST(Body, GravityCanBeSwitchedOffPerBody) {
  Engine engine;
  RigidBody& falling = AddBall(engine, "falling", glm::vec3(0.0f, 10.0f, 0.0f), false);
  falling.SetUseGravity(true);
  RigidBody& floating = AddBall(engine, "floating", glm::vec3(5.0f, 10.0f, 0.0f), false);
  Step(engine, 50);  // 1 s
  // The formula gives a fall of 4.905. Fifty steps that update velocity before position give about
  // 5.003, which the 0.15 tolerance covers.
  EXPECT_NEAR(falling.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_EQ(floating.transform().position().y, 10.0f);
}

TEST(Body, DragTakesAFractionOfTheVelocityEachSecond) {
  Engine engine;
  RigidBody& ball = AddBall(engine, "ball", glm::vec3(0.0f), false);
  ball.SetDrag(0.5f);
  ball.SetVelocity(glm::vec3(4.0f, 0.0f, 0.0f));
  Step(engine, 50);
  // The loss compounds to exactly half over 1 s, 4 to 2. Taking a plain 0.5 * 0.02 = 1% off per
  // step would leave about 2.42 and fail.
  EXPECT_NEAR(ball.velocity().x, 2.0f, 0.02f);
}

TEST(Body, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
  Engine engine;
  RigidBody& agent = AddBall(engine, "agent", glm::vec3(0.0f), true);
  // Switched on so that staying in place is due to being kinematic, not to AddBall's gravity-free
  // default.
  agent.SetUseGravity(true);
  Step(engine, 5);
  EXPECT_EQ(agent.transform().position(), glm::vec3(0.0f));
  agent.transform().SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
  Step(engine);
  EXPECT_EQ(agent.transform().position(), glm::vec3(3.0f, 0.0f, 0.0f));
  // Bullet sees it where the transform put it.
  auto hit = engine.physics().Raycast(glm::vec3(3.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, &agent);
  // From y = 5 down to the top of a ball of radius 0.5 is 4.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST(Body, KinematicBodyPushesADynamicOne) {
  Engine engine;
  RigidBody& pusher = AddBall(engine, "pusher", glm::vec3(0.0f), true);
  RigidBody& box = AddBall(engine, "box", glm::vec3(1.5f, 0.0f, 0.0f), false);
  // The pusher moves 0.1 per step. Two radii of 0.5 touch at a distance of 1, so it meets the box
  // at x = 0.5, in step 5, and goes on to 2.5.
  for (int i = 1; i <= 25; ++i) {
    pusher.transform().SetPosition(glm::vec3(0.1f * i, 0.0f, 0.0f));
    Step(engine);
  }
  EXPECT_GT(box.transform().position().x, 2.5f);
  // The contact must not push back on the kinematic body.
  EXPECT_NEAR(pusher.transform().position().x, 2.5f, 1e-5f);
}

// A walker with gravity off that something pushes from below: free, it is left in the air for
// good; with its height locked it stays on its floor and still walks.
TEST(Body, APushFromBelowLiftsABodyOnlyWhenItsHeightIsFree) {
  for (const bool locked : {false, true}) {
    Engine engine;
    RigidBody& pusher = AddBall(engine, "pusher", glm::vec3(0.0f, -1.2f, 0.0f), true);
    RigidBody& walker = AddBall(engine, "walker", glm::vec3(0.0f), false);
    walker.SetUseGravity(false);
    walker.SetFreezePositionY(locked);
    // The pusher rises from -1.2 to -0.2. Contact starts at a distance of 1, so a free walker must
    // be lifted while a locked one is overlapped.
    for (int i = 1; i <= 10; ++i) {
      pusher.transform().SetPosition(glm::vec3(0.0f, -1.2f + 0.1f * i, 0.0f));
      Step(engine);
    }
    // Moved well away so the walk is measured without contact; without gravity, nothing brings a
    // lifted walker down again.
    pusher.transform().SetPosition(glm::vec3(0.0f, -5.0f, 0.0f));
    walker.SetVelocity(glm::vec3(2.0f, 0.0f, 0.0f));
    Step(engine, 10);
    if (locked)
      EXPECT_NEAR(walker.transform().position().y, 0.0f, 1e-4f);
    else
      EXPECT_GT(walker.transform().position().y, 0.3f) << "the push it is locked against";
    // Ten steps at 2 units/s cover 0.4.
    EXPECT_GT(walker.transform().position().x, 0.3f) << (locked ? "locked" : "free");
  }
}

TEST(Body, CodeMovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
  Engine engine;
  RigidBody& ball = AddBall(engine, "ball", glm::vec3(0.0f), false);
  ball.SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
  Step(engine, 5);
  ball.transform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  ball.transform().SetRotation(Transform::FromEuler(glm::vec3(0.0f, 90.0f, 0.0f)));
  Step(engine);
  // The ball had reached x = 0.1 before the teleport; counting from the new x = 0, one step at the
  // kept 1 unit/s gives 0.02.
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().z, 10.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().eulerAngles().y, 90.0f, 1e-3f);  // rotation only from code
  EXPECT_NEAR(ball.velocity().x, 1.0f, 1e-4f);
}

TEST(Body, StaticColliderMovedByCodeBlocksAtItsNewPlace) {
  Engine engine;
  BoxCollider& wall =
      AddBox(engine, "wall", glm::vec3(100.0f, 0.0f, 0.0f), glm::vec3(1.0f, 4.0f, 4.0f));
  RigidBody& ball = AddBall(engine, "ball", glm::vec3(0.0f), false);
  ball.gameObject().AddComponent<Walker>().velocity = glm::vec3(5.0f, 0.0f, 0.0f);
  // Lets the world take in the wall at its first place, so the move afterwards is a real change.
  Step(engine);
  wall.transform().SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
  Step(engine, 60);
  // Sixty steps at 5 units/s would cover 6 units. The moved wall's face is at 2.5, so a ball of
  // radius 0.5 stops at 2.
  EXPECT_NEAR(ball.transform().position().x, 2.0f, 0.1f);
}

TEST(Body, DisablingTheBodyLeavesAStaticColliderAndKeepsTheVelocity) {
  Engine engine;
  RigidBody& ball = AddBall(engine, "ball", glm::vec3(0.0f), false);
  ball.SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
  Step(engine);
  ball.SetEnabled(false);
  const glm::vec3 at = ball.transform().position();
  Step(engine, 5);
  EXPECT_EQ(ball.transform().position(), at);
  // The collider outlives the body in the world but no longer reports an owner; the ray below
  // shows it can still be hit.
  EXPECT_EQ(ball.gameObject().GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
  EXPECT_TRUE(engine.physics().Raycast(at + glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0, -1, 0)));
  ball.SetEnabled(true);
  Step(engine);
  // One step at the remembered 1 unit/s; the five steps spent disabled add nothing.
  EXPECT_NEAR(ball.transform().position().x, at.x + 0.02f, 1e-4f);
}

}  // namespace
}  // namespace eng::test
