#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <random>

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

TEST(Raycast, NearestHitIsTheFirstOfEveryHitThroughAClutteredSchool) {
  // The nearest hit is found by a walk of its own; every hit, nearest first, by Bullet's ray
  // test. The two must agree to the bit on every ray: the collider, where and which way. The
  // clutter has what makes that hard: long walls that unlimited rays graze, twins standing on
  // the very same spot (equally near hits), bodies of several shapes, triggers and layers.
  Engine engine;
  std::mt19937 random(7);
  const auto uniform = [&random](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  const auto turn = [&](GameObject& o) {
    o.transform().SetEulerAngles(glm::vec3(uniform(0, 360), uniform(0, 360), uniform(0, 360)));
  };
  // Halls as long as the school's, each with its floor slab, ceiling and a wall on one side,
  // and doorways standing across them every few units.
  for (int i = 0; i < 4; ++i) {
    const float z = -30.0f + 12.0f * static_cast<float>(i);
    AddBox(engine, "floor", glm::vec3(0, -0.5f, z + 6), glm::vec3(260, 1, 10.4f));
    AddBox(engine, "ceiling", glm::vec3(0, 5.5f, z + 6), glm::vec3(260, 1, 10.4f));
    AddBox(engine, "wall", glm::vec3(0, 2.5f, z), glm::vec3(260, 5, 0.4f));
    for (float x = -120.0f; x <= 120.0f; x += uniform(6, 20))
      AddBox(engine, "door", glm::vec3(x, 2.5f, z + uniform(2, 10)), glm::vec3(0.2f, 5, 2));
  }
  // Things in it, some in pairs on the same spot.
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 at(uniform(-120, 120), uniform(0, 5), uniform(-30, 18));
    const int kind = i % 4;
    GameObject& o = engine.CreateObject("thing");
    o.transform().SetPosition(at);
    turn(o);
    if (kind == 0)
      o.AddComponent<BoxCollider>().SetSize(glm::vec3(uniform(0.2f, 3), uniform(0.2f, 3), 0.3f));
    if (kind == 1)
      o.AddComponent<SphereCollider>().SetRadius(uniform(0.2f, 1.5f));
    if (kind == 2) {
      auto& capsule = o.AddComponent<CapsuleCollider>();
      capsule.SetRadius(uniform(0.2f, 0.8f));
      capsule.SetHeight(uniform(1, 3));
    }
    if (kind == 3) {
      auto& zone = o.AddComponent<BoxCollider>();
      zone.SetSize(glm::vec3(uniform(1, 4)));
      zone.SetTrigger(true);
    }
    if (i % 7 == 0)
      o.SetLayer(LayerMask::kWaterLayer);
    if (i % 5 == 0) {
      GameObject& twin = engine.CreateObject("twin");
      twin.transform().SetPosition(o.transform().position());
      twin.transform().SetRotation(o.transform().rotation());
      twin.AddComponent<BoxCollider>().SetSize(glm::vec3(1.0f));
      o.AddComponent<BoxCollider>().SetSize(glm::vec3(1.0f));
    }
  }
  // Bodies: kinematic ones of two solid parts, and a dynamic one with a trigger.
  for (int i = 0; i < 4; ++i) {
    GameObject& body = engine.CreateObject("body");
    body.transform().SetPosition(glm::vec3(uniform(-120, 120), 1, uniform(-30, 18)));
    turn(body);
    body.AddComponent<RigidBody>().SetKinematic(i % 2 == 0);
    body.GetComponent<RigidBody>()->SetUseGravity(false);
    body.AddComponent<CapsuleCollider>();
    GameObject& part = engine.CreateObject("part");
    part.transform().SetParent(&body.transform(), false);
    part.transform().SetLocalPosition(glm::vec3(0.8f, 0, 0));
    part.AddComponent<BoxCollider>().SetSize(glm::vec3(0.6f));
    body.AddComponent<SphereCollider>().SetTrigger(true);
  }
  Step(engine);

  struct Query {
    float maxDistance;
    std::uint32_t mask;
    QueryTriggers triggers;
  };
  const Query queries[] = {
      {PhysicsWorld::kInfinity, LayerMask::kDefaultRaycastLayers, QueryTriggers::kCollide},
      {PhysicsWorld::kInfinity, LayerMask::kEverything, QueryTriggers::kIgnore},
      {25.0f, LayerMask::kDefaultRaycastLayers, QueryTriggers::kCollide},
      {PhysicsWorld::kInfinity, LayerMask::GetMask("Water"), QueryTriggers::kCollide},
  };
  int hits = 0;
  for (int i = 0; i < 6000; ++i) {
    const glm::vec3 from(uniform(-130, 130), uniform(0.1f, 4.9f), uniform(-32, 18));
    // Most rays run nearly level, along or across the halls, as sight rays do; many look down
    // the hall at a spot on the floor far off, as a character looks for the player's feet.
    glm::vec3 direction(uniform(-1, 1), uniform(-0.05f, 0.05f), uniform(-1, 1));
    if (i % 3 == 0) {
      const glm::vec3 feet(from.x + uniform(-200, 200), uniform(0, 1), from.z + uniform(-3, 3));
      direction = feet - from;
    }
    if (i % 11 == 0)
      direction = glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    const Query& q = queries[static_cast<size_t>(i) % std::size(queries)];
    const auto nearest =
        engine.physics().Raycast(from, direction, q.maxDistance, q.mask, q.triggers);
    const auto all =
        engine.physics().RaycastAll(from, direction, q.maxDistance, q.mask, q.triggers);
    ASSERT_EQ(nearest.has_value(), !all.empty()) << "ray " << i;
    if (!nearest)
      continue;
    ++hits;
    ASSERT_EQ(nearest->collider, all[0].collider) << "ray " << i;
    ASSERT_EQ(nearest->distance, all[0].distance) << "ray " << i;
    ASSERT_EQ(nearest->normal, all[0].normal) << "ray " << i;
    ASSERT_EQ(nearest->rigidbody, all[0].rigidbody) << "ray " << i;
  }
  EXPECT_GT(hits, 3000);
}

