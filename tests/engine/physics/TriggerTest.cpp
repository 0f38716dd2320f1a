#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A trigger volume "zone" at the origin and a kinematic ball "ball" parked outside it; both
// carry probes writing to one journal.
class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() {
    zone = &AddBox(engine, "zone", glm::vec3(0.0f), glm::vec3(2.0f), true);
    zoneProbe = &zone->gameObject().AddComponent<TriggerProbe>(journal, "zone");
    ball = &AddBall(engine, "ball", kOutside, true);
    ballProbe = &ball->gameObject().AddComponent<TriggerProbe>(journal, "ball");
    Step(engine);
  }

  void MoveBall(const glm::vec3& p) { ball->transform().SetPosition(p); }
  // The journal so far, emptied.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  static constexpr glm::vec3 kOutside{5.0f, 0.0f, 0.0f};
  Engine engine;
  std::vector<std::string> journal;
  BoxCollider* zone = nullptr;
  RigidBody* ball = nullptr;
  TriggerProbe* zoneProbe = nullptr;
  TriggerProbe* ballProbe = nullptr;
};

TEST_F(TriggerTest, EnterAndStayInFirstStepThenStayThenOneExit) {
  EXPECT_THAT(Take(), IsEmpty());

  MoveBall(glm::vec3(0.5f, 0.0f, 0.0f));
  Step(engine);
  const auto first = Take();
  // Each side: enter before stay, both in the step the contact begins.
  EXPECT_THAT(first, ::testing::UnorderedElementsAre("zone.Enter(ball)", "ball.Enter(zone)",
                                                     "zone.Stay(ball)", "ball.Stay(zone)"));
  auto pos = [&](const std::string& s) { return std::find(first.begin(), first.end(), s); };
  EXPECT_LT(pos("zone.Enter(ball)"), pos("zone.Stay(ball)"));
  EXPECT_LT(pos("ball.Enter(zone)"), pos("ball.Stay(zone)"));

  Step(engine, 2);
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("zone.Stay(ball)", "ball.Stay(zone)",
                                                      "zone.Stay(ball)", "ball.Stay(zone)"));

  MoveBall(kOutside);
  Step(engine);
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("zone.Exit(ball)", "ball.Exit(zone)"));
  Step(engine, 3);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, OverlappingBoundsWithoutTouchingShapesIsNoContact) {
  // The ball's box overlaps the zone's corner region, the ball itself does not.
  MoveBall(glm::vec3(1.4f, 1.4f, 0.0f));
  Step(engine, 2);
  EXPECT_THAT(Take(), IsEmpty());
  MoveBall(glm::vec3(1.3f, 1.3f, 0.0f));  // now 0.42 from the corner, inside the 0.5 radius
  Step(engine);
  EXPECT_THAT(Take(), ::testing::Contains("zone.Enter(ball)"));
}

TEST_F(TriggerTest, DisabledComponentsAndInactiveObjectsAreNotCalled) {
  zoneProbe->SetEnabled(false);
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  EXPECT_THAT(Take(), ElementsAre("ball.Enter(zone)", "ball.Stay(zone)"));
  zoneProbe->SetEnabled(true);
  Step(engine);
  // Its contact was already entered: the probe joins in at stay.
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("zone.Stay(ball)", "ball.Stay(zone)"));
}

TEST_F(TriggerTest, NoCallsWhileTimeScaleIsZero) {
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  Take();
  engine.time().SetTimeScale(0.0f);
  MoveBall(kOutside);
  Step(engine, 5);
  MoveBall(glm::vec3(0.0f));
  Step(engine, 5);
  EXPECT_THAT(Take(), IsEmpty());
  engine.time().SetTimeScale(1.0f);
  Step(engine);
  // The contact never ended in game time: it just goes on.
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("zone.Stay(ball)", "ball.Stay(zone)"));
}

// Ways the ball can leave the world while inside the zone: the zone hears of it once, and
// never again afterwards.
struct LeaveCase {
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::function<void(Engine&, RigidBody&)> leave;
  std::function<void(Engine&, RigidBody&)> comeBack;  // null when it cannot
};

class TriggerLeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, OtherSideGetsOneExit) {
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  Take();

