#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/physics/LayerMask.h"

namespace eng::test {
namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// Unit boxes along +Z: "near" at z = 5, "far" at z = 10; rays start at the origin.
class RaycastTest : public ::testing::Test {
 protected:
  RaycastTest() {
    nearBox = &AddBox(engine, "near", glm::vec3(0, 0, 5), glm::vec3(1.0f));
    farBox = &AddBox(engine, "far", glm::vec3(0, 0, 10), glm::vec3(1.0f));
  }
  std::optional<RaycastHit> Cast(float maxDistance = PhysicsWorld::kInfinity,
                                 std::uint32_t mask = LayerMask::kDefaultRaycastLayers,
                                 QueryTriggers triggers = QueryTriggers::kCollide) {
    return engine.physics().Raycast(glm::vec3(0.0f), kForward, maxDistance, mask, triggers);
  }
  static std::string NameOf(const std::optional<RaycastHit>& hit) {
    return hit ? hit->gameObject->name() : "nothing";
  }

  Engine engine;
  BoxCollider* nearBox = nullptr;
  BoxCollider* farBox = nullptr;
};

TEST_F(RaycastTest, NearestHitWithPointNormalDistanceAndObject) {
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearBox);
  EXPECT_EQ(hit->gameObject, &nearBox->gameObject());
  EXPECT_EQ(hit->transform, &nearBox->transform());
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::length(hit->point - glm::vec3(0, 0, 4.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(hit->normal - glm::vec3(0, 0, -1)), 0.0f, 1e-3f);

  const auto all = engine.physics().RaycastAll(glm::vec3(0.0f), kForward);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, nearBox);
  EXPECT_EQ(all[1].collider, farBox);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(RaycastTest, LengthAndDirection) {
  struct Case {
    const char* what;
    glm::vec3 direction;
    float maxDistance;
    const char* expected;
  };
  const Case cases[] = {
      {"unlimited", kForward, PhysicsWorld::kInfinity, "near"},
      {"just short", kForward, 4.4f, "nothing"},
      {"just long enough", kForward, 4.6f, "near"},
      {"direction is not normalised", kForward * 20.0f, 4.6f, "near"},
      {"zero direction", glm::vec3(0.0f), PhysicsWorld::kInfinity, "nothing"},
      {"zero length", kForward, 0.0f, "nothing"},
      {"negative length", kForward, -1.0f, "nothing"},
      {"backwards", -kForward, PhysicsWorld::kInfinity, "nothing"},
  };
  for (const Case& c : cases) {
    auto hit = engine.physics().Raycast(glm::vec3(0.0f), c.direction, c.maxDistance);
    EXPECT_EQ(NameOf(hit), c.expected) << c.what;
  }
}

TEST_F(RaycastTest, UnlimitedRayReachesFarAndStaysExact) {
  nearBox->gameObject().SetActive(false);
  farBox->transform().SetPosition(glm::vec3(0, 0, 5000));
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, farBox);
  EXPECT_NEAR(hit->distance, 4999.5f, 1e-2f);
}

TEST_F(RaycastTest, LayerMasks) {
  nearBox->gameObject().SetLayer(LayerMask::kIgnoreRaycastLayer);
  EXPECT_EQ(NameOf(Cast()), "far");  // skipped by the default mask
  EXPECT_EQ(NameOf(Cast(PhysicsWorld::kInfinity, LayerMask::kEverything)), "near");
  farBox->gameObject().SetLayer(LayerMask::NameToLayer("Water"));
  EXPECT_EQ(NameOf(Cast(PhysicsWorld::kInfinity, LayerMask::GetMask("Default", "UI"))), "nothing");
  EXPECT_EQ(NameOf(Cast(PhysicsWorld::kInfinity, LayerMask::GetMask("Water"))), "far");
  EXPECT_EQ(NameOf(Cast(PhysicsWorld::kInfinity, LayerMask::GetMask("Ignore Raycast", "Water"))),
            "near");
}

TEST_F(RaycastTest, TriggersAreHitUnlessIgnored) {
  nearBox->SetTrigger(true);
  EXPECT_EQ(NameOf(Cast()), "near");
  EXPECT_EQ(NameOf(Cast(PhysicsWorld::kInfinity, LayerMask::kDefaultRaycastLayers,
                        QueryTriggers::kIgnore)),
            "far");
  const auto all = engine.physics().RaycastAll(glm::vec3(0.0f), kForward, 100.0f,
                                               LayerMask::kEverything, QueryTriggers::kIgnore);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].collider, farBox);
}

