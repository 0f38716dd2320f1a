#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavTestScene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/RigidBody.h"

namespace eng {
namespace {

using test::FlatDistance;
using test::kFrame;

// A floor split by a wall along x = 0 that runs from z = -20 to z = 10, so an agent going from
// the -x side to the +x side must walk round its end near z = 15.
class NavMeshAgentTest : public ::testing::Test, protected test::NavTestScene {
 protected:
  void SetUp() override {
    Floor();
    // Laid out along x and turned a quarter: the bake must use the box's rotation.
    Box("Wall", {0.0f, 5.0f, -5.0f}, {30.0f, 10.0f, 1.0f}, 90.0f);
    ASSERT_TRUE(nav().Bake());
  }

  const glm::vec3 start{-10.0f, 0.0f, 0.0f};
  const glm::vec3 goal{10.0f, 0.0f, 0.0f};
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallToItsDestination) {
  NavMeshAgent& agent = Agent(start);
  agent.baseOffset = 1.0f;
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(goal));

  std::vector<glm::vec3> trail{agent.transform().position()};
  int facingChecks = 0;
  const int frames = RunUntil(
      [&] { return agent.arrived(); }, 1500,
      [&] {
        const glm::vec3 at = agent.transform().position();
        // The object follows the agent, standing baseOffset above the mesh.
        EXPECT_NEAR(glm::distance(at, agent.nextPosition() + glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
        const glm::vec3 v = agent.velocity();
        if (glm::length(glm::vec2(v.x, v.z)) > 2.0f) {
          // Turned towards the walk direction (allowing for the turn rate on corners).
          const glm::vec3 f = agent.transform().forward();
          if (glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(v.x, v.z))) >
              0.9f) {
            ++facingChecks;
          }
        }
        trail.push_back(at);
      });
  ASSERT_LE(frames, 1500) << "never arrived; stopped at x=" << agent.transform().position().x;

  EXPECT_LT(FlatDistance(agent.transform().position(), goal), 0.3f);
  EXPECT_NEAR(agent.transform().position().y, 1.0f, 0.4f);  // mesh about a cell over the floor
  EXPECT_GT(facingChecks, frames / 2);
  // It never crossed the wall: wherever it went from one side of x = 0 to the other, it was past
  // the wall's end (z = 10) by at least its clearance.
  bool crossed = false;
  for (size_t i = 1; i < trail.size(); ++i) {
    if ((trail[i - 1].x < 0.0f) != (trail[i].x < 0.0f)) {
      crossed = true;
      EXPECT_GT(trail[i].z, 10.5f) << "crossed the wall line at z=" << trail[i].z;
    }
    EXPECT_FALSE(std::abs(trail[i].x) < 0.5f && trail[i].z < 10.0f)
        << "inside the wall at " << trail[i].x << ", " << trail[i].z;
  }
  EXPECT_TRUE(crossed);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), 0.0f, 0.3f);
}

// A chaser re-aims at its quarry every physics step, as a character chasing the player does.
TEST_F(NavMeshAgentTest, ChaserReAimingEveryStepCatchesAWalkingTarget) {
  struct Chaser : Component {
    NavMeshAgent* self = nullptr;
    Transform* quarry = nullptr;
    void FixedUpdate() override { self->SetDestination(quarry->position()); }
  };
  NavMeshAgent& quarry = Agent({12.0f, 0.0f, -10.0f}, "Quarry");
  quarry.speed = 2.0f;
  quarry.SetDestination({20.0f, 0.0f, -15.0f});
  NavMeshAgent& chaser = Agent(start, "Chaser");
  chaser.speed = 6.0f;
  auto& logic = chaser.gameObject().AddComponent<Chaser>();
  logic.self = &chaser;
  logic.quarry = &quarry.transform();
  const int frames = RunUntil(
      [&] {
        return FlatDistance(chaser.transform().position(), quarry.transform().position()) < 2.5f;
      },
      1000);
  EXPECT_LE(frames, 1000);
  EXPECT_FALSE(chaser.pathPending());
}

TEST_F(NavMeshAgentTest, StandsStillOnceArrived) {
  NavMeshAgent& agent = Agent({-5.0f, 0.0f, -10.0f});
  agent.SetDestination({-5.0f, 0.0f, -5.0f});
  ASSERT_LE(RunUntil([&] { return agent.arrived(); }, 500), 500);
  RunFrames(50);  // the last bit of speed is gone
  const glm::vec3 rest = agent.transform().position();
  RunFrames(20);
  EXPECT_EQ(agent.transform().position(), rest);
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
}

TEST_F(NavMeshAgentTest, GetsAKinematicBodyWithoutGravity) {
  NavMeshAgent& agent = Agent(start);
  const RigidBody* body = agent.gameObject().GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(body->useGravity());

  // An object with its own body keeps it.
  GameObject& o = engine.CreateObject("Bodied");
  o.AddComponent<RigidBody>();
  o.AddComponent<NavMeshAgent>();
  EXPECT_EQ(o.GetComponents<RigidBody>().size(), 1u);
  EXPECT_FALSE(o.GetComponent<RigidBody>()->isKinematic());
}

