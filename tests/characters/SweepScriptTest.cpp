#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "HallWorld.h"
#include "characters/SweepScript.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/BsodaEffectScript.h"
#include "player/PlayerScript.h"

namespace orbel::test {
namespace {

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

/// Runs frames until `done` holds or `seconds` have passed; true when it held.
template <class Done>
bool RunUntil(HallWorld& w, float seconds, Done done) {
  const int frames = static_cast<int>(seconds * 64.0f);
  for (int i = 0; i < frames; ++i) {
    if (done())
      return true;
    w.Frame();
  }
  return done();
}

// Wait 30 to 60 s at home, an outing of four hallway targets with the intro line, then home and
// a new wait counted from the turn, then the next outing.
TEST(SweepScriptTest, WaitsAtHomeThenSweepsFourHallwayTargetsAndReturns) {
  for (unsigned seed : {3u, 7u, 11u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    SweepWorld w(seed);
    w.Activate();
    w.Frame();
    const float wait = w.sweep->waitTime;
    EXPECT_GE(wait, 30.0f - SweepWorld::kDt);
    EXPECT_LE(wait, 60.0f);
    EXPECT_FALSE(w.sweep->active);
    EXPECT_FALSE(w.agent->hasDestination()) << "standing at home";

    // The first outing begins once the wait has run out.
    w.Seconds(wait - 0.1f);
    EXPECT_FALSE(w.sweep->active);
    EXPECT_EQ(w.Playing(w.intro), 0);
    ASSERT_TRUE(RunUntil(w, 0.2f, [&] { return w.sweep->active; }));
    EXPECT_EQ(w.sweep->wanders, 1);
    EXPECT_EQ(w.Playing(w.intro), 1);

    // Record each pick: only the two hallway spots come up, and never the third spot.
    std::vector<int> picks{1};
    const glm::vec3 hallEnd = w.locations[2]->transform().position();
    ASSERT_TRUE(RunUntil(w, 30.0f, [&] {
      if (w.sweep->wanders != picks.back())
        picks.push_back(w.sweep->wanders);
      EXPECT_GT(FlatDistance(w.agent->destination(), hallEnd), 1.0f);
      return !w.sweep->active;
    }));
    EXPECT_EQ(picks, (std::vector<int>{1, 2, 3, 4, 5, 0}));

    // Home, walking included in the new wait.
    EXPECT_LT(FlatDistance(w.agent->destination(), SweepWorld::kHome), 0.5f);
    const float secondWait = w.sweep->waitTime;
    EXPECT_GE(secondWait, 30.0f - 2 * SweepWorld::kDt);
    EXPECT_LE(secondWait, 60.0f);
    w.Seconds(5.0f);
    EXPECT_LT(FlatDistance(w.sweepObject->transform().position(), SweepWorld::kHome), 0.6f);
    EXPECT_FALSE(w.sweep->active);

    w.Seconds(secondWait - 5.1f);
    EXPECT_FALSE(w.sweep->active);
    ASSERT_TRUE(RunUntil(w, 0.2f, [&] { return w.sweep->active; }));
    EXPECT_EQ(w.sweep->wanders, 1);
    EXPECT_EQ(w.Playing(w.intro), 1);
  }
}

/// Sweep sent out at once, towards the hallway spots straight up the hall from its home.
void StartOuting(SweepWorld& w) {
  w.Activate();
  w.Frame();
  w.sweep->waitTime = 0.0f;
}

// A character in Sweep's way is carried at Sweep's velocity while they touch, and Sweep says its
// line on meeting it.
TEST(SweepScriptTest, CarriesACharacterItMeetsAndSaysItsLine) {
  SweepWorld w;
  eng::GameObject& npc = w.Character("Playtime", {0.0f, 0.0f, 24.0f}, 0.0f);
  npc.SetTag("NPC");
  npc.SetLayer(0);
  auto& push = npc.AddComponent<BsodaEffectScript>();
  StartOuting(w);

  ASSERT_TRUE(RunUntil(w, 2.0f, [&] { return push.inBsodaForTest(); }));
  EXPECT_EQ(w.Playing(w.sweepLine), 1);
  w.Frames(2);
  ASSERT_TRUE(push.inBsodaForTest());
  const glm::vec3 sweepVelocity = w.agent->velocity();
  EXPECT_GT(glm::length(sweepVelocity), 1.0f);
  EXPECT_LT(glm::distance(push.otherVelocityForTest(), sweepVelocity), 1.0f);
  EXPECT_GT(npc.transform().position().z, 24.5f) << "carried up the hall";
}

TEST(SweepScriptTest, SweepsThePlayerAlongAndSaysItsLine) {
  SweepWorld w;
  w.playerObject->transform().SetPosition({0.0f, 0.0f, 24.0f});
  auto& player = w.playerObject->AddComponent<PlayerScript>();
  player.gottaSweep = w.agent;
  StartOuting(w);

  ASSERT_TRUE(RunUntil(w, 2.0f, [&] { return player.sweeping; }));
  EXPECT_EQ(w.Playing(w.sweepLine), 1);
  w.Frames(3);
  ASSERT_TRUE(player.sweeping);
  EXPECT_LT(glm::distance(w.playerBody->velocity(), w.agent->velocity()), 1.0f);
}

}  // namespace
}  // namespace orbel::test
