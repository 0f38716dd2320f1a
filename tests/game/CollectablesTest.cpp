/*
 * Checks in a running school scene how notebooks, pickups, gates and exit triggers respond to the
 * player. Reach tests put an object before the camera, press Action and read the controller's
 * counters and item slots, while trigger tests deliver the enter call straight to the component
 * with a chosen collider. The fixture builds a new school for each test, so counts and items do
 * not carry over. Distances rely on the player standing at the origin with the camera 4 units
 * above.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ExitTriggerScript.h"
#include "game/NearExitTriggerScript.h"
#include "game/PickupAnimationScript.h"
#include "game/PickupScript.h"
#include "game/SchoolFixture.h"
#include "support/LogCapture.h"

namespace orbel::test {
namespace {

class CollectablesTest : public ::testing::Test {
 protected:
  void SetUp() override { s.Frame(); }

  /// A unit box straight ahead of the camera (4 units up, looking along +Z).
  eng::GameObject& Ahead(const std::string& name, float z) {
    eng::GameObject& o = s.engine.CreateObject(name);
    o.transform().SetPosition({0.0f, 4.0f, z});
    o.AddComponent<eng::BoxCollider>();
    return o;
  }

  PickupScript& Pickup(eng::GameObject& on) {
    auto& p = on.AddComponent<PickupScript>();
    p.gc = s.gc;
    p.player = &s.playerObject->transform();
    return p;
  }

  // Picks the player's collider by its trigger flag alone, so the same call can be made with the
  // sensor or the solid body. It throws when neither matches, as a reference has no empty value to
  // hand back.
  eng::Collider& PlayerSensor(bool trigger) {
    for (auto* c : s.playerObject->GetComponents<eng::Collider>()) {
      if (c->isTrigger() == trigger)
        return *c;
    }
    throw std::logic_error("the player has both colliders");
  }

  School s;
};

TEST_F(CollectablesTest, NotebookTakesItsReferencesFromTheRegistry) {
  NotebookScript& nb = *s.notebooks[0];
  EXPECT_EQ(DataBase::instance, s.registry);
  EXPECT_EQ(nb.gc.get(), s.gc);
  EXPECT_EQ(nb.player.get(), &s.playerObject->transform());
}

TEST_F(CollectablesTest, NotebookIsTakenOnlyStrictlyCloserThanItsReach) {
  NotebookScript& nb = *s.notebooks[0];
  nb.transform().SetPosition({0.0f, 4.0f, 3.0f});  // 5 units from the player
  // The distance is sqrt(16 + 9) = 5, so a reach of 5 fails the strict comparison and 5.01 passes
  // it.
  nb.openingDistance = 5.0f;
  s.Press("Action");
  EXPECT_TRUE(nb.gameObject().activeSelf());
  EXPECT_EQ(s.gc->notebooks, 0);

  nb.openingDistance = 5.01f;
  s.Press("Action");
  EXPECT_FALSE(nb.gameObject().activeSelf());
  EXPECT_EQ(s.gc->notebooks, 1);
  EXPECT_EQ(s.notebookCount->text, "1/7");
  EXPECT_TRUE(s.quiz->activeSelf());
}

TEST_F(CollectablesTest, NotebookIsTakenWhileTheGameIsPaused) {
  NotebookScript& nb = *s.notebooks[0];
  nb.transform().SetPosition({0.0f, 4.0f, 3.0f});
  s.Press("Pause");
  ASSERT_FLOAT_EQ(s.engine.time().timeScale(), 0.0f);
  s.Press("Action");
  EXPECT_FALSE(nb.gameObject().activeSelf());
  EXPECT_EQ(s.gc->notebooks, 1);
}

TEST_F(CollectablesTest, ANotebookInReachIsTakenWhileTheViewIsOnAnotherNotebook) {
  // The notebook in view is about 50.2 units away and the other one 3, so distance decides which
  // is taken, not which one the view rests on.
  s.notebooks[0]->transform().SetPosition({0.0f, 4.0f, 50.0f});  // seen, far away
  s.notebooks[1]->transform().SetPosition({3.0f, 0.0f, 0.0f});   // unseen, close
  s.Press("Action");
  EXPECT_TRUE(s.notebooks[0]->gameObject().activeSelf());
  EXPECT_FALSE(s.notebooks[1]->gameObject().activeSelf());
  EXPECT_EQ(s.gc->notebooks, 1);
}

TEST_F(CollectablesTest, PickupsGiveTheirItemsByName) {
  const std::pair<const char*, int> table[] = {
      {"Pickup_EnergyFlavoredZestyBar", 1},
      {"Pickup_YellowDoorLock", 2},
      {"Pickup_Key", 3},
      {"Pickup_BSODA", 4},
      {"Pickup_Quarter", 5},
      {"Pickup_Tape", 6},
      {"Pickup_AlarmClock", 0},
      {"Notebook", 0},
  };
  for (const auto& [name, id] : table)
    EXPECT_EQ(PickupScript::ItemForName(name), id) << name;
}

TEST_F(CollectablesTest, PickupIsTakenOnlyStrictlyWithinTenUnits) {
  eng::GameObject& key = Ahead("Pickup_Key", 8.0f);  // sqrt(64 + 16) < 10 from the player
  Pickup(key);
  s.Press("Action");
  EXPECT_FALSE(key.activeSelf());
  EXPECT_EQ(s.gc->item[0], 3);

  // Exactly 10 units between the player and the pickup's own object: not taken.
  eng::GameObject& tape = Ahead("Pickup_Tape", 6.0f);
  // The component sits on an object without a collider, so the press hits the tape while the
  // distance is measured from the holder.
  PickupScript& distant = Pickup(s.engine.CreateObject("TapeHolder"));
  distant.transform().SetPosition({0.0f, 0.0f, 10.0f});
  s.Press("Action");
  EXPECT_TRUE(tape.activeSelf());
  distant.transform().SetPosition({0.0f, 0.0f, 9.99f});
  s.Press("Action");
  EXPECT_FALSE(tape.activeSelf());  // the hit object goes, not the pickup's own
  EXPECT_TRUE(distant.gameObject().activeSelf());
  EXPECT_EQ(s.gc->item[1], 6);
}

TEST_F(CollectablesTest, PickupBobsOnGameTime) {
  eng::GameObject& o = s.engine.CreateObject("Pickup_BSODA");
  o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  o.AddComponent<PickupAnimationScript>();
  s.Frames(10);
  // Read after the frames, so it is the time the last bob used. The offset of 0.125 * sin(10t)
  // keeps y between 1.875 and 2.125.
  const double t = s.engine.time().time();
  const glm::vec3 p = o.transform().localPosition();
  EXPECT_NEAR(p.y, 2.0f + 0.125f * static_cast<float>(std::sin(10.0 * t)), 1e-5f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  s.engine.time().SetTimeScale(0.0f);
  s.gc->ActivateLearningGame();  // keeps the controller from resetting the scale
  s.Frames(10);
  EXPECT_FLOAT_EQ(o.transform().localPosition().y, p.y);
}

TEST_F(CollectablesTest, GatesMoveTenUnitsAndShowTheMapOnlyWhenClosedInFinale) {
  EntranceScript& gate = *s.entrances[0];
  auto& wall = gate.gameObject().AddComponent<eng::SpriteRenderer>();
  auto plain = std::make_shared<eng::Sprite>();
  auto map = std::make_shared<eng::Sprite>();
  wall.sprite = plain;
  gate.wall = &wall;
  gate.map = map;
  const float y0 = gate.transform().position().y;
  // Moves are relative and add up: two lowerings give -20 and the raise after them brings the gate
  // to -10, with no clamp at an end position.
  gate.Lower();
  gate.Lower();
  EXPECT_FLOAT_EQ(gate.transform().position().y, y0 - 20.0f);
  EXPECT_EQ(wall.sprite, plain);
  gate.Raise();
  EXPECT_FLOAT_EQ(gate.transform().position().y, y0 - 10.0f);
  // Only the flag is set, which moves no gate by itself. The raise that follows shows that finale
  // mode alone does not bring up the map; it takes a lowering.
  s.gc->finaleMode = true;
  gate.Raise();
  EXPECT_EQ(wall.sprite, plain);
  gate.Lower();
  EXPECT_EQ(wall.sprite, map);
}

TEST_F(CollectablesTest, NearExitCountsOnlyThePlayersTriggerInFinaleForThreeExits) {
  std::array<NearExitTriggerScript*, 4> near{};
  for (int i = 0; i < 4; ++i) {
    near[i] = &s.engine.CreateObject("NearExit").AddComponent<NearExitTriggerScript>();
    near[i]->gc = s.gc;
    near[i]->es = s.entrances[i];
  }
  eng::Collider& sensor = PlayerSensor(true);
  eng::Collider& solid = PlayerSensor(false);

  eng::ComponentCalls::TriggerEnter(*near[0], sensor);  // not finale mode yet
  EXPECT_EQ(s.gc->exitsReached, 0);

  s.gc->ActivateFinaleMode();
  // Taken once finale mode has begun, so that any movement at its start stays out of the 10-unit
  // comparison.
  const float y0 = s.entrances[0]->transform().position().y;
  eng::ComponentCalls::TriggerEnter(*near[0], solid);
  EXPECT_EQ(s.gc->exitsReached, 0);
  {
    eng::test::LogCapture log;
    eng::ComponentCalls::TriggerEnter(*near[0], sensor);
    EXPECT_EQ(log.Count("Trigger Player Player 0 True"), 1);
  }
  EXPECT_EQ(s.gc->exitsReached, 1);
  EXPECT_FLOAT_EQ(s.entrances[0]->transform().position().y, y0 - 10.0f);

  eng::GameObject& teacher = s.engine.CreateObject("Principal");
  auto& npcSensor = teacher.AddComponent<eng::SphereCollider>();
  npcSensor.SetTrigger(true);
  eng::ComponentCalls::TriggerEnter(*near[1], npcSensor);  // not tagged "Player"
  EXPECT_EQ(s.gc->exitsReached, 1);

  eng::ComponentCalls::TriggerEnter(*near[1], sensor);
  eng::ComponentCalls::TriggerEnter(*near[2], sensor);
  EXPECT_EQ(s.gc->exitsReached, 3);
  // Three exits have been counted by now, so the fourth entry must neither add to the count nor
  // lower its gate.
  const float y3 = s.entrances[3]->transform().position().y;
  eng::ComponentCalls::TriggerEnter(*near[3], sensor);
  EXPECT_EQ(s.gc->exitsReached, 3);
  EXPECT_FLOAT_EQ(s.entrances[3]->transform().position().y, y3);
}

TEST_F(CollectablesTest, ExitTriggerWinsWithSevenNotebooksAndThePlayersTrigger) {
  auto& exit = s.engine.CreateObject("Exit").AddComponent<ExitTriggerScript>();
  exit.gc = s.gc;
  // The count is written directly, which skips the finale start that a seventh collected notebook
  // brings. The two refusals each lack one condition: 6 notebooks with the right collider, then 7
  // with the solid one.
  s.gc->notebooks = 6;
  eng::ComponentCalls::TriggerEnter(exit, PlayerSensor(true));
  s.Frame();
  EXPECT_EQ(s.engine.activeScene().name(), "School");
  s.gc->notebooks = 7;
  eng::ComponentCalls::TriggerEnter(exit, PlayerSensor(false));
  s.Frame();
  EXPECT_EQ(s.engine.activeScene().name(), "School");
  // The winning entry comes last because it leaves the school that the exit and the player belong
  // to.
  eng::ComponentCalls::TriggerEnter(exit, PlayerSensor(true));
  s.Frame();
  EXPECT_EQ(s.engine.activeScene().name(), "Results");
}

}  // namespace
}  // namespace orbel::test
