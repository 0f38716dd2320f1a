#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "game/BsodaEffectScript.h"
#include "game/BsodaSparyScript.h"
#include "game/SchoolFixture.h"

namespace orbel::test {
namespace {

/// A soda spray as the controller's template builds it: tag "BSODA", a body without gravity
/// and a trigger sphere.
eng::GameObject& BuildSpray(eng::Scene& scene, float speed) {
  eng::GameObject& spray = scene.CreateObject("BSODA_Spray");
  spray.SetTag("BSODA");
  auto& body = spray.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  auto& sphere = spray.AddComponent<eng::SphereCollider>();
  sphere.SetRadius(1.5f);
  sphere.SetTrigger(true);
  spray.AddComponent<BsodaSparyScript>().speed = speed;
  return spray;
}

TEST(BsodaSprayTest, FliesAheadForThirtySecondsOfGameTimeWhateverHappensToIt) {
  School s;
  s.Frame();
  s.gc->bsodaSpray = [](eng::Scene& scene) -> eng::GameObject& { return BuildSpray(scene, 20.0f); };
  s.gc->item = {4, 0, 0};
  s.gc->SelectSlot(0);
  s.gc->UseItem();
  eng::Ref<eng::GameObject> spray = s.engine.Find("BSODA_Spray");
  ASSERT_TRUE(spray);
  auto* script = spray->GetComponent<BsodaSparyScript>();
  auto* body = spray->GetComponent<eng::RigidBody>();

  s.Frames(100);
  EXPECT_NEAR(body->velocity().z, 20.0f, 1e-4f);
  EXPECT_NEAR(spray->transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(spray->transform().position().y, 1.5f, 1e-3f);
  EXPECT_GT(spray->transform().position().z, 25.0f);

  // Whatever the physics or anything else does to its body, the next frame restores its course.
  body->SetVelocity({5.0f, -3.0f, 0.0f});
  s.Frame();
  EXPECT_NEAR(glm::distance(body->velocity(), glm::vec3(0.0f, 0.0f, 20.0f)), 0.0f, 1e-4f);

  // A pause holds it in place and it does not age.
  s.gc->PauseGame();
  const glm::vec3 held = spray->transform().position();
  const float life = script->lifeSpanForTest();
  s.Frames(64 * 40);
  EXPECT_EQ(spray->transform().position(), held);
  EXPECT_FLOAT_EQ(script->lifeSpanForTest(), life);
  s.gc->UnpauseGame();

  // 30 s are 1920 frames of 1/64 s; it is removed in the first frame its time is below 0.
  s.Frames(1920 - 101);
  ASSERT_TRUE(spray);
  EXPECT_FLOAT_EQ(script->lifeSpanForTest(), 0.0f);
  s.Frame();
  EXPECT_FALSE(spray);
}

/// A floor with a navigation mesh, a character that can be pushed, and frames of exactly one
/// physics step.
class PushTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PushTest() : engine(ConfigIn(dir)) {}

  void SetUp() override {
    eng::GameObject& floor = engine.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<eng::BoxCollider>().SetSize({80.0f, 1.0f, 60.0f});
    ASSERT_TRUE(engine.nav().Bake());
    character = &Walker("Character", {-20.0f, 0.0f, -10.0f});
    character->updateRotation = false;  // keeps facing +Z
    character->gameObject().AddComponent<eng::CapsuleCollider>();
    effect = &character->gameObject().AddComponent<BsodaEffectScript>();
    Frames(5);
  }

  eng::NavMeshAgent& Walker(const char* name, const glm::vec3& at) {
    eng::GameObject& o = engine.CreateObject(name);
    o.SetTag("NPC");
    o.transform().SetPosition(at);
    return o.AddComponent<eng::NavMeshAgent>();
  }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(dt);
  }
  glm::vec3 At() const { return character->transform().position(); }

