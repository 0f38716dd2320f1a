// The sandbox scene as built: everything wired, laid out so it can be played, and the
// placeholder screens that the controller loads.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/EntranceScript.h"
#include "game/NotebookScript.h"
#include "game/PickupScript.h"

namespace orbel::test {
namespace {

using namespace orbel::sandbox;

// Checks the sandbox scene as it stands just after loading, then a few scene changes out of it.
// Most tests build their own SandboxWorld, whose constructor registers the scenes, loads the
// sandbox and runs one frame, so they share no scene state and look at objects that have already
// started. The test of scene registration builds a bare engine instead, because there the order of
// registering is what matters. Lookups by name go through the active scene's object list and
// return non-owning pointers, which are good only while that scene is loaded; a name nobody bears
// gives an empty list.
std::vector<eng::GameObject*> Named(eng::Engine& engine, const std::string& name) {
  std::vector<eng::GameObject*> found;
  for (const auto& o : engine.activeScene().objects()) {
    if (o->name() == name)
      found.push_back(o.get());
  }
  return found;
}

TEST(SandboxScene, EveryComponentHasItsReferencesAndClips) {
  SandboxWorld world;
  // Some references are taken when their component first runs (a billboard's camera, the
  // quiz's voice when it opens, the agents and voices of the teacher, Playtime, the
  // Principal and Crafters), and the cast and the quiz have not run yet.
  // The advert log's on-screen console is a debugging aid that only a scene made for it has.
  const std::set<std::string> allowed = {
      "MathGame.orbelAudio",  "LookZone.lblInfo",      "Orbel.agent",
      "Playtime.audioDevice", "Playtime.agent",        "Logger.console",
      "Principal.agent",      "Principal.audioDevice", "Crafters.agent"};
  // Matched as a suffix, so it exempts this field on every object; the leading dot keeps longer
  // field names that merely end in the same letters from slipping through.
  const std::string takenAtRun = ".m_Camera";
  std::vector<std::string> unset;
  for (const auto& o : world.engine.activeScene().objects()) {
    for (const auto& c : o->components()) {
      const auto* inspectable = dynamic_cast<const eng::Inspectable*>(c.get());
      if (inspectable == nullptr)
        continue;
      // A fresh sink for each component, so that the names it gathers can be paired with this
      // object alone.
      UnsetFields sink;
      inspectable->Inspect(sink);
      for (const std::string& field : sink.missing) {
        // The key holds the object's name and not the component's type, so an entry in the allowed
        // list covers that field on every component of every object with that name.
        const std::string where = o->name() + "." + field;
        if (!allowed.contains(where) && !where.ends_with(takenAtRun))
          unset.push_back(where);
      }
    }
  }
  // Gaps are gathered first and checked once, so a single failure lists them all.
  EXPECT_TRUE(unset.empty()) << ::testing::PrintToString(unset);
}

TEST(SandboxScene, HoldsTheNamedThingsTheGameLooksFor) {
  SandboxWorld world;
  // Notebooks share one name; the names below must be unique, since SandboxWorld::Object returns
  // the first match and would hide a duplicate.
  EXPECT_EQ(Named(world.engine, "Notebook").size(), 7u);
  for (const char* name : {"Pickup_EnergyFlavoredZestyBar",
                           "Pickup_YellowDoorLock",
                           "Pickup_Key",
                           "Pickup_BSODA",
                           "Pickup_Quarter",
                           "Pickup_Tape",
                           "BSODAMachine",
                           "ZestyMachine",
                           "PayPhone",
                           "TapePlayer",
                           "Player",
                           "Main Camera",
                           "Orbel",
                           "Principal",
                           "Crafters",
                           "Playtime",
                           "Gotta Sweep",
                           "Bully",
                           "MathGame",
                           "JumpRopeScreen",
                           "BtnPass",
                           "DetentionText",
                           "Office Trigger"}) {
    EXPECT_EQ(Named(world.engine, name).size(), 1u) << name;
  }
  EXPECT_TRUE(world.Object("Player").CompareTag("Player"));
  // Fatal on null, because the next line dereferences the camera.
  ASSERT_NE(world.engine.render().mainCamera(), nullptr);
  EXPECT_EQ(world.engine.render().mainCamera()->gameObject().name(), "Main Camera");

  // At the start: the count reads 0/7, the quiz, the prize and the cast wait out of sight.
  EXPECT_EQ(world.gc().notebookCount->text, "0/7");
  EXPECT_FALSE(world.quizOpen());
  EXPECT_FALSE(world.Object("Pickup_Quarter").activeSelf());
  for (const char* name : {"Orbel", "Principal", "Crafters", "Playtime", "Gotta Sweep", "Bully",
                           "JumpRopeScreen", "BtnPass"})
    EXPECT_FALSE(world.Object(name).activeSelf()) << name;
  EXPECT_TRUE(world.gc().reticle->activeSelf());
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 1.0f);
}

TEST(SandboxScene, CollectablesAreFarEnoughApartToBeTakenOneAtATime) {
  // Every notebook (and pickup) within reach of the player acts on the one looked at, so two
  // within reach of one spot would both be taken.
  SandboxWorld world;
  // Returns the index pairs that lie no more than `apart` from each other, each pair once. Points
  // at x = 0, 5 and 30 with `apart` 20 give just "0-1": the gaps are 5, 30 and 25.
  auto spread = [](const std::vector<glm::vec3>& points, float apart) {
    std::vector<std::string> close;
    for (size_t i = 0; i < points.size(); ++i) {
      for (size_t j = i + 1; j < points.size(); ++j) {
        if (glm::distance(points[i], points[j]) <= apart)
          close.push_back(std::to_string(i) + "-" + std::to_string(j));
      }
    }
    return close;
  };
  std::vector<glm::vec3> notebooks;
  for (eng::GameObject* o : Named(world.engine, "Notebook"))
    notebooks.push_back(o->transform().position());
  // Twice the reach is the limit: a spot within reach r of two notebooks puts them at most 2r
  // apart, so a greater distance rules such a spot out.
  EXPECT_TRUE(spread(notebooks, 2.0f * kOpeningDistance).empty())
      << ::testing::PrintToString(spread(notebooks, 2.0f * kOpeningDistance));
  std::vector<glm::vec3> pickups;
  // Passing true takes in inactive objects too; the quarter is hidden at the start and still has
  // to keep its distance.
  for (PickupScript* p : world.engine.FindComponents<PickupScript>(true))
    pickups.push_back(p->transform().position());
  // Without the count, a scene with no pickups would pass the spacing check below.
  EXPECT_EQ(pickups.size(), 6u);
  EXPECT_TRUE(spread(pickups, 20.0f).empty()) << ::testing::PrintToString(spread(pickups, 20.0f));
}

TEST(SandboxScene, EverythingCanBeReachedOnFoot) {
  SandboxWorld world;
  eng::NavSystem& nav = world.engine.nav();
  ASSERT_TRUE(nav.hasNavMesh());
  const glm::vec3 start = world.player().transform().position();
  // Where the path ends must be within the thing's reach; navigation keeps 1 unit off walls
  // and objects, more than the player's own radius.
  struct Target {
    std::string name;
    glm::vec3 at;
    // [units] how far from `at`, measured level, the path may end; the limit itself fails.
    float reach;
  };
  std::vector<Target> targets;
  for (eng::GameObject* o : Named(world.engine, "Notebook"))
    targets.push_back({"Notebook", o->transform().position(), kOpeningDistance});
  for (PickupScript* p : world.engine.FindComponents<PickupScript>(true))
    targets.push_back({p->gameObject().name(), p->transform().position(), 10.0f});
  for (const char* name : {"BSODAMachine", "ZestyMachine", "PayPhone", "TapePlayer"})
    targets.push_back({name, world.Object(name).transform().position(), 10.0f});
  for (const Exit& exit : kExits) {
    targets.push_back({std::string("near exit ") + exit.name, exit.nearTrigger, 1.5f});
    targets.push_back({std::string("exit ") + exit.name, exit.exitTrigger, 2.5f});
  }
  targets.push_back({"faculty room", kFacultyCentre, 2.0f});
  for (const Target& t : targets) {
    // The path is asked for at floor level, whatever height the object hangs at.
    const glm::vec3 floor{t.at.x, 0.0f, t.at.z};
    const eng::NavPath path = nav.CalculatePath(start, floor);
    ASSERT_FALSE(path.corners.empty()) << t.name;
    const glm::vec3 end = path.corners.back();
    // The path's end is lifted to the target's height, so height does not count. An end at (3, 0,
    // 4) for a target at (0, 5, 0) is 5 away, within a reach of 10.
    EXPECT_LT(glm::distance(glm::vec3(end.x, t.at.y, end.z), t.at), t.reach)
        << t.name << " ends " << glm::distance(end, floor) << " away";
  }
}

TEST(SandboxScene, GatesStandOpenTenUnitsAboveTheirDoorways) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  // Listed in the order of kExits, since one index picks both the gate and its doorway below.
  const eng::Ref<EntranceScript> gates[] = {gc.entrance_0, gc.entrance_1, gc.entrance_2,
                                            gc.entrance_3};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(gates[i]);
    const glm::vec3 p = gates[i]->transform().position();
    // Half the wall height is the centre of a wall-high gate standing on the floor; the travel is
    // added on top.
    EXPECT_FLOAT_EQ(p.y, 0.5f * kWallHeight + kGateTravel) << i;
    EXPECT_NEAR(p.x, kExits[static_cast<size_t>(i)].doorway.x, 1e-4f) << i;
    EXPECT_NEAR(p.z, kExits[static_cast<size_t>(i)].doorway.z, 1e-4f) << i;
  }
}