TEST_F(RaycastTest, SeesChangesMadeEarlierInTheSameFrame) {
  // No frame runs in this test: every change must show in the very next ray.
  BoxCollider& added = AddBox(engine, "added", glm::vec3(0, 0, 2), glm::vec3(1.0f));
  EXPECT_EQ(NameOf(Cast()), "added");
  added.transform().SetPosition(glm::vec3(0, 0, 20));
  EXPECT_EQ(NameOf(Cast()), "near");
  nearBox->SetEnabled(false);
  EXPECT_EQ(NameOf(Cast()), "far");
  farBox->gameObject().SetActive(false);
  EXPECT_EQ(NameOf(Cast()), "added");
  added.SetSize(glm::vec3(1.0f, 1.0f, 30.0f));  // now reaches from z = 5 to 35
  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
  added.transform().SetLocalScale(glm::vec3(1.0f, 1.0f, 0.5f));  // z = 12.5 to 27.5
  hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 12.5f, 1e-3f);
}

TEST_F(RaycastTest, DestroyedCollidersAreGoneAfterTheFrame) {
  engine.Destroy(nearBox->gameObject());
  Step(engine);
  EXPECT_EQ(NameOf(Cast()), "far");
  EXPECT_EQ(engine.physics().colliders().size(), 1u);
}

TEST_F(RaycastTest, HitsOnARigidBodyNameTheColliderThatWasHit) {
  // A body whose solid colliders sit on its object and on a child on another layer.
  GameObject& body = engine.CreateObject("body");
  body.transform().SetPosition(glm::vec3(3, 0, 2));
  body.AddComponent<SphereCollider>();
  auto& rb = body.AddComponent<RigidBody>();
  rb.SetUseGravity(false);
  GameObject& arm = engine.CreateObject("arm");
  arm.transform().SetParent(&body.transform(), false);
  arm.transform().SetLocalPosition(glm::vec3(-3, 0, 0));  // in front of the origin at z = 2
  arm.SetLayer(LayerMask::kWaterLayer);
  auto& armBox = arm.AddComponent<BoxCollider>();
  Step(engine);

  auto hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &armBox);
  EXPECT_EQ(hit->gameObject, &arm);
  EXPECT_EQ(hit->rigidbody, &rb);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
  EXPECT_EQ(NameOf(Cast(PhysicsWorld::kInfinity, LayerMask::GetMask("Default"))), "near");
  auto side = engine.physics().Raycast(glm::vec3(3, 5, 2), glm::vec3(0, -1, 0));
  ASSERT_TRUE(side);
  EXPECT_EQ(side->gameObject, &body);
}

TEST(Raycast, RayStartingInsideAColliderPassesOutOfIt) {
  // The aim ray starts at the camera, inside the player's own capsule and trigger and inside a
  // room's trigger volume: none of those is the thing looked at.
  Engine engine;
  AddBox(engine, "wall", glm::vec3(0, 0, 5), glm::vec3(1.0f));
  GameObject& player = engine.CreateObject("player");
  player.AddComponent<CapsuleCollider>();
  player.AddComponent<SphereCollider>().SetTrigger(true);
  player.AddComponent<RigidBody>().SetUseGravity(false);
  AddBox(engine, "room", glm::vec3(0.0f), glm::vec3(3.0f), true);
  Step(engine);
  auto hit = engine.physics().Raycast(glm::vec3(0, 0.2f, 0), kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name(), "wall");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

  // From outside, the same colliders are hit, round ones exactly.
  const auto all = engine.physics().RaycastAll(glm::vec3(0, 0.2f, -10), kForward);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].gameObject->name(), "room");
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);                      // the capsule's side
  EXPECT_NEAR(all[2].distance, 10.0f - std::sqrt(0.21f), 1e-3f);  // the sphere, off centre
  EXPECT_EQ(all[3].gameObject->name(), "wall");
}

TEST(LayerMaskNames, DefaultsLookupsAndMasks) {
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
  EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers, 0xFFFFFFFBu);

  EXPECT_TRUE(LayerMask::SetName(9, "Ghosts"));
  EXPECT_EQ(LayerMask::NameToLayer("Ghosts"), 9);
  EXPECT_EQ(LayerMask::GetMask("Ghosts", "Default", "NoSuchLayer"), (1u << 9) | 1u);
  EXPECT_EQ(LayerMask::GetMask({"Water"}), 1u << 4);
  EXPECT_FALSE(LayerMask::SetName(10, "Ghosts"));  // taken by layer 9
  EXPECT_FALSE(LayerMask::SetName(2, "Walls"));    // the engine's own names stay
  EXPECT_FALSE(LayerMask::SetName(40, "Out"));
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
}

}  // namespace
}  // namespace eng::test
