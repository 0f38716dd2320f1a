// When and where the Bully shows up, when it leaves, and its one taunt per appearance.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "BullyWorld.h"
#include "characters/BullyScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace orbel::test {
namespace {

constexpr glm::vec3 kDown{0.0f, BullyScript::kHideDepth, 0.0f};
constexpr int kFramesPerSecond = 64;

TEST(BullyScriptTimingTest, FirstWaitIsThirtyToSixtySeconds) {
  float shortest = 1e9f;
  float longest = 0.0f;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    BullyWorld w(seed);
    w.Activate();
    w.Frame();  // the first run, then one frame of the wait
    const float wait = w.bully->waitTime + BullyWorld::kDt;
    EXPECT_GE(wait, BullyScript::kMinWait);
    EXPECT_LE(wait, BullyScript::kMaxWait);
    shortest = std::min(shortest, wait);
    longest = std::max(longest, wait);
  }
  // Drawn over the range, not a fixed value.
  EXPECT_LT(shortest, 40.0f);
  EXPECT_GT(longest, 50.0f);
}

TEST(BullyScriptTimingTest, WaitsAtItsScenePlaceThenAppearsInAFarHallway) {
  BullyWorld w;
  w.Activate();
  w.Frame();
  int frames = 1;
  while (w.bully->waitTime > 0.0f) {
    ASSERT_FALSE(w.bully->active);
    ASSERT_EQ(w.BullyPosition(), BullyWorld::kScenePlace);
    w.Frame();
    ++frames;
    ASSERT_LT(frames, 61 * kFramesPerSecond);
  }
  // The wait has just run out; the frame after it, the Bully stands in the hallway.
  EXPECT_FALSE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kScenePlace);
  w.Frame();
  EXPECT_TRUE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar);
  EXPECT_FALSE(w.bully->spoken);
}

TEST(BullyScriptTimingTest, AppearsOnlyInHallwaysAndAwayFromThePlayer) {
  // Of the hallway places only the far one is 30 units from the player; the room place, which
  // is farther still, is not a hallway.
  BullyWorld w;
  w.WaitForAppearance();
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(w.bully->active);
    EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar) << "appearance " << i;
    w.bully->DoPass();
    w.bully->waitTime = 0.0f;
    w.Frame();
  }
}

TEST(BullyScriptTimingTest, WithNoHallwayFarEnoughItStillAppears) {
  BullyWorld w;
  w.locations[1]->transform().SetPosition({0.0f, 0.0f, 20.0f});
  w.WaitForAppearance();
  ASSERT_TRUE(w.bully->active);
  const glm::vec3 at = w.BullyPosition();
  EXPECT_TRUE(at == BullyWorld::kNear || at == glm::vec3(0.0f, 0.0f, 20.0f));
}

TEST(BullyScriptTimingTest, LeavesByItselfOnceItHasStoodNinetySeconds) {
  BullyWorld w;  // the player stays 40 units away throughout
  w.WaitForAppearance();
  const int standFrames = static_cast<int>(BullyScript::kStandTime) * kFramesPerSecond;
  // The frame it appeared in counts towards its time.
  w.Frames(standFrames - 2);
  ASSERT_TRUE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar);

  w.Frame();  // 90 seconds
  EXPECT_FALSE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar - kDown);
  EXPECT_EQ(w.bully->activeTime, 0.0f);
  EXPECT_GE(w.bully->waitTime, BullyScript::kMinWait);
  EXPECT_LE(w.bully->waitTime, BullyScript::kMaxWait);

  // Back after the new wait, with a new taunt to say.
  int frames = 0;
  while (w.bully->waitTime > 0.0f && frames < 61 * kFramesPerSecond) {
    w.Frame();
    ++frames;
    ASSERT_FALSE(w.bully->active);
  }
  w.Frame();
  EXPECT_TRUE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar);
  EXPECT_FALSE(w.bully->spoken);
}

TEST(BullyScriptTimingTest, AfterNinetySecondsItStaysWhileThePlayerIsWithinThirty) {
  BullyWorld w;
  w.WaitForAppearance();
  w.PlacePlayer({0.0f, 0.0f, 10.1f});  // 29.9 units away
  w.Frames(100 * kFramesPerSecond);
  ASSERT_TRUE(w.bully->active);
  EXPECT_GT(w.bully->activeTime, BullyScript::kStandTime);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar);

  w.PlacePlayer(BullyWorld::kNear);  // exactly 30 away is far enough
  w.Frame();
  EXPECT_FALSE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar - kDown);
}

/// A Bully standing at the far hallway place, the player 40 units away facing it.
struct Standing : BullyWorld {
  Standing() { WaitForAppearance(); }
  int Taunts() { return PlayingAny(bully->aud_Taunts); }
};

TEST(BullyScriptTimingTest, TauntsOnceWhenOnScreenWithinThirty) {
  Standing w;
  w.Frames(kFramesPerSecond);
  EXPECT_EQ(w.Taunts(), 0) << "taunted from 40 units";

  w.PlacePlayer({0.0f, 0.0f, 15.0f});
  w.Step();
  EXPECT_EQ(w.Taunts(), 1);
  EXPECT_TRUE(w.bully->spoken);

  w.Frames(2 * kFramesPerSecond);
  EXPECT_EQ(w.Taunts(), 1) << "taunted again in the same appearance";
}

TEST(BullyScriptTimingTest, NoTauntOffScreenOrBehindAWall) {
  Standing w;
  w.PlacePlayer({0.0f, 0.0f, 15.0f});
  w.TurnPlayer(180.0f);
  w.Frames(kFramesPerSecond);
  EXPECT_EQ(w.Taunts(), 0) << "taunted while off screen";

  w.TurnPlayer(0.0f);
  eng::GameObject& wall = w.engine.CreateObject("Wall");
  wall.transform().SetPosition({0.0f, 2.0f, 27.0f});
  wall.AddComponent<eng::BoxCollider>().SetSize({10.0f, 4.0f, 1.0f});
  w.Frames(kFramesPerSecond);
  EXPECT_EQ(w.Taunts(), 0) << "taunted through a wall";

  w.engine.Destroy(wall);
  w.Step();
  w.Step();
  EXPECT_EQ(w.Taunts(), 1);
}

TEST(BullyScriptTimingTest, NoTauntWhileWaiting) {
  // Its scene place is on screen and within 30 units, but it is not standing in a hallway yet.
  BullyWorld w;
  w.Activate();
  w.Frames(2 * kFramesPerSecond);
  ASSERT_FALSE(w.bully->active);
  ASSERT_TRUE(w.body->isVisible());
  EXPECT_EQ(w.PlayingAny(w.bully->aud_Taunts), 0);
  EXPECT_FALSE(w.bully->spoken);
}

TEST(BullyScriptTimingTest, EachAppearanceTauntsOnceWithEitherLine) {
  Standing w;
  for (int i = 1; i <= 16; ++i) {
    w.PlacePlayer({0.0f, 0.0f, 15.0f});
    w.Frames(8);
    ASSERT_EQ(w.Taunts(), i) << "appearance " << i;
    // Away again, so that the next appearance is at the far place, in front of the player.
    w.PlacePlayer({0.0f, 0.0f, 0.0f});
    w.bully->DoPass();
    w.bully->waitTime = 0.0f;
    w.Frame();
    ASSERT_TRUE(w.bully->active);
    ASSERT_FALSE(w.bully->spoken);
  }
  EXPECT_GT(w.Playing(w.bully->aud_Taunts[0]), 0);
  EXPECT_GT(w.Playing(w.bully->aud_Taunts[1]), 0);
}

}  // namespace
}  // namespace orbel::test