  GetParam().leave(engine, *ball);
  // The exit comes by the end of this frame at the latest; a destroy waits for the end of the
  // frame, so that frame's step may still report the contact before it.
  Step(engine);
  const auto calls = Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "zone.Exit(ball)");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "zone.Exit(ball)"), 1);
  Step(engine, 3);
  EXPECT_THAT(Take(), IsEmpty());

  if (GetParam().comeBack) {
    GetParam().comeBack(engine, *ball);
    Step(engine);
    EXPECT_THAT(Take(), ::testing::Contains("zone.Enter(ball)"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(LeaveCase{"ColliderDisabled",
                                [](Engine&, RigidBody& b) {
                                  b.gameObject().GetComponent<SphereCollider>()->SetEnabled(false);
                                },
                                [](Engine&, RigidBody& b) {
                                  b.gameObject().GetComponent<SphereCollider>()->SetEnabled(true);
                                }},
                      LeaveCase{"ObjectDeactivated",
                                [](Engine&, RigidBody& b) { b.gameObject().SetActive(false); },
                                [](Engine&, RigidBody& b) { b.gameObject().SetActive(true); }},
                      LeaveCase{"ObjectDestroyed",
                                [](Engine& e, RigidBody& b) { e.Destroy(b.gameObject()); },
                                nullptr},
                      LeaveCase{"ColliderDestroyed",
                                [](Engine& e, RigidBody& b) {
                                  e.Destroy(*b.gameObject().GetComponent<SphereCollider>());
                                },
                                nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TriggerTest, DisabledColliderExitComesAtOnceOutsideAStep) {
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  Take();
  ball->gameObject().GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("zone.Exit(ball)"));
}

TEST_F(TriggerTest, DestroyedZoneGivesBallAnExitAndItsOwnComponentsNoMoreCalls) {
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  Take();
  engine.Destroy(zone->gameObject());
  Step(engine);
  // The step before the destroy is applied still finds the contact, but a queued object's
  // components are not called.
  EXPECT_THAT(Take(), ElementsAre("ball.Stay(zone)", "ball.Exit(zone)"));
  Step(engine, 2);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_TRUE(engine.physics().colliders().size() == 1);
}

TEST_F(TriggerTest, CallbackThatDisablesTheOtherColliderEndsTheContactCleanly) {
  zoneProbe->onEnter = [](Collider& other) { other.SetEnabled(false); };
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  const auto calls = Take();
  // Whatever side went first, the zone's enter is followed by its exit and nobody stays.
  auto enter = std::find(calls.begin(), calls.end(), "zone.Enter(ball)");
  ASSERT_NE(enter, calls.end());
  ASSERT_NE(enter + 1, calls.end());
  EXPECT_EQ(*(enter + 1), "zone.Exit(ball)");
  for (const auto& c : calls)
    EXPECT_EQ(c.find("Stay"), std::string::npos) << c;
  Step(engine, 2);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, CallbacksMayDestroyAndCreateColliders) {
  int made = 0;
  zoneProbe->onEnter = [&](Collider& other) {
    engine.Destroy(other.gameObject());
    AddBox(engine, "spawn" + std::to_string(made++), glm::vec3(0.0f), glm::vec3(1.0f), true);
  };
  MoveBall(glm::vec3(0.0f));
  Step(engine);
  EXPECT_THAT(Take(), ::testing::Contains("zone.Exit(ball)"));
  Step(engine, 2);  // the spawned triggers touch only static colliders: nothing to report
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(made, 1);
}

TEST(TriggerRules, ContactNeedsATriggerAndARigidBody) {
  Engine engine;
  std::vector<std::string> journal;
  // Two static colliders, one a trigger: no rigid body, no calls.
  AddBox(engine, "wall", glm::vec3(0.0f), glm::vec3(1.0f));
  AddBox(engine, "zone", glm::vec3(0.0f), glm::vec3(2.0f), true)
      .gameObject()
      .AddComponent<TriggerProbe>(journal, "zone");
  // A solid ball and a solid wall: contact, but no trigger.
  RigidBody& solid = AddBall(engine, "solid", glm::vec3(10.0f, 0.0f, 0.0f), true);
  solid.gameObject().AddComponent<TriggerProbe>(journal, "solid");
  AddBox(engine, "wall2", glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(1.0f));
  Step(engine, 2);
  EXPECT_THAT(journal, IsEmpty());
}

TEST(TriggerRules, TriggerOnABodyMeetsAStaticTriggerAndCallsTheBodysObject) {
  // A player-like body: a solid capsule on the body's object and a trigger on a child.
  Engine engine;
  std::vector<std::string> journal;
  GameObject& player = engine.CreateObject("player");
  player.transform().SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
  player.AddComponent<CapsuleCollider>();
  auto& body = player.AddComponent<RigidBody>();
  body.SetKinematic(true);
  player.AddComponent<TriggerProbe>(journal, "player");
  GameObject& sensor = engine.CreateObject("sensor");
  sensor.transform().SetParent(&player.transform(), false);
  sensor.AddComponent<SphereCollider>().SetTrigger(true);
  sensor.AddComponent<TriggerProbe>(journal, "sensor");
  BoxCollider& exit = AddBox(engine, "exit", glm::vec3(0.0f), glm::vec3(1.0f), true);
  exit.gameObject().AddComponent<TriggerProbe>(journal, "exit");
  Step(engine);
  ASSERT_THAT(journal, IsEmpty());

  player.transform().SetPosition(glm::vec3(0.0f));
  Step(engine);
  // The exit meets both the capsule and the sensor; the body's own object hears of both.
  EXPECT_THAT(journal, ::testing::IsSupersetOf({"exit.Enter(player)", "exit.Enter(sensor)",
                                                "sensor.Enter(exit)", "player.Enter(exit)"}));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "player.Enter(exit)"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "sensor.Enter(exit)"), 1);
}

TEST(TriggerRules, DynamicBodyFlyingThroughATrigger) {
  // Like a thrown spray: a dynamic body with only a trigger collider, driven by velocity.
  Engine engine;
  std::vector<std::string> journal;
  GameObject& spray = engine.CreateObject("spray");
  spray.transform().SetPosition(glm::vec3(-3.0f, 0.0f, 0.0f));
  spray.AddComponent<SphereCollider>().SetTrigger(true);
  auto& body = spray.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
  RigidBody& npc = AddBall(engine, "npc", glm::vec3(0.0f), true);
  npc.gameObject().AddComponent<TriggerProbe>(journal, "npc");
  int steps = 0;
  while (std::count(journal.begin(), journal.end(), "npc.Exit(spray)") == 0 && steps < 100) {
    Step(engine);
    ++steps;
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "npc.Enter(spray)"), 1);
  EXPECT_GE(std::count(journal.begin(), journal.end(), "npc.Stay(spray)"), 5);
  EXPECT_LT(steps, 100);
  EXPECT_GT(spray.transform().position().x, 0.9f);
}

