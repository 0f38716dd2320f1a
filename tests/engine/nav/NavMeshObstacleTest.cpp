#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "NavTestScene.h"
#include "engine/nav/NavMeshObstacle.h"

namespace eng {
namespace {

using test::FlatDistance;

// A floor split by a wall along x = 0 with doorway A at z in [-3, 3] and, optionally, doorway B
// at z in [12, 18]. An obstacle fills doorway A.
class NavMeshObstacleTest : public ::testing::Test, protected test::NavTestScene {
 protected:
  void Build(bool secondDoorway) {
    Floor();
    WallAlongZ(-20.0f, -3.0f);
    if (secondDoorway) {
      WallAlongZ(3.0f, 12.0f);
      WallAlongZ(18.0f, 20.0f);
    } else {
      WallAlongZ(3.0f, 20.0f);
    }
    GameObject& lock = engine.CreateObject("Lock");
    lock.transform().SetPosition({0.0f, 2.0f, 0.0f});
    obstacle = &lock.AddComponent<NavMeshObstacle>();
    obstacle->size = {1.0f, 4.0f, 6.0f};
  }

  /// z where the agent's trail first crosses x = 0, if it does.
  static std::optional<float> CrossingZ(const std::vector<glm::vec3>& trail) {
    for (size_t i = 1; i < trail.size(); ++i) {
      if (trail[i - 1].x < 0.0f && trail[i].x >= 0.0f)
        return trail[i].z;
    }
    return std::nullopt;
  }

  /// Walks an agent from the -x side to the +x side; returns its trail.
  std::vector<glm::vec3> Walk(NavMeshAgent& agent, int maxFrames, bool* arrived) {
    std::vector<glm::vec3> trail{agent.transform().position()};
    const int frames = RunUntil([&] { return agent.arrived(); }, maxFrames,
                                [&] { trail.push_back(agent.transform().position()); });
    *arrived = frames <= maxFrames;
    return trail;
  }

