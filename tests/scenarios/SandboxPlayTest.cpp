// The sandbox played: one notebook's road from "Action" to the quiz closing, the first wrong
// answer turning the school, and a whole game walked from the first notebook to "Results".
#include <string>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "characters/OrbelScript.h"
#include "doors/DoorScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/EntranceScript.h"

namespace orbel::test {
namespace {

using namespace orbel::sandbox;

constexpr float kGateOpen = 0.5f * kWallHeight + kGateTravel;  // [units] a gate's height, open
constexpr float kGateShut = 0.5f * kWallHeight;

TEST(SandboxPlay, OneNotebookFromActionToTheQuizClosing) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  MathGameScript& quiz = world.quiz();

  // The first notebook is in front of the player at the start.
  world.Press("Action");
  EXPECT_TRUE(world.quizOpen());
  EXPECT_FALSE(world.Object("Notebook").activeSelf());
  EXPECT_EQ(gc.notebooks, 1);
  EXPECT_EQ(gc.notebookCount->text, "1/7");
  EXPECT_TRUE(gc.learningActiveForTest());
  EXPECT_FALSE(gc.reticle->activeSelf());
  world.Frame();
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 0.0f);

  // Three right answers, typed in the field and sent with the button.
  for (int problem = 1; problem <= 3; ++problem) {
    EXPECT_EQ(quiz.problemForTest(), problem);
    EXPECT_EQ(quiz.questionText->text.rfind("SOLVE MATH Q" + std::to_string(problem), 0), 0u)
        << quiz.questionText->text;
    world.AnswerProblem(true);
    EXPECT_EQ(quiz.results[static_cast<size_t>(problem - 1)]->texture, quiz.correct);
    EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 0.0f);
  }
  EXPECT_EQ(quiz.questionText->text, "WOW! YOU EXIST!");
  EXPECT_FALSE(gc.spoopMode);

  // It closes 2 real seconds after the third answer, with the game's time frozen meanwhile.
  world.RunFor(1.9f);
  EXPECT_TRUE(world.quizOpen());
  world.RunFor(0.2f);
  EXPECT_FALSE(world.quizOpen());
  EXPECT_FALSE(gc.learningActiveForTest());
  world.Frame();
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 1.0f);
  EXPECT_EQ(gc.notebookCount->text, "1/7");
  EXPECT_TRUE(gc.reticle->activeSelf());
  EXPECT_TRUE(world.Object("Pickup_Quarter").activeSelf());  // the prize
  EXPECT_GE(world.player().stamina, 100.0f);
}

TEST(SandboxPlay, TheFirstWrongAnswerTurnsTheSchool) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  world.Press("Action");
  ASSERT_TRUE(world.quizOpen());
  world.AnswerProblem(false);

  EXPECT_TRUE(gc.spoopMode);
  EXPECT_EQ(world.quiz().results[0]->texture, world.quiz().incorrect);
  for (const char* name : {"Orbel", "Principal", "Crafters", "Playtime", "Gotta Sweep", "Bully"})
    EXPECT_TRUE(world.Object(name).activeSelf()) << name;
  EXPECT_FALSE(world.Object("OrbelTutor").activeSelf());
  EXPECT_FLOAT_EQ(gc.entrance_0->transform().position().y, kGateShut);
  EXPECT_FLOAT_EQ(gc.entrance_3->transform().position().y, kGateShut);
  EXPECT_FLOAT_EQ(gc.orbelScrpt->orbelAnger, 1.0f);  // problem 1 at a rate of 1

  world.AnswerProblem(true);
  world.AnswerProblem(true);
  world.RunFor(2.2f);
  EXPECT_FALSE(world.quizOpen());
  // Closed in spoop mode: no prize, no music.
  EXPECT_FALSE(world.Object("Pickup_Quarter").activeSelf());
  EXPECT_FALSE(gc.schoolMusic->isPlaying());
  // The characters stay in their room, away from the player.
  world.RunFor(1.0f);
  EXPECT_FALSE(world.player().gameOver);
}

