/*
 * Checks the axis conventions of transforms, how local and world placement relate through a
 * parent, and the engine's list of moved transforms. Placement is compared with a tolerance, while
 * parent links and list entries are compared as exact pointers. Most of it needs no frames; only
 * the destruction of a queued object does.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <vector>

#include "engine/core/Engine.h"

namespace eng {
namespace {

// The checks are non-fatal, so one failure still reports the other components.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(TransformTest, YawTurnsForwardFromZTowardX) {
  Engine engine;
  Transform& t = engine.CreateObject("t").transform();
  ExpectNear(t.forward(), {0, 0, 1});
  ExpectNear(t.right(), {1, 0, 0});
  t.SetEulerAngles({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  t.SetEulerAngles({30, 0, 0});  // positive pitch looks down
  EXPECT_LT(t.forward().y, 0.0f);
}

TEST(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {0, -90, 0}};
  for (const auto& degrees : cases) {
    const glm::vec3 back = Transform::ToEuler(Transform::FromEuler(degrees));
    const glm::quat a = Transform::FromEuler(degrees);
    const glm::quat b = Transform::FromEuler(back);
    // Different angles can describe one rotation, so rotations are compared. A quaternion and its
    // negative also turn alike, hence the absolute value of the dot product.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << degrees.x << "," << degrees.y;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  EXPECT_NEAR(Transform::ToEuler(Transform::FromEuler({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST(TransformTest, ChildPlacementFollowsParent) {
  Engine engine;
  Transform& parent = engine.CreateObject("p").transform();
  Transform& child = engine.CreateObject("c").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  // Passing false keeps the local values, so the child takes on the parent's yaw instead of
  // holding its world rotation.
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 2});  // 2 ahead of the parent
  // The parent's 90 degree yaw turns the local offset (0, 0, 2) into (2, 0, 0), and adding (10, 0,
  // 0) gives (12, 0, 0).
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});

  child.SetPosition({0, 5, 0});  // world placement set through the parent
  ExpectNear(child.position(), {0, 5, 0});
  child.SetParent(nullptr, true);
  ExpectNear(child.position(), {0, 5, 0});
  EXPECT_EQ(parent.childCount(), 0);
}

TEST(TransformTest, ReparentingKeepsWorldPlacementAndRefusesCycles) {
  Engine engine;
  Transform& a = engine.CreateObject("a").transform();
  Transform& b = engine.CreateObject("b").transform();
  a.SetPosition({1, 2, 3});
  b.SetPosition({4, 5, 6});
  b.SetParent(&a);
  ExpectNear(b.position(), {4, 5, 6});
  // World placement is kept by default, so the local position becomes (4-1, 5-2, 6-3).
  ExpectNear(b.localPosition(), {3, 3, 3});
  a.SetParent(&b);  // would loop
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(a.Find("b"), &b);
}

TEST(TransformTest, LookAtFacesTheTarget) {
  Engine engine;
  Transform& t = engine.CreateObject("t").transform();
  t.SetPosition({0, 0, 0});
  t.LookAt({-5, 0, 0});
  ExpectNear(t.forward(), {-1, 0, 0});
  ExpectNear(t.up(), {0, 1, 0});
  // Here the view direction is parallel to world up, so the two alone do not fix a sideways axis.
  t.LookAt({0, 10, 0});  // straight up: still a valid rotation
  ExpectNear(t.forward(), {0, 1, 0});
  t.LookAt(t.position());  // no direction: unchanged
  ExpectNear(t.forward(), {0, 1, 0});
}

TEST(TransformTest, MovesAreListedOnceUntilTakenAndDestroyedOnesReadNull) {
  // What the physics world re-reads: each transform changed since the list was last taken,
  // once, in the order of first change; a parent stands for its children.
  Engine engine;
  Transform& a = engine.CreateObject("a").transform();
  Transform& b = engine.CreateObject("b").transform();
  Transform& child = engine.CreateObject("child").transform();
  Transform& still = engine.CreateObject("still").transform();
  child.SetParent(&a);
  std::vector<Transform*> moved;
  engine.TakeMovedTransforms(moved);  // everything made above

  // Taking the list empties it, and the vector's old contents are replaced, not added to.
  engine.TakeMovedTransforms(moved);
  EXPECT_TRUE(moved.empty());
  b.SetLocalScale(glm::vec3(2.0f));
  a.Rotate(glm::vec3(0, 90, 0));
  b.Translate(glm::vec3(1, 0, 0));
  a.SetLocalEulerAngles(glm::vec3(0, 10, 0));
  engine.TakeMovedTransforms(moved);
  // b changed first and comes first, though a changed last. The child is not listed for its
  // parent's turn.
  EXPECT_EQ(moved, (std::vector<Transform*>{&b, &a}));

  still.LookAt(glm::vec3(5, 0, 5));
  child.SetParent(&b, true);
  GameObject& gone = engine.CreateObject("gone");
  gone.transform().SetPosition(glm::vec3(1.0f));
  engine.Destroy(gone);
  engine.time().SetTimeScale(0.0f);  // no physics step, so nothing takes the list meanwhile
  // Destroy only queues the object; the frame carries it out, and the entry stays in its place as
  // null. Readers of the list must therefore check for null.
  engine.RunFrame(0.02f);
  engine.TakeMovedTransforms(moved);
  EXPECT_EQ(moved, (std::vector<Transform*>{&still, &child, nullptr}));
}

}  // namespace
}  // namespace eng