  NavMeshObstacle* obstacle = nullptr;
  const glm::vec3 start{-10.0f, 0.0f, 0.0f};
  const glm::vec3 goal{10.0f, 0.0f, 0.0f};
};

TEST_F(NavMeshObstacleTest, ActiveObstacleSendsAgentsRoundByTheOtherDoorway) {
  Build(true);
  ASSERT_TRUE(nav().Bake());
  EXPECT_FALSE(nav().CalculatePath(start, goal).corners.empty());

  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  bool arrived = false;
  const auto trail = Walk(agent, 1500, &arrived);
  ASSERT_TRUE(arrived);
  const auto crossing = CrossingZ(trail);
  ASSERT_TRUE(crossing.has_value());
  EXPECT_GT(*crossing, 12.0f);
  EXPECT_LT(*crossing, 18.0f);

  // Opened: the next walk back goes straight through doorway A.
  obstacle->gameObject().SetActive(false);
  ASSERT_TRUE(agent.Warp(start));
  agent.SetDestination(goal);
  const auto straight = Walk(agent, 1500, &arrived);
  ASSERT_TRUE(arrived);
  const auto through = CrossingZ(straight);
  ASSERT_TRUE(through.has_value());
  EXPECT_LT(std::abs(*through), 3.0f);
}

TEST_F(NavMeshObstacleTest, ClosedOnlyDoorwayStopsTheAgentUntilItOpens) {
  Build(false);
  ASSERT_TRUE(nav().Bake());
  const NavPath blocked = nav().CalculatePath(start, goal);
  EXPECT_FALSE(blocked.complete);

  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  float furthest = -100.0f;
  RunUntil([] { return false; }, 400,
           [&] { furthest = std::max(furthest, agent.transform().position().x); });
  EXPECT_LT(furthest, -0.5f) << "walked into the closed doorway";
  EXPECT_TRUE(agent.pathPartial());
  EXPECT_LT(glm::length(agent.velocity()), 0.1f);
  // Shoving it at the closed doorway does not get it through either.
  RunUntil([] { return false; }, 50,
           [&] {
             agent.SetVelocity({8.0f, 0.0f, 0.0f});
             furthest = std::max(furthest, agent.transform().position().x);
           });
  EXPECT_LT(furthest, -0.5f) << "pushed into the closed doorway";

  // Disabling the component opens it too; the waiting agent re-plans and goes through.
  obstacle->SetEnabled(false);
  EXPECT_TRUE(nav().CalculatePath(start, goal).complete);
  EXPECT_LE(RunUntil([&] { return agent.arrived(); }, 800), 800);
  EXPECT_LT(FlatDistance(agent.transform().position(), goal), 0.3f);
  EXPECT_FALSE(agent.pathPartial());

  // Closed again, with the agent on the far side: it cannot come back.
  obstacle->SetEnabled(true);
  engine.RunFrame(test::kFrame);
  EXPECT_FALSE(nav().CalculatePath(goal, start).complete);
}

TEST_F(NavMeshObstacleTest, ThinTurnedOrScaledObstaclesCloseTheDoorway) {
  struct Case {
    const char* name;
    glm::vec3 size;
    float yaw;
    glm::vec3 scale;
  };
  const Case cases[] = {
      {"thin panel", {0.2f, 4.0f, 6.0f}, 0.0f, {1, 1, 1}},
      {"turned a quarter", {6.0f, 4.0f, 1.0f}, 90.0f, {1, 1, 1}},
      {"unit box scaled", {1.0f, 1.0f, 1.0f}, 0.0f, {1, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::NavTestScene scene;
    scene.Floor();
    scene.WallAlongZ(-20.0f, -3.0f);
    scene.WallAlongZ(3.0f, 20.0f);
    GameObject& lock = scene.engine.CreateObject("Lock");
    lock.transform().SetPosition({0.0f, 2.0f, 0.0f});
    lock.transform().SetEulerAngles({0.0f, c.yaw, 0.0f});
    lock.transform().SetLocalScale(c.scale);
    auto& o = lock.AddComponent<NavMeshObstacle>();
    o.size = c.size;
    ASSERT_TRUE(scene.nav().Bake());
    EXPECT_FALSE(scene.nav().CalculatePath(start, goal).complete);
    lock.SetActive(false);
    EXPECT_TRUE(scene.nav().CalculatePath(start, goal).complete);
  }
}

TEST_F(NavMeshObstacleTest, InactiveAtBakeClosesWhenActivated) {
  Build(false);
  obstacle->gameObject().SetActive(false);
  ASSERT_TRUE(nav().Bake());
  EXPECT_TRUE(nav().CalculatePath(start, goal).complete);
  obstacle->gameObject().SetActive(true);
  engine.RunFrame(test::kFrame);
  EXPECT_FALSE(nav().CalculatePath(start, goal).complete);
}

TEST_F(NavMeshObstacleTest, ObstacleMadeOrMovedAfterTheBakeRebakes) {
  Floor();
  WallAlongZ(-20.0f, -3.0f);
  WallAlongZ(3.0f, 20.0f);
  ASSERT_TRUE(nav().Bake());
  ASSERT_TRUE(nav().CalculatePath(start, goal).complete);

  GameObject& lock = engine.CreateObject("Late lock");
  lock.transform().SetPosition({0.0f, 2.0f, 0.0f});
  auto& late = lock.AddComponent<NavMeshObstacle>();
  late.size = {1.0f, 4.0f, 6.0f};
  RunFrames(60);  // re-bakes are at most one a second
  EXPECT_FALSE(nav().CalculatePath(start, goal).complete);

  // Moved out of the doorway: baked again, open.
  lock.transform().SetPosition({-15.0f, 2.0f, 10.0f});
  RunFrames(60);
  EXPECT_TRUE(nav().CalculatePath(start, goal).complete);

  // Destroyed while closing nothing: stays open, nothing dangles.
  engine.Destroy(lock);
  RunFrames(3);
  EXPECT_TRUE(nav().CalculatePath(start, goal).complete);
}

}  // namespace
}  // namespace eng