TEST(TriggerRules, AZoneAtRestHearsWhatAZoneOnABodyHears) {
  // Two like volumes on one spot: "rest" is static, "ride" sits on a kinematic body that never
  // moves. A zone at rest only tries what moves with a body; a zone on a body asks the whole
  // world. Crowds of balls and two-part bodies come and go: both zones must hear alike about
  // them, enters and stays in the same order (exits go in no set order).
  Engine engine;
  std::vector<std::string> journal;
  AddBox(engine, "wall", glm::vec3(0, 0, 2), glm::vec3(6, 6, 0.2f));
  AddBox(engine, "rest", glm::vec3(0.0f), glm::vec3(4.0f), true)
      .gameObject()
      .AddComponent<TriggerProbe>(journal, "rest");
  GameObject& ride = engine.CreateObject("ride");
  ride.AddComponent<RigidBody>().SetKinematic(true);
  auto& rideBox = ride.AddComponent<BoxCollider>();
  rideBox.SetSize(glm::vec3(4.0f));
  rideBox.SetTrigger(true);
  ride.AddComponent<TriggerProbe>(journal, "ride");
  std::vector<Transform*> movers;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "ball" + std::to_string(i);
    RigidBody& ball = AddBall(engine, name, glm::vec3(20, 0, 0), true, 0.3f);
    if (i % 4 == 0)  // a sensor around it, as the player has
      ball.gameObject().AddComponent<SphereCollider>().SetTrigger(true);
    movers.push_back(&ball.transform());
  }
  for (int i = 0; i < 3; ++i) {
    GameObject& pair = engine.CreateObject("pair" + std::to_string(i));
    pair.transform().SetPosition(glm::vec3(-20, 0, 0));
    pair.AddComponent<RigidBody>().SetKinematic(true);
    pair.AddComponent<SphereCollider>().SetRadius(0.3f);
    GameObject& part = engine.CreateObject("part" + std::to_string(i));
    part.transform().SetParent(&pair.transform(), false);
    part.transform().SetLocalPosition(glm::vec3(0.6f, 0, 0));
    part.AddComponent<BoxCollider>().SetSize(glm::vec3(0.4f));
    movers.push_back(&pair.transform());
  }
  Step(engine);
  journal.clear();

  // One zone's calls about the movers, without its own name: "Enter(ball3)".
  const auto heard = [&journal](const std::string& zone, bool exits) {
    std::vector<std::string> calls;
    for (const std::string& call : journal) {
      const bool exit = call.find(".Exit(") != std::string::npos;
      const bool aboutMover = call.find("(ball") != std::string::npos ||
                              call.find("(pair") != std::string::npos ||
                              call.find("(part") != std::string::npos;
      if (call.rfind(zone + ".", 0) == 0 && aboutMover && exit == exits)
        calls.push_back(call.substr(zone.size() + 1));
    }
    if (exits)
      std::sort(calls.begin(), calls.end());
    return calls;
  };
  std::mt19937 random(3);
  std::uniform_real_distribution<float> inside(-2.2f, 2.2f);
  std::bernoulli_distribution moves(0.4);
  size_t enters = 0;
  for (int step = 0; step < 40; ++step) {
    for (Transform* t : movers) {
      if (moves(random)) {
        const float z = step % 9 == 8 ? 30.0f : inside(random);  // now and then, all out
        t->SetPosition(glm::vec3(inside(random), inside(random), z));
      }
    }
    Step(engine);
    ASSERT_EQ(heard("rest", false), heard("ride", false)) << "step " << step;
    ASSERT_EQ(heard("rest", true), heard("ride", true)) << "step " << step;
    const auto calls = heard("rest", false);
    enters +=
        static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
          return c.rfind("Enter(", 0) == 0;
        }));
    journal.clear();
  }
  EXPECT_GT(enters, 30u);
}

}  // namespace
}  // namespace eng::test
