// The real school, as its map builds it: everything a player must reach can be walked to from
// the start, the things every school needs are there, and the Bully waits out of reach.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "SandboxWorld.h"
#include "characters/AILocationSelectorScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"

namespace orbel::test {
namespace {

class School : public ::testing::Test {
 protected:
  // The engine is built from Config(), which reads dir_, so dir_ has to exist by then. Both
  // register calls come before the load, since a scene must be registered before it can be opened.
  School() : engine(Config()) {
    RegisterScreens(engine.scenes());
    RegisterSandbox(engine.scenes());
    EXPECT_TRUE(engine.LoadSceneNow(kSchoolScene));
    engine.RunFrame(1.0f / 60.0f);  // every Start has run; the navigation is baked
  }

  eng::EngineConfig Config() {
    eng::EngineConfig config;
    config.dataDir = dir_.path();
    config.seed = 11;
    return config;
  }

  // Returns matches in the order the scene holds them. The scene keeps ownership, so the pointers
  // are good only while it is loaded; with no match the list is empty.
  std::vector<eng::GameObject*> Named(const std::string& name, bool prefix = false) {
    std::vector<eng::GameObject*> found;
    for (const auto& o : engine.activeScene().objects()) {
      if (prefix ? o->name().starts_with(name) : o->name() == name)
        found.push_back(o.get());
    }
    return found;
  }
  // at(0) throws when there is no Player, so the test fails with an exception instead of reading
  // past an empty list.
  glm::vec3 PlayerStart() { return Named("Player").at(0)->transform().position(); }

  /// Whether the navigation mesh leads from the player's start to within `reach` of `target`
  /// (level), the way the player would walk there.
  ::testing::AssertionResult Reachable(const eng::GameObject& target, float reach) {
    const glm::vec3 at = target.transform().position();
    const eng::NavSystem& nav = engine.nav();
    const auto from = nav.SamplePosition(PlayerStart(), 2.0f);
    // The target's height is replaced by 0, so an item above the floor is judged by the floor
    // under it. With a reach of 3, walkable floor up to 3 units from that spot will do.
    const auto to = nav.SamplePosition({at.x, 0.0f, at.z}, reach);
    if (!from || !to)
      return ::testing::AssertionFailure() << target.name() << ": no floor near it";
    const eng::NavPath path = nav.CalculatePath(*from, *to);
    if (!path.complete)
      return ::testing::AssertionFailure() << target.name() << " at (" << at.x << ", " << at.z
                                           << ") cannot be walked to from the start";
    return ::testing::AssertionSuccess();
  }

  // Declared before the engine, so it is made first and destroyed last: the data folder outlives
  // the engine that uses it.
  ScratchDir dir_;
  eng::Engine engine;
};

TEST_F(School, HoldsWhatEverySchoolNeeds) {
  EXPECT_EQ(Named("Notebook").size(), 7u);
  for (const char* name : {"Player", "Main Camera", "GameController", "Orbel", "Principal",
                           "Playtime", "Bully", "Crafters", "Gotta Sweep", "Office Trigger"}) {
    EXPECT_EQ(Named(name).size(), 1u) << name;
  }
  for (const char* name : {"BSODAMachine", "ZestyMachine", "PayPhone", "TapePlayer"})
    EXPECT_GE(Named(name).size(), 1u) << name;
  // The trailing space belongs to the prefix, so an object named just "Near Exit" is not counted.
  EXPECT_EQ(Named("Near Exit ", true).size(), 4u);
  EXPECT_GE(Named("Door").size(), 10u) << "at least ten classrooms behind doors";
  EXPECT_GE(Named("SwingingDoor").size(), 2u) << "two pairs across the halls";
  EXPECT_GE(Named("Faculty Room").size(), 1u);
  GameControllerScript* gc = engine.FindComponent<GameControllerScript>(true);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(gc->entrance_0 && gc->entrance_1 && gc->entrance_2 && gc->entrance_3);
  // This stops the test when the quarter is missing, because the next line goes through it.
  ASSERT_TRUE(gc->quarter) << "the first notebook's prize";
  EXPECT_FALSE(gc->quarter->activeSelf());
}

TEST_F(School, EverythingToReachCanBeWalkedToFromTheStart) {
  for (eng::GameObject* notebook : Named("Notebook"))
    EXPECT_TRUE(Reachable(*notebook, 3.0f));
  for (eng::GameObject* pickup : Named("Pickup_", true))
    EXPECT_TRUE(Reachable(*pickup, 3.0f));
  for (eng::GameObject* nearExit : Named("Near Exit ", true))
    EXPECT_TRUE(Reachable(*nearExit, 3.0f));
  for (const char* thing : {"BSODAMachine", "ZestyMachine", "PayPhone", "TapePlayer"}) {
    for (eng::GameObject* o : Named(thing))
      EXPECT_TRUE(Reachable(*o, 3.0f));
  }
  for (const char* owner : {"Orbel", "Principal", "Playtime", "Bully", "Gotta Sweep"}) {
    // The list from Named dies with this statement, but places refers to the selector component's
    // own list, which the scene keeps alive.
    const auto& places = Named(std::string(owner) + " Wander Target")
                             .at(0)
                             ->GetComponent<AILocationSelectorScript>()
                             ->newLocation;
    EXPECT_FALSE(places.empty()) << owner;
    for (const auto& place : places)
      EXPECT_TRUE(Reachable(place->gameObject(), 1.0f)) << "a wander location of " << owner;
  }
  // The Bully is left out here because the next test demands that its own position lies off the
  // mesh.
  for (const char* name : {"Orbel", "Principal", "Playtime", "Crafters", "Gotta Sweep"})
    EXPECT_TRUE(Reachable(*Named(name).at(0), 1.5f));
}

TEST_F(School, TheBullyWaitsWhereNobodyWalks) {
  const glm::vec3 bully = Named("Bully").at(0)->transform().position();
  // An empty result means no walkable floor within 3 units, measured at floor level as Reachable
  // does.
  EXPECT_FALSE(engine.nav().SamplePosition({bully.x, 0.0f, bully.z}, 3.0f).has_value())
      << "a player could walk up to it before it ever appears";
}

}  // namespace
}  // namespace orbel::test