TEST(SandboxPlay, CaughtByTheTeacherTheGameFreezesAndThenGoesOn) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  world.Press("Action");
  world.FinishQuiz(false);  // spoop mode: the teacher is out
  ASSERT_FALSE(world.quizOpen());
  eng::GameObject& orbel = world.Object("Orbel");
  ASSERT_TRUE(orbel.activeInHierarchy());

  // The teacher steps up to the player.
  orbel.transform().SetPosition(world.player().transform().position() + glm::vec3(0, 0, 0.5f));
  for (int i = 0; i < 10 && !world.player().gameOver; ++i)
    world.Frame();
  ASSERT_TRUE(world.player().gameOver);
  world.Frame();
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 0.0f);
  // The camera shows the teacher close up.
  const glm::vec3 face = orbel.transform().position() + glm::vec3(0, 1.6f, 0);
  EXPECT_NEAR(glm::distance(world.Object("Main Camera").transform().position(), face), 1.0f, 1e-3f);

  world.RunFor(0.6f);
  EXPECT_TRUE(gc.gameOverPanel->activeSelf());
  EXPECT_EQ(gc.lblCounter->text, "3");
  world.RunFor(4.0f);  // 3, 2, 1, the label goes, and a second later play resumes
  EXPECT_FALSE(world.player().gameOver);
  EXPECT_FALSE(gc.gameOverPanel->activeSelf());
  world.Frames(3);
  EXPECT_FLOAT_EQ(world.engine.time().timeScale(), 1.0f);
  EXPECT_GT(glm::distance(orbel.transform().position(), world.player().transform().position()),
            20.0f);
}

TEST(SandboxPlay, TheFacultyRoomIsAgainstTheRules) {
  SandboxWorld world;
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, 0)));
  EXPECT_TRUE(world.player().guiltType.empty());
  // Its door is shut until "Action" opens it.
  EXPECT_FALSE(world.WalkTo(At(-17.5f, 0, -12)));
  EXPECT_GT(world.Where().y, kOfficeDoor.z);
  ASSERT_TRUE(world.Through(kOfficeDoor, At(-17.5f, 0, -12)));
  EXPECT_EQ(world.player().guiltType, "faculty");
  EXPECT_GT(world.player().guilt, 0.9f);
  // Out again, the guilt runs out a second later.
  ASSERT_TRUE(world.Through(kOfficeDoor, At(-17.5f, 0, 0)));
  world.RunFor(1.1f);
  EXPECT_LE(world.player().guilt, 0.0f);
}

TEST(SandboxPlay, TheKeysLetThePlayerEscapeALockedOffice) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  ASSERT_TRUE(world.player().door);
  DoorScript& office = *world.player().door;
  ASSERT_TRUE(world.Through(kOfficeDoor, At(-17.5f, 0, -12)));
  world.RunFor(3.5f);  // the door has shut behind the player
  ASSERT_FALSE(office.doorOpenForTest());

  // Detention: a locked door does not open for "Action".
  office.LockDoor(15.0f);
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, -9)));
  world.Face(kOfficeDoor);
  world.Press("Action");
  EXPECT_FALSE(office.doorOpenForTest());

  // The keys open it; leaving while the lock runs is escaping, for the rest of the lock.
  gc.item[0] = 3;
  world.Press("Use");
  EXPECT_TRUE(office.doorOpenForTest());
  EXPECT_EQ(gc.item[0], 0);
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, 0)));
  EXPECT_EQ(world.player().guiltType, "escape");
  EXPECT_GT(world.player().guilt, 10.0f);
}

/// Walks to `at` and looks at `target` from there.
void GoAndLook(SandboxWorld& world, glm::vec3 at, const glm::vec3& target) {
  ASSERT_TRUE(world.WalkTo(at)) << "stuck at " << world.Where().x << ", " << world.Where().y;
  world.Face(target);
}

/// Collects the next notebook from `at` and answers its quiz.
void TakeNotebook(SandboxWorld& world, int index, glm::vec3 at, bool firstRight = true) {
  GoAndLook(world, at, kNotebooks[static_cast<size_t>(index)]);
  const int before = world.gc().notebooks;
  world.Press("Action");
  ASSERT_TRUE(world.quizOpen()) << "notebook " << index;
  EXPECT_EQ(world.gc().notebooks, before + 1);
  world.FinishQuiz(firstRight);
  ASSERT_FALSE(world.quizOpen());
}

