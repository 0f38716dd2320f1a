#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "HallWorld.h"
#include "characters/CraftersScript.h"
#include "characters/CraftersTriggerScript.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "player/PlayerScript.h"

namespace orbel::test {
namespace {

// One frame of lag either way at each change of look (a look is judged in physics steps, anger
// counted in frames), plus the first run's step with the body not yet shown.
constexpr float kLookSlack = 0.04f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

/// Crafters awake and looked at by the player, with `notebooks` collected.
void WakeLookedAt(CraftersWorld& w, int notebooks) {
  w.gc->notebooks = notebooks;
  w.Activate();
  w.Frame();
}

TEST(CraftersScriptTest, LooksCountOnlyOnceEveryNotebookIsIn) {
  struct Case {
    int notebooks;
    bool angers;
  };
  for (const Case c : {Case{0, false}, Case{6, false}, Case{7, true}}) {
    SCOPED_TRACE(::testing::Message() << c.notebooks << " notebooks");
    CraftersWorld w;
    WakeLookedAt(w, c.notebooks);
    ASSERT_TRUE(w.BodyShown()) << "far from the player and at its destination";
    w.Seconds(3.0f);
    EXPECT_EQ(w.crafters->angry, c.angers);
    EXPECT_EQ(w.crafters->gettingAngry, c.angers);
    if (!c.angers) {
      EXPECT_FLOAT_EQ(w.crafters->anger, 0.0f) << "nor calms below 0 before the last notebook";
      EXPECT_EQ(w.picture->sprite, w.calmSprite);
    }
  }
}

// 0.6 s of looking, 1 s away (anger 0.5), then 0.5 s back reaches 1.
TEST(CraftersScriptTest, AngerGrowsWhileLookedAtAndFadesSlowlyOtherwise) {
  CraftersWorld w;
  WakeLookedAt(w, 7);
  w.Seconds(0.6f);
  EXPECT_TRUE(w.crafters->gettingAngry);
  EXPECT_NEAR(w.crafters->anger, 0.6f, kLookSlack);

  w.LookDownTheHall(false);
  w.Seconds(1.0f);
  EXPECT_FALSE(w.crafters->gettingAngry);
  EXPECT_NEAR(w.crafters->anger, 0.5f, kLookSlack);

  w.LookDownTheHall(true);
  w.Seconds(0.4f);
  EXPECT_FALSE(w.crafters->angry);
  w.Seconds(0.2f);
  EXPECT_TRUE(w.crafters->angry);
}

// Any of these makes a step count as not looked at: anger falls by 0.1 a second.
TEST(CraftersScriptTest, LookNeedsLineOfSightScreenAndShownBody) {
  struct Case {
    const char* name;
    void (*apply)(CraftersWorld&);
  };
  const Case cases[] = {
      {"a wall in between",
       [](CraftersWorld& w) {
         w.Box("Wall", {0.0f, 2.0f, 35.0f}, {60.0f, 6.0f, 1.0f});
       }},
      {"Crafters off screen", [](CraftersWorld& w) { w.LookDownTheHall(false); }},
      // Closer than 60 units the body hides, though the player still has it in sight.
      {"the body hidden",
       [](CraftersWorld& w) {
         w.playerObject->transform().SetPosition({0.0f, 0.0f, 20.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CraftersWorld w;
    WakeLookedAt(w, 7);
    w.Seconds(0.5f);
    ASSERT_TRUE(w.crafters->gettingAngry);
    const float before = w.crafters->anger;
    c.apply(w);
    w.Seconds(2.0f);
    EXPECT_FALSE(w.crafters->gettingAngry);
    EXPECT_FALSE(w.crafters->angry);
    EXPECT_NEAR(w.crafters->anger, before - 0.2f, kLookSlack);
  }
}

// A ray that hits nothing changes nothing: the last look goes on counting, even off screen.
TEST(CraftersScriptTest, OpenSkyKeepsTheLastLook) {
  CraftersWorld w;
  WakeLookedAt(w, 7);
  w.Seconds(0.5f);
  ASSERT_TRUE(w.crafters->gettingAngry);
  w.crafters->mask = eng::LayerMask::kNothing;
  w.LookDownTheHall(false);
  w.Seconds(0.7f);
  EXPECT_TRUE(w.crafters->gettingAngry);
  EXPECT_TRUE(w.crafters->angry);
}

TEST(CraftersScriptTest, AngryCraftersRushesEverFasterAndIgnoresSteering) {
  CraftersWorld w;
  WakeLookedAt(w, 7);
  while (!w.crafters->angry && w.engine.time().time() < 3.0)
    w.Frame();
  ASSERT_TRUE(w.crafters->angry);
  EXPECT_EQ(w.picture->sprite, w.angrySprite);
  EXPECT_EQ(w.Playing(w.intro), 1);
  EXPECT_EQ(w.Playing(w.loop), 0) << "the loop waits for the intro";

  const float speed = w.agent->speed;
  w.Seconds(0.5f);
  EXPECT_NEAR(w.agent->speed, speed + 30.0f, 1.0f);
  EXPECT_LT(FlatDistance(w.agent->destination(), w.playerObject->transform().position()), 1.0f);
  EXPECT_TRUE(w.BodyShown()) << "shown however near the player";

  w.crafters->GiveLocation({20.0f, 0.0f, 140.0f}, true);
  EXPECT_LT(FlatDistance(w.agent->destination(), w.playerObject->transform().position()), 1.0f);
  EXPECT_FLOAT_EQ(w.crafters->forceShowTimeForTest(), 0.0f);

  // The intro over, the loop follows, again and again.
  w.crafters->mask = eng::LayerMask::kNothing;  // no more looks needed
  w.playerObject->transform().SetPosition({0.0f, 0.0f, -40.0f});
  w.Seconds(0.6f);
  EXPECT_EQ(w.Playing(w.intro), 0);
  EXPECT_EQ(w.Playing(w.loop), 1);
}

// On contact the player lands at (5, 80) facing the teacher, put at (5, 125); Crafters is gone,
// also when the controller does not know it.
TEST(CraftersScriptTest, ContactMovesPlayerAndTeacherAndCraftersIsGone) {
  for (bool controllerKnowsCrafters : {true, false}) {
    SCOPED_TRACE(controllerKnowsCrafters ? "controller wired" : "controller without Crafters");
    CraftersWorld w;
    if (!controllerKnowsCrafters)
      w.gc->crafters = nullptr;
    // The player script keeps its own heading; the turn must outlast its next physics steps.
    w.playerObject->AddComponent<PlayerScript>();
    w.playerObject->transform().LookAt({-10.0f, 0.0f, 0.0f});
    WakeLookedAt(w, 7);
    while (w.craftersObject->activeSelf() && w.engine.time().time() < 6.0)
      w.Frame();
    ASSERT_FALSE(w.craftersObject->activeSelf()) << "the rush never reached the player";

    const glm::vec3 p = w.playerObject->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 80.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f) << "at its own height";
    const glm::vec3 t = w.teacherObject->transform().position();
    EXPECT_LT(FlatDistance(t, {5.0f, 0.0f, 125.0f}), 0.5f) << "the teacher is there at once";

    w.Frames(10);
    EXPECT_LT(FlatDistance(w.teacherObject->transform().position(), {5.0f, 0.0f, 125.0f}), 0.5f);
    const glm::vec3 forward = w.playerObject->transform().forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f) << "facing the teacher, straight up the hall";
    EXPECT_NEAR(forward.y, 0.0f, 1e-3f);
    EXPECT_LT(FlatDistance(w.playerObject->transform().position(), p), 0.5f);
    EXPECT_FALSE(w.craftersObject->activeSelf()) << "gone for good";
  }
}

TEST(CraftersScriptTest, ContactWithACalmCraftersDoesNothingUntilItTurnsAngry) {
  CraftersWorld w;
  WakeLookedAt(w, 6);
  w.craftersObject->transform().SetPosition({0.0f, 0.0f, 1.0f});
  w.Seconds(0.5f);
  EXPECT_TRUE(w.craftersObject->activeSelf());
  EXPECT_LT(FlatDistance(w.playerObject->transform().position(), {0.0f, 0.0f, 0.0f}), 0.1f);
  EXPECT_LT(FlatDistance(w.teacherObject->transform().position(), {20.0f, 0.0f, 40.0f}), 0.1f);

  // Turning angry while already touching the player catches it without a new entry.
  w.crafters->angry = true;
  w.Frames(3);
  EXPECT_FALSE(w.craftersObject->activeSelf());
  EXPECT_FLOAT_EQ(w.playerObject->transform().position().z, 80.0f);
}

// Walking into a steering volume sends Crafters to its go target; walking out, to its flee
// target, and the body shows for 3 seconds whatever the distances.
TEST(CraftersScriptTest, SteeringVolumesSendCraftersAndLeavingShowsIt) {
  CraftersWorld w;
  eng::GameObject& go = w.engine.CreateObject("Go");
  go.transform().SetPosition({10.0f, 0.0f, 100.0f});
  eng::GameObject& flee = w.engine.CreateObject("Flee");
  flee.transform().SetPosition({-10.0f, 0.0f, 130.0f});
  eng::GameObject& volume = w.Box("Steer", {0.0f, 1.5f, 30.0f}, {10.0f, 3.0f, 4.0f});
  volume.GetComponent<eng::BoxCollider>()->SetTrigger(true);
  auto& steer = volume.AddComponent<CraftersTriggerScript>();
  steer.goTarget = &go.transform();
  steer.fleeTarget = &flee.transform();
  steer.crafters = w.crafters;
  w.playerObject->transform().SetPosition({0.0f, 0.0f, 40.0f});  // 30 units: body hidden
  WakeLookedAt(w, 0);
  w.Frame();
  EXPECT_FALSE(w.BodyShown());

  w.playerObject->transform().SetPosition({0.0f, 0.0f, 30.0f});
  w.Frames(3);
  EXPECT_LT(FlatDistance(w.agent->destination(), go.transform().position()), 0.5f);
  EXPECT_FLOAT_EQ(w.crafters->forceShowTimeForTest(), 0.0f);

  w.playerObject->transform().SetPosition({0.0f, 0.0f, 40.0f});
  w.Frames(3);
  EXPECT_LT(FlatDistance(w.agent->destination(), flee.transform().position()), 0.5f);
  EXPECT_GT(w.crafters->forceShowTimeForTest(), 2.9f);
  EXPECT_TRUE(w.BodyShown());
  w.Seconds(2.5f);
  EXPECT_TRUE(w.BodyShown());
  w.Seconds(1.0f);
  EXPECT_FALSE(w.BodyShown()) << "on its way, and near the player";
}

}  // namespace
}  // namespace orbel::test