TEST_F(NavMeshAgentTest, SetVelocityPushesForOneStepThenTheAgentWalksOn) {
  NavMeshAgent& agent = Agent({-10.0f, 0.0f, -10.0f});
  ASSERT_TRUE(agent.SetDestination({-20.0f, 0.0f, -10.0f}));
  RunFrames(30);  // walking along -x
  const glm::vec3 before = agent.transform().position();

  // Faster than the agent's own speed, and sideways: exactly this velocity for one step.
  agent.SetVelocity({0.0f, 0.0f, 10.0f});
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f, 0.0f, 10.0f));
  engine.RunFrame(kFrame);
  const glm::vec3 after = agent.transform().position();
  EXPECT_NEAR(after.z - before.z, 10.0f * kFrame, 1e-3f);
  EXPECT_NEAR(after.x, before.x, 1e-3f);

  // Then back on its way to the destination.
  EXPECT_LE(RunUntil([&] { return agent.arrived(); }, 1000), 1000);
  EXPECT_LT(FlatDistance(agent.transform().position(), {-20.0f, 0.0f, -10.0f}), 0.3f);
}

TEST_F(NavMeshAgentTest, PushMovesAnAgentWhoseSpeedIsZero) {
  NavMeshAgent& agent = Agent({-10.0f, 0.0f, -10.0f});
  agent.speed = 0.0f;
  RunFrames(2);
  const glm::vec3 before = agent.transform().position();
  agent.SetVelocity({3.0f, 0.0f, 0.0f});
  engine.RunFrame(kFrame);
  EXPECT_NEAR(agent.transform().position().x - before.x, 3.0f * kFrame, 1e-3f);
  RunFrames(3);
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);  // speed 0 stands again
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndKeepsTheDestination) {
  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  RunFrames(10);
  ASSERT_TRUE(agent.Warp({15.0f, 3.0f, -15.0f}));  // above the floor: placed on the mesh
  EXPECT_LT(FlatDistance(agent.transform().position(), {15.0f, 0.0f, -15.0f}), 1e-3f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.4f);
  EXPECT_EQ(agent.nextPosition(), agent.transform().position());
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
  EXPECT_TRUE(agent.hasDestination());
  EXPECT_LE(RunUntil([&] { return agent.arrived(); }, 500), 500);
  EXPECT_LT(FlatDistance(agent.transform().position(), goal), 0.3f);

  // Nowhere near the mesh: refused, and the agent stays.
  const glm::vec3 here = agent.transform().position();
  EXPECT_FALSE(agent.Warp({500.0f, 0.0f, 0.0f}));
  EXPECT_EQ(agent.transform().position(), here);
}

TEST_F(NavMeshAgentTest, MovingTheTransformByCodeIsAWarp) {
  NavMeshAgent& agent = Agent(start);
  RunFrames(2);
  agent.transform().SetPosition({20.0f, 0.0f, 5.0f});
  engine.RunFrame(kFrame);
  EXPECT_LT(FlatDistance(agent.nextPosition(), {20.0f, 0.0f, 5.0f}), 0.05f);
  EXPECT_LT(FlatDistance(agent.transform().position(), {20.0f, 0.0f, 5.0f}), 0.05f);
}

TEST_F(NavMeshAgentTest, StopHaltsAndResumeWalksOnToTheSameDestination) {
  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  RunFrames(40);
  agent.SetStopped(true);
  EXPECT_TRUE(agent.isStopped());
  RunFrames(60);  // slows at its acceleration, then stands
  const glm::vec3 halted = agent.transform().position();
  RunFrames(30);
  EXPECT_EQ(agent.transform().position(), halted);
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
  EXPECT_EQ(agent.destination().x, goal.x);

  agent.SetStopped(false);
  EXPECT_LE(RunUntil([&] { return agent.arrived(); }, 1500), 1500);
  EXPECT_LT(FlatDistance(agent.transform().position(), goal), 0.3f);
}