TEST(SandboxPlay, AWholeGameFromTheFirstNotebookToTheResults) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  // The teacher hunts from the first wrong answer on; this walk is about the notebooks and the
  // exits, so its touch is switched off (being caught has a test of its own).
  gc.debugMode = true;

  // 1. The first notebook, all right: the quarter appears.
  world.Press("Action");
  ASSERT_TRUE(world.quizOpen());
  world.FinishQuiz();
  EXPECT_EQ(world.quiz().questionText->text, "WOW! YOU EXIST!");
  ASSERT_TRUE(world.Object("Pickup_Quarter").activeSelf());

  // 2. The quarter buys a soda.
  GoAndLook(world, {kQuarter.x, 0, kOrigin.z - 0.5f}, kQuarter);
  world.Press("Action");
  EXPECT_FALSE(world.Object("Pickup_Quarter").activeSelf());
  EXPECT_EQ(gc.item[0], 5);
  EXPECT_EQ(gc.itemText->text, "Quarter");
  GoAndLook(world, {kBsodaMachine.x, 0, kOrigin.z - 0.5f}, kBsodaMachine);
  world.Press("Use");
  EXPECT_EQ(gc.item[0], 4);
  EXPECT_EQ(gc.itemText->text, "BSODA");

  // 3. The second notebook (S2), first answer wrong: spoop mode, the exits close.
  ASSERT_TRUE(world.WalkTo(At(17.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(17.5f, 0, -5), At(17.5f, 0, -12)));
  TakeNotebook(world, 1, At(17.5f, 0, -23), false);
  EXPECT_TRUE(gc.spoopMode);
  EXPECT_FLOAT_EQ(gc.entrance_1->transform().position().y, kGateShut);
  // Spoop mode woke the rest of the cast; they go back to the storage room, as this walk has no
  // time for the minigame, the Bully's toll or detention (each has a test of its own).
  for (const char* name : {"Principal", "Crafters", "Playtime", "Gotta Sweep", "Bully"})
    world.Object(name).SetActive(false);

  // 4. The other five, through the hall (its swinging doors open from the second notebook on)
  // and the rooms' doors.
  ASSERT_TRUE(world.Through(At(17.5f, 0, -5), At(17.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(17.5f, 0, 5), At(17.5f, 0, 12)));
  TakeNotebook(world, 2, At(17.5f, 0, 23));
  ASSERT_TRUE(world.Through(At(17.5f, 0, 5), At(17.5f, 0, 0)));
  ASSERT_TRUE(world.WalkTo(At(52.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(52.5f, 0, 5), At(52.5f, 0, 12)));
  TakeNotebook(world, 3, At(52.5f, 0, 23));
  ASSERT_TRUE(world.Through(At(52.5f, 0, 5), At(52.5f, 0, 0)));
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(-17.5f, 0, 5), At(-17.5f, 0, 20)));
  TakeNotebook(world, 4, At(-22, 0, 20));
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, 12)));
  ASSERT_TRUE(world.Through(At(-17.5f, 0, 5), At(-17.5f, 0, 0)));
  ASSERT_TRUE(world.WalkTo(At(-52.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(-52.5f, 0, 5), At(-52.5f, 0, 12)));
  TakeNotebook(world, 5, At(-52.5f, 0, 23));
  ASSERT_TRUE(world.Through(At(-52.5f, 0, 5), At(-52.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(-52.5f, 0, -5), At(-52.5f, 0, -20)));
  TakeNotebook(world, 6, At(-57, 0, -20));
  EXPECT_EQ(gc.notebooks, 7);
  EXPECT_EQ(gc.notebookCount->text, "7/7");
  EXPECT_TRUE(gc.finaleMode);
  for (const auto* gate : {&gc.entrance_0, &gc.entrance_1, &gc.entrance_2, &gc.entrance_3})
    EXPECT_FLOAT_EQ((*gate)->transform().position().y, kGateOpen);

  // 5. Three exits counted, each closing in front of the player.
  auto reachExit = [&](int index, int count) {
    const Exit& exit = kExits[static_cast<size_t>(index)];
    ASSERT_TRUE(world.WalkTo(exit.nearTrigger)) << exit.name;
    EXPECT_EQ(gc.exitsReached, count) << exit.name;
    const eng::Ref<EntranceScript> gates[] = {gc.entrance_0, gc.entrance_1, gc.entrance_2,
                                              gc.entrance_3};
    EXPECT_FLOAT_EQ(gates[index]->transform().position().y, kGateShut) << exit.name;
    // The closed gate keeps the player in.
    EXPECT_FALSE(world.WalkTo(exit.exitTrigger)) << exit.name;
    EXPECT_EQ(world.engine.activeScene().name(), kSandboxScene);
  };
  ASSERT_TRUE(world.WalkTo(At(-52.5f, 0, -20)));
  reachExit(3, 1);  // south
  EXPECT_TRUE(gc.red->activeSelf());
  ASSERT_TRUE(world.Through(At(-52.5f, 0, -5), At(-52.5f, 0, 0)));
  reachExit(0, 2);  // west
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, 0)));
  ASSERT_TRUE(world.Through(At(-17.5f, 0, 5), At(-17.5f, 0, 12)));
  reachExit(2, 3);  // north
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, 12)));
  ASSERT_TRUE(world.Through(At(-17.5f, 0, 5), At(-17.5f, 0, 0)));

  // 6. The fourth exit stays open and leads out.
  ASSERT_TRUE(world.WalkTo(kExits[1].nearTrigger));
  EXPECT_EQ(gc.exitsReached, 3);
  EXPECT_FLOAT_EQ(gc.entrance_1->transform().position().y, kGateOpen);
  world.Input().SetAxis("Vertical", 1.0f);
  for (int i = 0; i < 120 && world.engine.activeScene().name() == kSandboxScene; ++i)
    world.Frame();
  EXPECT_EQ(world.engine.activeScene().name(), kResultsScene);
}

}  // namespace
}  // namespace orbel::test
