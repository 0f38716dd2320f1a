#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "PlaytimeWorld.h"
#include "characters/JumpRopeScript.h"
#include "characters/PlaytimeScript.h"
#include "input/InputManager.h"

namespace orbel::test {
namespace {

/// Playtime roaming out of sight, then the player frozen in the minigame as a touch would do
/// it, with the lines said so far cleared.
void OpenMinigame(PlaytimeWorld& w) {
  w.HidePlayer();
  w.Activate();
  w.Frames(3);
  w.said->Take();
  w.player->ActivateJumpRope();
}

/// Runs the current swing to its judgement with the camera's jump at `height` when the rope
/// arrives; returns the frames it took.
int Swing(PlaytimeWorld& w, float height) {
  int frames = 0;
  // Wait for a swing, then for its judgement.
  while (!w.jumpRope->jumpStarted && frames < 64 * 3) {
    w.Frame();
    ++frames;
  }
  w.cam->jumpHeight = height;
  while (w.jumpRope->jumpStarted && frames < 64 * 6) {
    w.Frame();
    ++frames;
  }
  return frames;
}

// Opening: the count shows 0, "ready, go" is said, the first swing starts 1 s later, the rope
// reaches the player 1 s after that; the next swing waits 0.5 s after a good jump, 2 s after a
// miss. With 1/64 s frames: the swing starts in the frame after the delay has run to 0, and the
// rope arrives in the frame after its time has.
TEST(JumpRope, OpeningAndSwingTiming) {
  PlaytimeWorld w;
  OpenMinigame(w);
  EXPECT_EQ(w.jumpCount->text, "0/5");
  EXPECT_EQ(w.jumpRope->jumps, 0);
  EXPECT_TRUE(w.jumpRope->ropeHit);
  EXPECT_FALSE(w.jumpRope->jumpStarted);

  int frame = 0;
  while (!w.jumpRope->jumpStarted) {
    ASSERT_TRUE(w.rope->IsInState("still")) << "frame " << frame;
    w.Frame();
    ++frame;
  }
  EXPECT_EQ(frame, 65);
  EXPECT_TRUE(w.rope->IsInState("swing")) << "the trigger starts the rope's swing";
  EXPECT_FALSE(w.jumpRope->ropeHit);
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"readyGo"}));

  w.cam->jumpHeight = 0.5f;
  EXPECT_EQ(Swing(w, 0.5f), 64) << "judged in the 64th frame after the swing began";
  EXPECT_EQ(w.jumpRope->jumps, 1);
  w.cam->jumpHeight = 0.0f;
  EXPECT_EQ(Swing(w, 0.0f), 33 + 64) << "0.5 s after a good jump, then the swing";
  EXPECT_EQ(w.jumpRope->jumps, 0);
  EXPECT_EQ(Swing(w, 0.0f), 129 + 64) << "2 s after a miss, then the swing";
}

struct JumpCase {
  const char* name;
  float height;  // [units] of the camera's jump when the rope arrives
  bool good;
};

class JumpRopeJudging : public ::testing::TestWithParam<JumpCase> {};

// A jump counts when the camera is more than 0.2 units up as the rope arrives.
TEST_P(JumpRopeJudging, ClearsTheRopeOnlyAboveTwoTenths) {
  const JumpCase& c = GetParam();
  PlaytimeWorld w;
  OpenMinigame(w);
  Swing(w, 0.5f);  // one good jump first, so a miss visibly starts the count again
  ASSERT_EQ(w.jumpRope->jumps, 1);
  w.said->Take();

  Swing(w, c.height);
  EXPECT_TRUE(w.jumpRope->ropeHit);
  EXPECT_EQ(w.jumpRope->jumps, c.good ? 2 : 0);
  EXPECT_EQ(w.jumpCount->text, c.good ? "2/5" : "0/5");
  EXPECT_FLOAT_EQ(w.jumpRope->jumpDelay, c.good ? 0.5f : 2.0f);
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{c.good ? "number2" : "oops"}));
  EXPECT_TRUE(w.player->jumpRope);
}

INSTANTIATE_TEST_SUITE_P(Heights, JumpRopeJudging,
                         ::testing::Values(JumpCase{"OnTheGround", 0.0f, false},
                                           JumpCase{"ExactlyTwoTenths", 0.2f, false},
                                           JumpCase{"JustAbove", 0.201f, true},
                                           JumpCase{"High", 1.0f, true}),
                         [](const ::testing::TestParamInfo<JumpCase>& p) {
                           return std::string(p.param.name);
                         });

// A screen without its camera sees no jump: the rope finds the player on the ground.
TEST(JumpRope, WithoutACameraEverySwingMisses) {
  PlaytimeWorld w;
  w.jumpRope->cs = nullptr;
  OpenMinigame(w);
  for (int i = 0; i < 3; ++i) {
    Swing(w, 1.0f);
    EXPECT_EQ(w.jumpRope->jumps, 0);
    EXPECT_TRUE(w.jumpRope->ropeHit);
  }
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"readyGo", "oops", "oops", "oops"}));
}

