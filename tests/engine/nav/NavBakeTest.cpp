/*
 * Bakes navigation meshes from box colliders and checks what the path, sample and ray queries and
 * the agents make of the result. A test first places its boxes, then calls Bake, and only then
 * queries, since the mesh reflects the colliders as they stood at the bake. The table-driven tests
 * build a separate scene for each case, so no box or mesh carries over from one to the next.
 * Expected positions allow for the agent radius and for rounding to the bake's cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "NavTestScene.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/RigidBody.h"

namespace eng {
namespace {

class NavBakeTest : public ::testing::Test, protected test::NavTestScene {
 protected:
  // The floor, and a wall along x = 0 with one doorway at z in [-3, 3].
  void WallWithDoorway() {
    Floor();
    WallAlongZ(-20.0f, -3.0f);
    WallAlongZ(3.0f, 20.0f);
  }
};

TEST_F(NavBakeTest, FailsCleanlyWithoutFloor) {
  struct Case {
    std::string name;
    std::function<void(test::NavTestScene&)> build;
  };
  const Case cases[] = {
      {"empty scene", [](test::NavTestScene&) {}},
      {"only a trigger",
       [](test::NavTestScene& t) { t.Floor().GetComponent<BoxCollider>()->SetTrigger(true); }},
      {"only thin walls", [](test::NavTestScene& t) { t.WallAlongZ(-10.0f, 10.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A scene of its own, not the fixture's, so a floor left by an earlier case cannot let this
    // bake succeed.
    test::NavTestScene scene;
    c.build(scene);
    // The agent exists before the failed bake, so it must cope with having no mesh to join.
    NavMeshAgent& agent = scene.Agent({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(scene.nav().Bake());
    EXPECT_FALSE(scene.nav().hasNavMesh());
    EXPECT_FALSE(scene.nav().SamplePosition({0, 0, 0}, 10.0f).has_value());
    EXPECT_TRUE(scene.nav().CalculatePath({0, 0, 0}, {1, 0, 1}).corners.empty());
    EXPECT_FALSE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.isOnNavMesh());
    scene.RunFrames(3);  // steps without a mesh are harmless
    // Compared exactly: without a mesh the agent must not move its object at all, not even to
    // settle its height.
    EXPECT_EQ(agent.transform().position(), glm::vec3(0.0f));
  }
}

TEST_F(NavBakeTest, SamplePositionFindsTheNearestMeshPoint) {
  Floor();
  ASSERT_TRUE(nav().Bake());
  EXPECT_GT(nav().polygonCount(), 0);
  auto onFloor = nav().SamplePosition({3.0f, 1.0f, 4.0f}, 2.0f);
  ASSERT_TRUE(onFloor.has_value());
  EXPECT_NEAR(onFloor->x, 3.0f, 1e-3f);
  EXPECT_NEAR(onFloor->z, 4.0f, 1e-3f);
  // The height is looser than x and z because the mesh lies up to about a cell off the floor's
  // surface.
  EXPECT_NEAR(onFloor->y, 0.0f, 0.4f);
  // The mesh keeps the agent radius (1) from the floor's edge at x = 30.
  auto nearEdge = nav().SamplePosition({29.8f, 0.2f, 0.0f}, 2.0f);
  ASSERT_TRUE(nearEdge.has_value());
  // 30 less the radius of 1 is 29; the extra 0.1 allows for rounding.
  EXPECT_LT(nearEdge->x, 29.1f);
  EXPECT_FALSE(nav().SamplePosition({0.0f, 20.0f, 0.0f}, 2.0f).has_value());
  EXPECT_FALSE(nav().SamplePosition({100.0f, 0.0f, 0.0f}, 5.0f).has_value());
}

TEST_F(NavBakeTest, ScaledAndRotatedBoxesBakeWhereTheyStand) {
  // A unit box scaled into a floor, and a wall turned 45 degrees across it.
  GameObject& floor = Box("Floor", {0.0f, -0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
  // Scaling about the centre at y = -0.5 leaves the top at y = 0 and stretches the floor to x =
  // ±30, z = ±20. If the bake ignored scale, the sample at (25, 15) would find nothing.
  floor.transform().SetLocalScale({60.0f, 1.0f, 40.0f});
  // The 45 degree turn lays the wall along z = -x, so (3, -3) is inside it, while (3, 3) is about
  // 4.2 from its centre line, well beyond half its thickness plus the agent radius.
  Box("Wall", {0.0f, 5.0f, 0.0f}, {20.0f, 10.0f, 1.0f}, 45.0f);
  ASSERT_TRUE(nav().Bake());
  EXPECT_TRUE(nav().SamplePosition({25.0f, 0.0f, 15.0f}, 0.5f).has_value());
  // On the diagonal wall's line there is no mesh, beside it there is.
  EXPECT_FALSE(nav().SamplePosition({3.0f, 0.2f, -3.0f}, 0.5f).has_value());
  EXPECT_TRUE(nav().SamplePosition({3.0f, 0.2f, 3.0f}, 0.5f).has_value());
}

TEST_F(NavBakeTest, PathThroughTheDoorwayIsStraightAndRaycastStopsAtWalls) {
  WallWithDoorway();
  ASSERT_TRUE(nav().Bake());
  const NavPath path = nav().CalculatePath({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(path.complete);
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_NEAR(path.corners.front().x, -10.0f, 1e-3f);
  EXPECT_NEAR(path.corners.back().x, 10.0f, 1e-3f);

  // An empty result means that the ray reached its end unobstructed, here through the doorway; the
  // next ray, at z = 10, meets the wall.
  EXPECT_FALSE(nav().Raycast({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}).has_value());
  const auto hit = nav().Raycast({-10.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->x, -1.5f, 0.4f);  // the wall's face less the agent radius
}

// Colliders that the bake must leave out: a door in the doorway stays passable.
TEST_F(NavBakeTest, DoorwayStaysOpenWhenTheDoorIsLeftOut) {
  struct Case {
    std::string name;
    std::function<void(GameObject&)> mark;
    // True when the door must still be baked in, which leaves no complete path across.
    bool blocks;
  };
  const Case cases[] = {
      {"plain door blocks", [](GameObject&) {}, true},
      {"ignored by a modifier", [](GameObject& d) { d.AddComponent<NavMeshModifier>(); }, false},
      {"modifier on the parent",
       [](GameObject& d) {
         GameObject& frame = d.engine().CreateObject("Frame");
         frame.AddComponent<NavMeshModifier>();
         d.transform().SetParent(&frame.transform());
       },
       false},
      {"disabled modifier",
       [](GameObject& d) { d.AddComponent<NavMeshModifier>().SetEnabled(false); }, true},
      {"trigger", [](GameObject& d) { d.GetComponent<BoxCollider>()->SetTrigger(true); }, false},
      {"moved by a rigid body", [](GameObject& d) { d.AddComponent<RigidBody>(); }, false},
      {"disabled collider", [](GameObject& d) { d.GetComponent<BoxCollider>()->SetEnabled(false); },
       false},
      {"inactive object", [](GameObject& d) { d.SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::NavTestScene scene;
    scene.Floor();
    scene.WallAlongZ(-20.0f, -3.0f);
    scene.WallAlongZ(3.0f, 20.0f);
    // Six units along z fills the doorway from -3 to 3 exactly.
    GameObject& door = scene.Box("Door", {0.0f, 5.0f, 0.0f}, {0.5f, 10.0f, 6.0f});
    // Must come before the bake, which reads the door's components and state.
    c.mark(door);
    ASSERT_TRUE(scene.nav().Bake());
    const NavPath path = scene.nav().CalculatePath({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(path.complete, !c.blocks);
  }
}

TEST_F(NavBakeTest, RebakeKeepsAgentsAndTheirDestinations) {
  WallWithDoorway();
  NavMeshAgent& agent = Agent({-10.0f, 0.0f, 0.0f});
  ASSERT_TRUE(nav().Bake());
  agent.SetDestination({10.0f, 0.0f, 0.0f});
  // Long enough to be under way but not there, so the second bake catches the agent in mid-walk.
  RunFrames(40);
  const glm::vec3 at = agent.transform().position();
  ASSERT_TRUE(nav().Bake());
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LT(glm::distance(agent.transform().position(), at), 1e-3f);
  // The destination is not set again, so arriving shows that it outlived the old mesh. RunUntil
  // returns more than its limit when the condition is never met.
  EXPECT_LE(RunUntil([&] { return agent.arrived(); }, 500), 500);
  EXPECT_LT(test::FlatDistance(agent.transform().position(), {10.0f, 0.0f, 0.0f}), 0.3f);
}

TEST_F(NavBakeTest, BadSettingsFailWithoutAMesh) {
  Floor();
  NavBakeSettings settings;
  settings.cellSize = 0.0f;
  EXPECT_FALSE(nav().Bake(settings));
  settings = {};
  // The 30 units from the floor's centre to its edge alone would take 30,000 cells.
  settings.cellSize = 0.001f;  // far too many cells for one bake
  EXPECT_FALSE(nav().Bake(settings));
  EXPECT_FALSE(nav().hasNavMesh());
  settings = {};
  settings.partition = NavBakeSettings::Partition::kMonotone;
  EXPECT_TRUE(nav().Bake(settings));
}

}  // namespace
}  // namespace eng
