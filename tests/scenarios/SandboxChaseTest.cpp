// The teacher's hunt in the sandbox: a wrong answer lets it out, it steps towards the door the
// player opens, catches the player, and after the game-over countdown play goes on with the
// teacher sent far away.
#include <string>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "characters/OrbelScript.h"
#include "doors/DoorScript.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"

namespace orbel::test {
namespace {

using namespace orbel::sandbox;

float Level(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST(SandboxChase, TheTeacherHearsADoorCatchesThePlayerAndIsSentAway) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  world.Press("Action");
  ASSERT_TRUE(world.quizOpen());
  world.FinishQuiz(false);
  ASSERT_TRUE(gc.spoopMode);
  OrbelScript& orbel = *gc.orbelScrpt;
  eng::Transform& teacher = orbel.transform();
  eng::Transform& player = world.player().transform();
  ASSERT_TRUE(teacher.gameObject().activeInHierarchy());
  const float anger = orbel.orbelAnger;
  EXPECT_FLOAT_EQ(anger, 1.0f);

  // The player opens the office door, out of the teacher's sight: the teacher heads for it.
  ASSERT_TRUE(world.WalkTo(kOfficeDoor.x, kOfficeDoor.z + 4.0f));
  world.Face(kOfficeDoor);
  world.Press("Action");
  EXPECT_FLOAT_EQ(orbel.currentPriorityForTest(), 1.0f);
  auto* agent = teacher.gameObject().GetComponent<eng::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_LT(Level(agent->destination(), kOfficeDoor), 1.5f);

  // It comes in steps: it stands still between them, and it ends up at the player.
  const float before = Level(teacher.position(), player.position());
  // On the way it opens the storage room's door, the one at its own room.
  DoorScript* storageDoor = nullptr;
  for (DoorScript* door : world.engine.FindComponents<DoorScript>()) {
    if (Level(door->transform().position(), {kStorageCentre.x, 0, kOrigin.z - 5.0f}) < 0.1f)
      storageDoor = door;
  }
  ASSERT_NE(storageDoor, nullptr);
  bool storageDoorOpened = false;
  int frames = 0;
  int moving = 0;
  glm::vec3 last = teacher.position();
  for (; frames < 90 * 60 && !world.player().gameOver; ++frames) {
    world.Frame();
    storageDoorOpened = storageDoorOpened || storageDoor->doorOpenForTest();
    if (Level(teacher.position(), last) > 1e-4f)
      ++moving;
    last = teacher.position();
  }
  ASSERT_TRUE(world.player().gameOver)
      << "not caught; " << Level(teacher.position(), player.position()) << " units away";
  EXPECT_LT(Level(teacher.position(), player.position()), 1.5f);
  EXPECT_GT(before, 40.0f);
  EXPECT_LT(moving, frames / 4);
  EXPECT_TRUE(storageDoorOpened);
  // It saw the player on the way: no noise is being followed any more.
  EXPECT_FLOAT_EQ(orbel.currentPriorityForTest(), 0.0f);

  // Game over: the game freezes, the panel comes after half a second and counts down.
  world.Frame();
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 0.0f);
  world.RunFor(0.6f);
  EXPECT_TRUE(gc.gameOverPanel->activeSelf());
  EXPECT_EQ(gc.lblCounter->text, "3");
  world.RunFor(1.0f);
  EXPECT_EQ(gc.lblCounter->text, "2");
  world.RunFor(3.5f);
  EXPECT_FALSE(world.player().gameOver);
  EXPECT_FALSE(gc.gameOverPanel->activeSelf());
  world.Frames(3);
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 1.0f);
  // Sent away: calmer and at least 30 units off.
  EXPECT_FLOAT_EQ(orbel.orbelAnger, anger - 0.2f);
  EXPECT_GE(glm::distance(teacher.position(), player.position()), 30.0f);
}

}  // namespace
}  // namespace orbel::test