TEST(Raycast, CollidersFollowWhatMovesTheirParents) {
  // A wall on a parent that code moves, scales, turns or swaps for another: the very next ray
  // sees the wall where it then stands; destroyed with its parent, it is gone after the frame.
  Engine engine;
  GameObject& wing = engine.CreateObject("wing");
  GameObject& wall = engine.CreateObject("wall");
  wall.transform().SetParent(&wing.transform(), false);
  wall.transform().SetLocalPosition(glm::vec3(0, 0, 5));
  wall.AddComponent<BoxCollider>().SetSize(glm::vec3(4, 4, 1));
  GameObject& other = engine.CreateObject("other wing");
  other.transform().SetPosition(glm::vec3(0, 0, 20));
  Step(engine);
  const auto distance = [&engine]() {
    const auto hit = engine.physics().Raycast(glm::vec3(0.0f), kForward);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);

  wing.transform().SetPosition(glm::vec3(0, 0, 3));
  EXPECT_NEAR(distance(), 7.5f, 1e-3f);
  wing.transform().SetLocalScale(glm::vec3(1, 1, 2));  // the wall at z = 13, 2 deep
  EXPECT_NEAR(distance(), 12.0f, 1e-3f);
  wing.transform().SetEulerAngles(glm::vec3(0, 180, 0));  // behind the ray's start
  EXPECT_LT(distance(), 0.0f);
  wall.transform().SetParent(&other.transform(), false);  // z = 25
  EXPECT_NEAR(distance(), 24.5f, 1e-3f);
  other.transform().Translate(glm::vec3(0, 0, -10));
  Step(engine);
  EXPECT_NEAR(distance(), 14.5f, 1e-3f);
  engine.Destroy(other);
  EXPECT_NEAR(distance(), 14.5f, 1e-3f);
  Step(engine);
  EXPECT_LT(distance(), 0.0f);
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
