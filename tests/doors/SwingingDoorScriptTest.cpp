#include <gtest/gtest.h>

#include "doors/DoorWorld.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavSystem.h"

namespace orbel::test {
namespace {

class SwingingDoorScriptTest : public ::testing::Test, protected DoorWorld {
 protected:
  void SetUp() override {
    WakeTeacher();
    door = MakeSwingingDoor({0.0f, 0.0f, 20.0f});
    s.Frames(2);
  }

  /// The player steps into the door's volume (or back to the origin, out of it).
  void PlayerIn() {
    s.PlacePlayer({0.0f, 0.0f, 18.5f});
    s.Frames(3);
  }
  void PlayerOut() {
    s.PlacePlayer({0.0f, 0.0f, 0.0f});
    s.Frames(3);
  }
  void Notebooks(int n) {
    s.gc->notebooks = n;
    s.Frame();
  }

  bool Looks(const char* look) const {
    return door.inside->material && door.inside->material->name == look && door.outside->material &&
           door.outside->material->name == look;
  }
  bool Passable() const {
    return !door.barrier->enabled() && !door.obstacle->activeSelf() &&
           !door.script->doorLockedForTest();
  }
  bool Closed() const {
    return door.barrier->enabled() && door.obstacle->activeInHierarchy() &&
           door.obstacle->GetComponent<eng::NavMeshObstacle>()->isActiveAndEnabled() &&
           door.script->doorLockedForTest();
  }

  SwingingDoor door;
};

TEST_F(SwingingDoorScriptTest, BeforeTwoNotebooksThePlayerHearsTheTeacherAndTheDoorStaysShut) {
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    Notebooks(n);
    PlayerIn();
    EXPECT_EQ(Playing(orbelDoorClip), 1);
    EXPECT_EQ(Playing(openClip), 0);
    EXPECT_FLOAT_EQ(HeardPriority(), 0.0f);
    EXPECT_FALSE(door.script->doorOpenForTest());
    EXPECT_TRUE(Looks("closed"));
    EXPECT_TRUE(Closed());  // as the scene set it up

    // Coming back while the line still plays adds nothing.
    PlayerOut();
    PlayerIn();
    EXPECT_EQ(Playing(orbelDoorClip), 1);
    PlayerOut();
    s.Frames(FramesIn(2.0f));
    EXPECT_EQ(Playing(orbelDoorClip), 0);
  }
  EXPECT_FALSE(door.script->requirementMetForTest());
}

TEST_F(SwingingDoorScriptTest, WithTwoNotebooksThePlayerPassesWithASwingAndANoise) {
  Notebooks(2);
  EXPECT_TRUE(door.script->requirementMetForTest());
  EXPECT_TRUE(Passable());
  EXPECT_TRUE(Looks("closed"));

  PlayerIn();
  EXPECT_EQ(Playing(openClip), 1);
  EXPECT_EQ(Playing(orbelDoorClip), 0);
  EXPECT_FLOAT_EQ(HeardPriority(), 1.0f);
  EXPECT_TRUE(door.script->doorOpenForTest());
  EXPECT_TRUE(Looks("open"));

  // It shows open while the player stands in it and swings shut 2 s after, silently.
  s.Frames(FramesIn(3.0f));
  EXPECT_TRUE(Looks("open"));
  s.PlacePlayer({0.0f, 0.0f, 0.0f});
  s.Frames(FramesIn(1.8f));
  EXPECT_TRUE(Looks("open"));
  s.Frames(FramesIn(0.4f));
  EXPECT_TRUE(Looks("closed"));
  EXPECT_FALSE(door.script->doorOpenForTest());
  EXPECT_EQ(Playing(openClip), 0);
}

TEST_F(SwingingDoorScriptTest, ACharacterSwingsItUnheardAndABusySourceStillLeavesTheNoise) {
  Notebooks(2);
  eng::GameObject& npc = Character({0.0f, 0.0f, 20.0f});
  s.Frames(3);
  EXPECT_EQ(Playing(openClip), 1);
  EXPECT_TRUE(Looks("open"));
  EXPECT_FLOAT_EQ(HeardPriority(), 0.0f);
  npc.transform().SetPosition({0.0f, 0.0f, 60.0f});
  s.Frames(FramesIn(0.5f));
  ASSERT_EQ(Playing(openClip), 0);

  // The source is busy with something long: no swing sound, but the teacher hears the player.
  door.audio->clip = Clip("long", 30.0f);
  door.audio->Play();
  PlayerIn();
  EXPECT_EQ(Playing(openClip), 0);
  EXPECT_FLOAT_EQ(HeardPriority(), 1.0f);
}

TEST_F(SwingingDoorScriptTest, TheDoorLockShutsItForFifteenSecondsWithBarrierAndObstacle) {
  // A door within the lock's reach of the player, showing open with a character in it.
  DoorWorld::SwingingDoor near = MakeSwingingDoor({0.0f, 0.0f, 8.0f});
  Notebooks(2);
  eng::GameObject& npc = Character({0.0f, 0.0f, 8.0f});
  s.Frames(3);
  ASSERT_TRUE(near.script->doorOpenForTest());

  s.gc->item = {2, 0, 0};
  s.gc->SelectSlot(0);
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[0], 0);
  door = near;
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(Looks("locked"));
  EXPECT_FLOAT_EQ(near.script->lockTimeForTest(), 15.0f);