  TempDir dir;
  eng::Engine engine;
  eng::NavMeshAgent* character = nullptr;
  BsodaEffectScript* effect = nullptr;
};

TEST_F(PushTest, ACharacterInASprayMovesAtTheSpraysVelocityAndIsFreedWhenItLeaves) {
  // The spray flies along +X at 8 units/s, faster than the character could walk (3.5).
  eng::GameObject& spray = BuildSpray(engine.activeScene(), 8.0f);
  spray.transform().SetPosition(At() + glm::vec3(0.0f, 1.0f, 0.0f));
  spray.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  Frames(5);
  ASSERT_TRUE(effect->inBsodaForTest());

  const glm::vec3 from = At();
  Frames(25);
  const glm::vec3 moved = At() - from;
  EXPECT_NEAR(moved.x, 8.0f * 25 * kStep, 0.02f);
  EXPECT_NEAR(moved.z, 0.0f, 0.02f);
  EXPECT_NEAR(glm::length(character->velocity()), 8.0f, 0.05f);

  // The spray's volume leaves the character: the push ends in that step.
  spray.GetComponent<eng::SphereCollider>()->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(effect->inBsodaForTest());
  Frames(30);
  EXPECT_LT(glm::length(character->velocity()), 4.0f);
}

TEST_F(PushTest, APushWithoutFurtherContactEndsOneSecondAfterTheLastReport) {
  // A report with no leaving notice to follow, as from a spray removed while it touched.
  eng::GameObject& spray = BuildSpray(engine.activeScene(), 8.0f);
  spray.transform().SetPosition({20.0f, 0.0f, 20.0f});
  spray.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  Frames(2);
  eng::ComponentCalls::TriggerStay(*effect, *spray.GetComponent<eng::SphereCollider>());
  EXPECT_FLOAT_EQ(effect->failSaveForTest(), 1.0f);
  EXPECT_NEAR(effect->otherVelocityForTest().x, 8.0f, 1e-4f);

  // 1 s is 64 frames of 1/64 s; the 65th still pushes, then ends the push.
  Frames(64, 1.0f / 64.0f);
  EXPECT_TRUE(effect->inBsodaForTest());
  Frames(1, 1.0f / 64.0f);
  EXPECT_FALSE(effect->inBsodaForTest());
}

TEST_F(PushTest, SweepCarriesACharacterAtItsVelocityPlusATenthOfTheCharactersOwnSpeed) {
  eng::NavMeshAgent& sweep = Walker("Gotta Sweep", {-20.0f, 0.0f, 10.0f});
  sweep.speed = 4.0f;
  auto& volume = sweep.gameObject().AddComponent<eng::SphereCollider>();
  volume.SetTrigger(true);
  sweep.SetDestination({20.0f, 0.0f, 10.0f});
  Frames(60);
  ASSERT_GT(glm::length(sweep.velocity()), 3.0f);

  eng::ComponentCalls::TriggerStay(*effect, volume);
  const glm::vec3 expected = sweep.velocity() + glm::vec3(0.0f, 0.0f, 3.5f * 0.1f);
  EXPECT_TRUE(effect->inBsodaForTest());
  EXPECT_NEAR(glm::distance(effect->otherVelocityForTest(), expected), 0.0f, 1e-5f);

  // The next physics step moves the character by exactly that velocity.
  Frames(1);  // the push is handed to the agent in this frame's Update
  const glm::vec3 from = At();
  Frames(1);
  EXPECT_NEAR(glm::distance((At() - from) / kStep, expected), 0.0f, 0.02f);
}

TEST_F(PushTest, OtherCollidersPushNothing) {
  eng::GameObject& box = engine.CreateObject("Wall");
  auto& collider = box.AddComponent<eng::BoxCollider>();
  eng::GameObject& tagged = engine.CreateObject("Gotta Sweep's broom");
  tagged.SetTag("NPC");
  auto& other = tagged.AddComponent<eng::SphereCollider>();
  Frames(1);
  eng::ComponentCalls::TriggerStay(*effect, collider);
  eng::ComponentCalls::TriggerStay(*effect, other);
  EXPECT_FALSE(effect->inBsodaForTest());
  EXPECT_FLOAT_EQ(effect->failSaveForTest(), 0.0f);
}

}  // namespace
}  // namespace orbel::test