// Five good jumps in a row: each counted aloud and on screen, then "congratulations" over the
// fifth count, and the player is let go; Playtime's 15 seconds start then.
TEST(JumpRope, FiveGoodJumpsLetThePlayerGo) {
  PlaytimeWorld w;
  OpenMinigame(w);
  w.Frame();
  w.said->Take();
  for (int i = 1; i <= 4; ++i) {
    Swing(w, 0.5f);
    EXPECT_EQ(w.jumpCount->text, std::to_string(i) + "/5");
    EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"number" + std::to_string(i)}));
    ASSERT_TRUE(w.player->jumpRope);
  }
  Swing(w, 0.5f);
  EXPECT_EQ(w.jumpRope->jumps, 5);
  EXPECT_EQ(w.jumpCount->text, "5/5");
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"congrats"}));
  EXPECT_FALSE(w.player->jumpRope);
  EXPECT_FALSE(w.screen->activeSelf());

  w.Frames(64);
  EXPECT_NEAR(w.playtime->playCool, PlaytimeScript::kPlayCoolTime - 1.0f, 0.05f);
}

// A miss after four good jumps starts the count again; five more then end the game.
TEST(JumpRope, AMissAfterFourStartsAgainFromZero) {
  PlaytimeWorld w;
  OpenMinigame(w);
  for (int i = 0; i < 4; ++i)
    Swing(w, 0.5f);
  ASSERT_EQ(w.jumpCount->text, "4/5");
  Swing(w, 0.1f);
  EXPECT_EQ(w.jumpCount->text, "0/5");
  EXPECT_EQ(w.jumpRope->jumps, 0);
  for (int i = 0; i < 4; ++i) {
    Swing(w, 0.5f);
    ASSERT_TRUE(w.player->jumpRope) << "jump " << i + 1;
  }
  Swing(w, 0.5f);
  EXPECT_FALSE(w.player->jumpRope);
  EXPECT_FALSE(w.screen->activeSelf());
}

// Pushed from the frozen spot, the player leaves the game without a word; the next game starts
// from 0 with its own opening.
TEST(JumpRope, LeavingMidGameAndReopeningStartsAfresh) {
  PlaytimeWorld w;
  OpenMinigame(w);
  Swing(w, 0.5f);
  Swing(w, 0.5f);
  ASSERT_EQ(w.jumpRope->jumps, 2);
  w.Frames(40);  // the third swing under way
  ASSERT_TRUE(w.jumpRope->jumpStarted);
  w.said->Take();

  w.PlacePlayer(w.PlayerPosition() + glm::vec3(1.0f, 0.0f, 0.0f));
  w.Frame();
  EXPECT_FALSE(w.player->jumpRope);
  EXPECT_FALSE(w.screen->activeSelf());
  w.Frames(64);
  for (const std::string& line : w.said->Take())
    EXPECT_EQ(line.rfind("random", 0), 0u) << line << ": only Playtime's own chatter";

  w.player->ActivateJumpRope();
  EXPECT_EQ(w.jumpRope->jumps, 0);
  EXPECT_EQ(w.jumpCount->text, "0/5");
  EXPECT_FALSE(w.jumpRope->jumpStarted);
  EXPECT_FLOAT_EQ(w.jumpRope->jumpDelay, 1.0f);
  w.Frame();
  EXPECT_EQ(w.said->Take(), (std::vector<std::string>{"readyGo"}));
  EXPECT_EQ(Swing(w, 0.5f), 64 + 64) << "the half-swung rope of the last game is not judged";
  EXPECT_EQ(w.jumpRope->jumps, 1);
}

// The jump is the camera's: "Jump" pressed when the rope is almost there leaves the view on its
// way up but not yet above 0.2, which misses; pressed in time it clears.
TEST(JumpRope, JumpingWithTheCamera) {
  for (const bool late : {true, false}) {
    SCOPED_TRACE(late ? "late" : "in time");
    PlaytimeWorld w;
    w.cam->initVelocity = 5.0f;
    w.cam->gravity = 20.0f;
    OpenMinigame(w);
    ASSERT_TRUE(w.FramesUntil([&] { return w.jumpRope->jumpStarted; }, 64 * 2));
    // The press reads as down in the frame after the one it is reported in.
    const float pressAt = late ? 3.0f / 64.0f : 0.3f;
    ASSERT_TRUE(w.FramesUntil([&] { return w.jumpRope->ropePosition <= pressAt; }, 64));
    InputManager::Instance().SetButton("Jump", true);
    w.Frame();
    InputManager::Instance().SetButton("Jump", false);
    ASSERT_TRUE(w.FramesUntil([&] { return w.jumpRope->ropeHit; }, 64));
    if (late) {
      EXPECT_GT(w.cam->velocity, 0.0f) << "on the way up";
      EXPECT_LE(w.cam->jumpHeight, 0.2f);
      EXPECT_EQ(w.jumpRope->jumps, 0);
    } else {
      EXPECT_EQ(w.jumpRope->jumps, 1);
    }
  }
}

// A screen that the player does not close (here: no player to tell) still ends after the fifth
// good jump instead of counting on past the spoken numbers.
TEST(JumpRope, ClosesItselfAfterFiveWhenThePlayerDoesNot) {
  PlaytimeWorld w;
  w.jumpRope->ps = nullptr;
  OpenMinigame(w);
  for (int i = 0; i < 5; ++i)
    Swing(w, 0.5f);
  EXPECT_EQ(w.jumpRope->jumps, 5);
  EXPECT_EQ(w.jumpCount->text, "5/5");
  EXPECT_FALSE(w.screen->activeSelf());
  w.Frames(64 * 3);
  EXPECT_EQ(w.jumpRope->jumps, 5);
}

}  // namespace
}  // namespace orbel::test