  // Everything in the volume is ignored: no open look, no sound, no noise.
  s.Frames(FramesIn(1.0f));
  EXPECT_TRUE(Looks("locked"));
  s.orbel->Wander();
  npc.transform().SetPosition({0.0f, 0.0f, 60.0f});
  s.PlacePlayer({0.0f, 0.0f, 6.5f});
  s.Frames(3);
  EXPECT_EQ(Playing(openClip), 0);
  EXPECT_FLOAT_EQ(HeardPriority(), 0.0f);
  EXPECT_TRUE(Looks("locked"));
  s.PlacePlayer({0.0f, 0.0f, 0.0f});

  s.Frames(FramesIn(15.0f) - FramesIn(1.0f) - 3);
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(Looks("locked"));
  s.Frame();
  EXPECT_TRUE(Passable());
  EXPECT_TRUE(Looks("closed"));
  s.Frames(FramesIn(3.0f));
  EXPECT_TRUE(Looks("closed"));
}

TEST_F(SwingingDoorScriptTest, ALockBeforeTheRequirementLastsUntilTwoNotebooks) {
  door.script->LockDoor(1.0f);
  EXPECT_TRUE(Looks("locked"));
  s.Frames(FramesIn(5.0f));
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(Looks("locked"));
  Notebooks(2);
  EXPECT_TRUE(Passable());
  EXPECT_TRUE(Looks("closed"));
}

TEST(SwingingDoorNavigationTest, WhileLockedCharactersCannotWalkThroughTheDoorway) {
  DoorWorld w;
  School& s = w.s;
  // A floor away from the rest of the school, crossed by a wall whose doorway the door fills.
  auto box = [&](const glm::vec3& at, const glm::vec3& size) {
    eng::GameObject& o = s.engine.CreateObject("Wall");
    o.transform().SetPosition(at);
    o.AddComponent<eng::BoxCollider>().SetSize(size);
  };
  box({100.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  box({89.0f, 5.0f, 0.0f}, {18.0f, 10.0f, 1.0f});
  box({111.0f, 5.0f, 0.0f}, {18.0f, 10.0f, 1.0f});
  DoorWorld::SwingingDoor door = w.MakeSwingingDoor({100.0f, 0.0f, 0.0f});
  door.object->AddComponent<eng::NavMeshModifier>();  // its panel does not wall off the way
  const glm::vec3 start{100.0f, 0.0f, -10.0f};
  const glm::vec3 goal{100.0f, 0.0f, 10.0f};
  eng::GameObject& walker = s.engine.CreateObject("Character");
  walker.transform().SetPosition(start);
  eng::NavMeshAgent& agent = walker.AddComponent<eng::NavMeshAgent>();
  eng::NavBakeSettings bake;
  bake.useBounds = true;
  bake.boundsMin = {79.0f, -2.0f, -21.0f};
  bake.boundsMax = {121.0f, 11.0f, 21.0f};
  ASSERT_TRUE(s.engine.nav().Bake(bake));

  auto walk = [&](float seconds) {
    agent.Warp(start);
    agent.SetDestination(goal);
    s.Frames(DoorWorld::FramesIn(seconds));
    return walker.transform().position().z;
  };

  s.gc->notebooks = 2;
  s.Frame();
  ASSERT_FALSE(door.obstacle->activeSelf());
  EXPECT_GT(walk(8.0f), 8.0f);

  door.script->LockDoor(15.0f);
  EXPECT_LT(walk(8.0f), 0.0f);

  s.Frames(DoorWorld::FramesIn(8.0f));  // the lock has run out
  ASSERT_FALSE(door.obstacle->activeSelf());
  EXPECT_GT(walk(8.0f), 8.0f);
}

}  // namespace
}  // namespace orbel::test