TEST_F(NavMeshAgentTest, SpeedZeroStandsAndANewSpeedTakesEffectNextStep) {
  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  RunFrames(30);
  ASSERT_GT(glm::length(agent.velocity()), 1.0f);

  agent.speed = 0.0f;
  engine.RunFrame(kFrame);
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
  const glm::vec3 standing = agent.transform().position();
  RunFrames(20);
  EXPECT_EQ(agent.transform().position(), standing);

  // Each step moves at most speed x step, at the new speed from the first step on.
  agent.speed = 6.0f;
  agent.acceleration = 1000.0f;
  glm::vec3 last = agent.transform().position();
  float fastest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame(kFrame);
    const float moved = FlatDistance(agent.transform().position(), last);
    EXPECT_LE(moved, 6.0f * kFrame + 1e-3f);
    fastest = std::max(fastest, moved);
    last = agent.transform().position();
  }
  EXPECT_GT(fastest, 5.0f * kFrame);
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAgents) {
  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  RunFrames(20);
  engine.time().SetTimeScale(0.0f);
  const glm::vec3 frozen = agent.transform().position();
  RunFrames(30);
  EXPECT_EQ(agent.transform().position(), frozen);
  engine.time().SetTimeScale(1.0f);
  RunFrames(5);
  EXPECT_NE(agent.transform().position(), frozen);
}

TEST_F(NavMeshAgentTest, ResetPathForgetsTheDestination) {
  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  RunFrames(20);
  EXPECT_TRUE(agent.hasPath());
  agent.ResetPath();
  EXPECT_FALSE(agent.hasDestination());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  RunFrames(100);
  EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
  EXPECT_LT(agent.transform().position().x, -5.0f);
}

TEST_F(NavMeshAgentTest, RemainingDistanceShrinksAlongThePath) {
  NavMeshAgent& agent = Agent(start);
  agent.SetDestination(goal);
  RunUntil([&] { return !agent.pathPending(); }, 20);
  ASSERT_TRUE(agent.hasPath());
  const float first = agent.remainingDistance();
  // Round the wall end: longer than the straight 20.
  EXPECT_GT(first, 25.0f);
  RunFrames(100);
  EXPECT_LT(agent.remainingDistance(), first - 4.0f);
}

TEST_F(NavMeshAgentTest, DestroyedAndDisabledAgentsLeaveTheCrowd) {
  NavMeshAgent& a = Agent(start, "A");
  NavMeshAgent& b = Agent(goal, "B");
  EXPECT_EQ(nav().activeAgentCount(), 2);
  a.SetEnabled(false);
  EXPECT_EQ(nav().activeAgentCount(), 1);
  engine.Destroy(b.gameObject());
  RunFrames(2);
  EXPECT_EQ(nav().activeAgentCount(), 0);
  a.SetEnabled(true);
  EXPECT_EQ(nav().activeAgentCount(), 1);
  EXPECT_TRUE(a.isOnNavMesh());
}

// ---------------------------------------------------------------------------------------------
// Without a mesh at first

class NavMeshAgentLateMeshTest : public ::testing::Test, protected test::NavTestScene {};

TEST_F(NavMeshAgentLateMeshTest, AgentMadeBeforeTheBakeJoinsAndWalksToItsDestination) {
  Floor();
  NavMeshAgent& agent = Agent({-10.0f, 0.0f, 0.0f});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({10.0f, 0.0f, 0.0f}));  // kept for later
  RunFrames(5);
  EXPECT_EQ(agent.transform().position(), glm::vec3(-10.0f, 0.0f, 0.0f));

  ASSERT_TRUE(nav().Bake());
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_LE(RunUntil([&] { return agent.arrived(); }, 500), 500);
  EXPECT_LT(FlatDistance(agent.transform().position(), {10.0f, 0.0f, 0.0f}), 0.3f);
}

TEST_F(NavMeshAgentLateMeshTest, SurfaceBakesWhenTheSceneIsBuiltBeforeAnyStart) {
  struct Walker : Component {
    NavMeshAgent* agent = nullptr;
    bool accepted = false;
    void Start() override { accepted = agent->SetDestination({10.0f, 0.0f, 5.0f}); }
  };
  Walker* walker = nullptr;
  engine.scenes().Register("Hall", [&](Scene& scene) {
    GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({60.0f, 1.0f, 40.0f});
    scene.CreateObject("Navigation").AddComponent<NavMeshSurface>();
    GameObject& character = scene.CreateObject("Character");
    character.transform().SetPosition({-10.0f, 0.0f, 5.0f});
    walker = &character.AddComponent<Walker>();
    walker->agent = &character.AddComponent<NavMeshAgent>();
  });
  engine.scenes().Register("Empty", [](Scene&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Hall"));
  EXPECT_TRUE(nav().hasNavMesh());
  engine.RunFrame(kFrame);
  EXPECT_TRUE(walker->accepted);
  EXPECT_LE(RunUntil([&] { return walker->agent->arrived(); }, 500), 500);

  // Unloading drops the mesh and the crowd; nothing dangles.
  ASSERT_TRUE(engine.LoadSceneNow("Empty"));
  EXPECT_FALSE(nav().hasNavMesh());
  EXPECT_EQ(nav().activeAgentCount(), 0);
  RunFrames(3);
  ASSERT_TRUE(engine.LoadSceneNow("Hall"));
  EXPECT_TRUE(nav().hasNavMesh());
  EXPECT_EQ(nav().activeAgentCount(), 1);
}

}  // namespace
}  // namespace eng
