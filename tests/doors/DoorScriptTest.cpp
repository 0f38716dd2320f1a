/*
 * Drives classroom doors in a fresh school, frame by frame, and judges them by their open flag,
 * their two barriers, the material on both faces, the voices now playing and the priority of the
 * noise the teacher follows. Tests make a door, run a few frames, then press "Action" or put a
 * character into the trigger, and count 1/64 s frames to the moment a timer should end. The
 * fixture's tests share its one school per test, while the reach test builds a new world for each
 * row of its table.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "doors/DoorWorld.h"

namespace orbel::test {
namespace {

class DoorScriptTest : public ::testing::Test, protected DoorWorld {
 protected:
  void SetUp() override { s.Frame(); }

  // Leaves the look out on purpose: a door that has not opened yet has no material on its faces,
  // so "closed" can be checked only after it has opened and shut.
  static bool Shut(const Door& d) {
    return !d.script->doorOpenForTest() && d.barrier->enabled() && d.invisibleBarrier->enabled();
  }
  static bool Open(const Door& d) {
    return d.script->doorOpenForTest() && !d.barrier->enabled() && !d.invisibleBarrier->enabled() &&
           Looks(d, "open");
  }
  // A face without a material matches no look, so this is false rather than a null dereference.
  static bool Looks(const Door& d, const char* look) {
    return d.inside->material && d.inside->material->name == look && d.outside->material &&
           d.outside->material->name == look;
  }
};

TEST_F(DoorScriptTest, ActionOpensTheDoorForThreeSecondsAndItClosesWithItsSound) {
  Door d = MakeDoor({0.0f, 0.0f, 10.0f}, 15.0f);
  s.Frames(2);
  EXPECT_TRUE(Shut(d));

  s.Press("Action");
  ASSERT_TRUE(Open(d));
  EXPECT_EQ(Playing(openClip), 1);
  EXPECT_FLOAT_EQ(d.script->openTimeForTest(), 3.0f);

  // Pressing again while open restarts the 3 seconds without a second opening sound.
  s.Frames(FramesIn(1.0f) - 1);
  EXPECT_EQ(Playing(openClip), 0);
  s.Press("Action");
  EXPECT_FLOAT_EQ(d.script->openTimeForTest(), 3.0f);
  EXPECT_EQ(Playing(openClip), 0);

  // The open time was just seen at 3.0 and 1/64 is exact in binary, so the count has no rounding:
  // 191 frames leave the door open and frame 192 shuts it.
  s.Frames(FramesIn(3.0f) - 1);
  EXPECT_TRUE(Open(d));
  EXPECT_EQ(Playing(closeClip), 0);
  s.Frame();
  EXPECT_TRUE(Shut(d));
  EXPECT_TRUE(Looks(d, "closed"));
  EXPECT_EQ(Playing(closeClip), 1);
  s.Frames(FramesIn(1.0f));
  EXPECT_TRUE(Shut(d));
  EXPECT_EQ(Playing(closeClip), 0);  // it closed once
}

TEST(DoorReachTest, ActionNeedsTheLookRayOnThisTriggerWithinStrictReach) {
  // At z = 5 the wall stands between the player and the near face of a trigger at z = 7 (door at
  // 9, reaching 2 units forward). Only its layer decides whether the ray stops there.
  auto wall = [](DoorWorld& w, int layer) {
    eng::GameObject& o = w.s.engine.CreateObject("Wall");
    o.SetLayer(layer);
    o.transform().SetPosition({0.0f, 0.0f, 5.0f});
    o.AddComponent<eng::BoxCollider>().SetSize({10.0f, 20.0f, 0.5f});
  };
  struct Case {
    const char* what;
    float doorZ;  // the player stands at the origin
    float reach;
    // May be empty, hence the test before the call, which would otherwise throw. It runs once the
    // door exists, as the locked case looks the door up by name.
    std::function<void(DoorWorld&)> arrange;
    bool opens;
  };
  const Case cases[] = {
      {"well within reach", 9.0f, 10.0f, {}, true},
      {"just within reach", 9.99f, 10.0f, {}, true},
      {"exactly at reach", 10.0f, 10.0f, {}, false},
      {"a wall on the look layers in front", 9.0f, 10.0f, [&](DoorWorld& w) { wall(w, 0); }, false},
      {"a wall on a layer the mask leaves out", 9.0f, 10.0f, [&](DoorWorld& w) { wall(w, 8); },
       true},
      {"the player near but the view too far back for the ray", 9.0f, 10.0f,
       [](DoorWorld& w) {
         // From z = -10 the ray has 17 units to go to the trigger at z = 7, though the player is
         // only 9 from the door.
         w.s.cam->SetEnabled(false);
         w.s.cameraObject->transform().SetPosition({0.0f, 4.0f, -10.0f});
       },
       false},
      {"looking away", 9.0f, 10.0f,
       [](DoorWorld& w) {
         w.s.cam->SetEnabled(false);
         w.s.cameraObject->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
       },
       false},
      {"the game paused", 9.0f, 10.0f, [](DoorWorld& w) { w.s.gc->PauseGame(); }, false},
      {"the door locked", 9.0f, 10.0f,
       [](DoorWorld& w) { w.s.engine.Find("Door")->GetComponent<DoorScript>()->LockDoor(15.0f); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorWorld w;
    DoorWorld::Door d = w.MakeDoor({0.0f, 0.0f, c.doorZ}, c.reach);
    if (c.arrange)
      c.arrange(w);
    w.s.Frames(2);
    w.s.Press("Action");
    EXPECT_EQ(d.script->doorOpenForTest(), c.opens);
    EXPECT_EQ(d.barrier->enabled(), !c.opens);
  }
}

// Both doors are within the reach of 15, at 6 and 12, so only the order in which the ray meets the
// triggers (z = 4 and z = 10) keeps the second one shut.
TEST_F(DoorScriptTest, OnlyTheDoorWhoseTriggerTheRayMeetsFirstOpens) {
  Door front = MakeDoor({0.0f, 0.0f, 6.0f}, 15.0f);
  Door behind = MakeDoor({0.0f, 0.0f, 12.0f}, 15.0f);
  s.Frames(2);
  s.Press("Action");
  EXPECT_TRUE(Open(front));
  EXPECT_TRUE(Shut(behind));
}

TEST_F(DoorScriptTest, TheTeacherHearsThePlayerOpenADoorButNotACharacter) {
  WakeTeacher();
  Door d = MakeDoor({0.0f, 0.0f, 10.0f}, 15.0f);
  s.Frames(2);
  ASSERT_FLOAT_EQ(HeardPriority(), 0.0f);
  s.Press("Action");
  ASSERT_TRUE(Open(d));
  EXPECT_FLOAT_EQ(HeardPriority(), 1.0f);

  // Pressing at the open door is heard again.
  s.orbel->Wander();
  // Wander() has put the priority back to 0, so a 1 here can only come from a new noise.
  s.Press("Action");
  EXPECT_FLOAT_EQ(HeardPriority(), 1.0f);

  s.orbel->Wander();
  s.Frames(FramesIn(3.0f));
  ASSERT_TRUE(Shut(d));
  Character({0.0f, 0.0f, 10.0f});
  s.Frames(3);
  EXPECT_TRUE(Open(d));
  EXPECT_EQ(Playing(openClip), 1);
  EXPECT_FLOAT_EQ(HeardPriority(), 0.0f);
}

TEST_F(DoorScriptTest, DoorsOpenUnheardWhileTheTeacherIsInactive) {
  Door d = MakeDoor({0.0f, 0.0f, 10.0f}, 15.0f);
  s.Frames(2);
  ASSERT_FALSE(s.orbel->isActiveAndEnabled());
  s.Press("Action");
  EXPECT_TRUE(Open(d));
  EXPECT_FLOAT_EQ(HeardPriority(), 0.0f);
}

TEST_F(DoorScriptTest, ACharacterHoldsTheDoorOpenUntilThreeSecondsAfterItLeaves) {
  Door d = MakeDoor({0.0f, 0.0f, 10.0f}, 15.0f);
  eng::GameObject& npc = Character({0.0f, 0.0f, 10.0f});
  s.Frames(FramesIn(5.0f));
  EXPECT_TRUE(Open(d));
  // The character keeps renewing the open time; counted from its entry, 3 s would be long gone
  // after 5. The margin of 0.1 allows for frames since the last renewal.
  EXPECT_GT(d.script->openTimeForTest(), 2.9f);

  npc.transform().SetPosition({0.0f, 0.0f, 40.0f});
  // 179 frames and then 19 more bracket the 192 of the 3 s, with slack for when the exit is
  // noticed.
  s.Frames(FramesIn(2.8f));
  EXPECT_TRUE(Open(d));
  s.Frames(FramesIn(0.3f));
  EXPECT_TRUE(Shut(d));

  // Anything not tagged "NPC" (the player, a box on a body) opens nothing.
  eng::GameObject& crate = Character({0.0f, 0.0f, 10.0f});
  crate.SetTag("Untagged");
  // Inside the trigger, which spans z = 8 to 12.
  s.PlacePlayer({0.0f, 0.0f, 8.5f});
  s.Frames(10);
  EXPECT_TRUE(Shut(d));
}

TEST_F(DoorScriptTest, ALockKeepsEveryoneOutForItsTimeWithoutChangingTheLook) {
  Door d = MakeDoor({0.0f, 0.0f, 10.0f}, 15.0f);
  s.Frames(2);
  d.script->LockDoor(15.0f);
  Character({0.0f, 0.0f, 10.0f});
  s.Frames(FramesIn(1.0f));
  s.Press("Action");
  EXPECT_TRUE(Shut(d));
  EXPECT_EQ(d.inside->material, nullptr);  // the scene's own look, untouched
  EXPECT_EQ(Playing(openClip), 0);

  // 15 s of game time, a pause in between that does not count.
  s.gc->PauseGame();
  s.Frames(FramesIn(20.0f));
  s.gc->UnpauseGame();
  // 15 s is 960 frames: 64 ran before the pause, and the 2 taken off cover those run around the
  // press. That brings the lock time to exactly 0 with the door still locked.
  s.Frames(FramesIn(15.0f) - FramesIn(1.0f) - 2);
  EXPECT_TRUE(d.script->doorLockedForTest());
  EXPECT_TRUE(Shut(d));
  EXPECT_FLOAT_EQ(d.script->lockTime, 0.0f);

  // The first frame with the time run out unlocks; the character still inside opens it at the
  // next physics step.
  s.Frame();
  EXPECT_FALSE(d.script->doorLockedForTest());
  s.Frames(2);
  EXPECT_TRUE(Open(d));
}

TEST_F(DoorScriptTest, LockingAnOpenDoorLetsItCloseAndKeepsItShut) {
  Door d = MakeDoor({0.0f, 0.0f, 10.0f}, 15.0f);
  s.Frames(2);
  s.Press("Action");
  ASSERT_TRUE(Open(d));
  d.script->LockDoor(15.0f);
  EXPECT_TRUE(Open(d));
  // The lock does not touch the open time, so the door still shuts 3 s after the press.
  s.Frames(FramesIn(3.0f));
  EXPECT_TRUE(Shut(d));
  EXPECT_EQ(Playing(closeClip), 1);
  s.Press("Action");
  EXPECT_TRUE(Shut(d));
}

TEST_F(DoorScriptTest, KeysOpenALockedDoorAndTheLockTimeRunsOn) {
  Door d = MakeDoor({0.0f, 0.0f, 6.0f}, 15.0f);
  s.Frames(2);
  d.script->LockDoor(5.0f);
  s.Frames(FramesIn(1.0f));
  s.gc->item = {3, 0, 0};
  s.gc->SelectSlot(0);
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[0], 0);
  EXPECT_TRUE(Open(d));
  EXPECT_FALSE(d.script->doorLockedForTest());
  EXPECT_EQ(Playing(openClip), 1);

  // The detention time goes on counting down to its end; the door is an ordinary one again.
  s.Frames(FramesIn(4.5f));
  // 4.5 s outlasts both the 3 s of open time and the 4 s that were left of the lock.
  EXPECT_TRUE(Shut(d));
  EXPECT_LE(d.script->lockTime, 0.0f);
  s.Press("Action");
  EXPECT_TRUE(Open(d));

  // With the lock run out the keys have nothing to do.
  s.gc->item = {3, 0, 0};
  // Slot 0 is still selected; the item stays because it is spent only when it opens a lock.
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[0], 3);
}

}  // namespace
}  // namespace orbel::test