TEST(SandboxScene, PlaceholderScreensLoadByName) {
  SandboxWorld world;
  for (const char* name : {kResultsScene, kMainMenuScene}) {
    // Each load replaces the active scene, so the second screen is loaded from the first and the
    // sandbox's objects must not be used from here on.
    ASSERT_TRUE(world.engine.LoadSceneNow(name)) << name;
    auto* label = world.engine.FindComponent<eng::Text>();
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text, name);
  }
}

TEST(SandboxScene, RealScreensRegisteredFirstAreKept) {
  // Declared before the engine so that the folder outlives it.
  ScratchDir dir;
  eng::EngineConfig cfg;
  cfg.dataDir = dir.path();
  eng::Engine engine(cfg);
  // Has to come before RegisterSandbox, which is expected to leave a name that is already taken
  // alone.
  engine.scenes().Register(kResultsScene, [](eng::Scene& scene) { scene.CreateObject("Real"); });
  RegisterSandbox(engine.scenes());
  EXPECT_EQ(engine.scenes().IndexOf(kResultsScene), 0);
  ASSERT_TRUE(engine.LoadSceneNow(kResultsScene));
  // The index alone would not show whose builder ran; this object exists only in the one
  // registered above.
  EXPECT_NE(engine.Find("Real"), nullptr);
  // The menu was not registered beforehand, so its placeholder must still have been added.
  EXPECT_GE(engine.scenes().IndexOf(kMainMenuScene), 0);
}

TEST(SandboxScene, QuitWhilePausedLeavesForTheMainMenu) {
  SandboxWorld world;
  world.Press("Quit");
  // One more frame, so that a scene change put off to the next frame would show up too.
  world.Frame();
  EXPECT_EQ(world.engine.activeScene().name(), kSandboxScene);
  world.Press("Pause");
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 0.0f);
  EXPECT_TRUE(world.gc().pauseText->activeSelf());
  // Time is stopped here, yet frames still run and read buttons, so the same press that did
  // nothing before now leaves the scene.
  world.Press("Quit");
  EXPECT_EQ(world.engine.activeScene().name(), kMainMenuScene);
}

}  // namespace
}  // namespace orbel::test
