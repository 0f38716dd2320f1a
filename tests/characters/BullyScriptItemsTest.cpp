// What the Bully takes from a player who walks into it, what it does to a player with nothing,
// and the pass button's rewarded video.

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "BullyWorld.h"
#include "characters/BullyScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/GameControllerScript.h"

namespace orbel::test {
namespace {

constexpr glm::vec3 kDown{0.0f, BullyScript::kHideDepth, 0.0f};

/// A world whose Bully has run once and will not appear on its own during the test.
struct Waiting : BullyWorld {
  explicit Waiting(unsigned seed = 7) : BullyWorld(seed) {
    Activate();
    Frame();
    bully->waitTime = 1e6f;
  }

  /// Puts the Bully on the player and runs a physics step; returns the slot it emptied, or -1.
  int Touch(const std::array<int, 3>& items, int selected) {
    gc->item = items;
    gc->itemSelected = selected;
    bullyObject->transform().SetPosition(playerObject->transform().position());
    Step();
    bully->waitTime = 1e6f;
    int taken = -1;
    for (int s = 0; s < 3; ++s) {
      if (gc->item[s] != items[s])
        taken = taken == -1 ? s : -2;  // more than one slot changed: reported as wrong
    }
    return taken;
  }
  /// The player steps out of the volume.
  void StepAway() {
    PlacePlayer(playerObject->transform().position() + glm::vec3(10.0f, 0.0f, 0.0f));
    Step();
  }
};

struct TakeCase {
  const char* name;
  std::array<int, 3> items;
  int selected;
  std::array<double, 3> share;  // expected part of the touches that take each slot
};

// The draw over slots 0..2 gives slot 1 twice the weight of each end slot; redrawing until a
// filled slot comes up keeps those weights among the filled ones. The selected slot plays no part.
const TakeCase kTakeCases[] = {
    {"first and third", {2, 0, 4}, 0, {0.5, 0.0, 0.5}},
    {"middle only", {0, 3, 0}, 0, {0.0, 1.0, 0.0}},
    {"third only, first selected", {0, 0, 6}, 0, {0.0, 0.0, 1.0}},
    {"all three", {1, 5, 4}, 2, {0.25, 0.5, 0.25}},
    {"first and middle", {5, 5, 0}, 2, {1.0 / 3.0, 2.0 / 3.0, 0.0}},
};

TEST(BullyScriptItemsTest, TakesOneFilledSlotAtTheDrawsOdds) {
  constexpr int kTouches = 600;
  for (const TakeCase& c : kTakeCases) {
    SCOPED_TRACE(c.name);
    Waiting w;
    w.PlacePlayer({30.0f, 0.0f, -30.0f});
    std::array<int, 3> taken{0, 0, 0};
    for (int i = 0; i < kTouches; ++i) {
      const glm::vec3 at = w.playerObject->transform().position();
      const int slot = w.Touch(c.items, c.selected);
      ASSERT_GE(slot, 0) << "touch " << i << " took no item or more than one";
      ASSERT_NE(c.items[slot], 0) << "an empty slot was taken";
      EXPECT_EQ(w.gc->item[slot], 0);
      EXPECT_EQ(w.gc->itemSelected, c.selected);
      // Gone below the floor where it stood.
      ASSERT_EQ(w.BullyPosition(), at - kDown);
      ++taken[slot];
      w.Step();  // the contact ends before the next touch
    }
    for (int s = 0; s < 3; ++s)
      EXPECT_NEAR(taken[s] / static_cast<double>(kTouches), c.share[s], 0.07) << "slot " << s;
  }
}

TEST(BullyScriptItemsTest, TakingAnItemEmptiesTheSlotDisplaySaysThanksAndVanishes) {
  Waiting w;
  w.bully->active = true;  // standing, with half its time gone
  w.bully->activeTime = 45.0f;
  w.bully->spoken = true;
  eng::GameObject& useButton = w.engine.CreateObject("UseButton");
  w.gc->btnUse = useButton;
  w.gc->item = {0, 4, 0};
  w.gc->SelectSlot(1);
  ASSERT_TRUE(useButton.activeSelf());

  w.bullyObject->transform().SetPosition(w.playerObject->transform().position());
  w.Step();

  EXPECT_EQ(w.gc->item, (std::array<int, 3>{0, 0, 0}));
  EXPECT_FALSE(useButton.activeSelf()) << "the item bar was not refreshed";
  EXPECT_EQ(w.PlayingAny(w.bully->aud_Thanks), 1);
  EXPECT_EQ(w.Playing(w.bully->aud_Denied), 0);
  EXPECT_FALSE(w.passButton->activeSelf());
  EXPECT_EQ(w.BullyPosition(), glm::vec3(0.0f) - kDown);
  EXPECT_FALSE(w.bully->active);
  EXPECT_FALSE(w.bully->spoken);
  EXPECT_EQ(w.bully->activeTime, 0.0f);
  EXPECT_GE(w.bully->waitTime, BullyScript::kMinWait - BullyWorld::kDt);
  EXPECT_LE(w.bully->waitTime, BullyScript::kMaxWait);
}

TEST(BullyScriptItemsTest, EmptyHandedPlayerIsDeniedAndOfferedThePassEachTime) {
  Waiting w;
  w.StepAway();
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    EXPECT_EQ(w.Touch({0, 0, 0}, 1), -1);
    EXPECT_EQ(w.Playing(w.bully->aud_Denied), visit);
    EXPECT_EQ(w.PlayingAny(w.bully->aud_Thanks), 0);
    EXPECT_TRUE(w.passButton->activeSelf());
    // It stays in the way.
    EXPECT_EQ(w.BullyPosition(), w.playerObject->transform().position());

    w.StepAway();
    EXPECT_FALSE(w.passButton->activeSelf());
  }
}

TEST(BullyScriptItemsTest, OnlyThePlayerIsRobbed) {
  Waiting w;
  w.gc->item = {1, 2, 3};
  eng::GameObject& other = w.engine.CreateObject("Gotta Sweep");
  other.SetTag("NPC");
  other.AddComponent<eng::CapsuleCollider>();
  other.AddComponent<eng::RigidBody>().SetKinematic(true);
  other.transform().SetPosition({-20.0f, 0.0f, 0.0f});
  w.bullyObject->transform().SetPosition({-20.0f, 0.0f, 0.0f});
  w.Frames(8);

  EXPECT_EQ(w.gc->item, (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(w.Playing(w.bully->aud_Denied), 0);
  EXPECT_EQ(w.BullyPosition(), glm::vec3(-20.0f, 0.0f, 0.0f));
}

/// A Bully standing at the far hallway place with an empty-handed player in its volume.
struct Blocked : BullyWorld {
  Blocked() {
    WaitForAppearance();
    PlacePlayer(kFar);
    Step();
  }
};

TEST(BullyScriptItemsTest, PassWithoutAReadyVideoLeavesTheBullyInTheWay) {
  Blocked w;
  ASSERT_TRUE(w.passButton->activeSelf());

  w.bully->Pass();
  w.Frames(16);

  EXPECT_EQ(w.videos->videosShown, 0);
  EXPECT_TRUE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar);
  EXPECT_TRUE(w.passButton->activeSelf());
}

TEST(BullyScriptItemsTest, OnlyAWatchedPassVideoSendsTheBullyAway) {
  Blocked w;
  w.videos->videoReady = true;

  w.bully->Pass();
  ASSERT_EQ(w.videos->videosShown, 1);
  w.videos->Finish(false);  // skipped before the reward
  w.Frames(4);
  EXPECT_TRUE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar);

  w.bully->Pass();
  ASSERT_EQ(w.videos->videosShown, 2);
  w.videos->Finish(true);
  EXPECT_FALSE(w.bully->active);
  EXPECT_EQ(w.BullyPosition(), BullyWorld::kFar - kDown);
  w.Step();
  EXPECT_FALSE(w.passButton->activeSelf()) << "the button outlived the Bully";
}

TEST(BullyScriptItemsTest, APassVideoEndingAfterTheBullyIsGoneDoesNothing) {
  Blocked w;
  w.videos->videoReady = true;
  w.bully->Pass();
  w.engine.Destroy(*w.bullyObject);
  w.Frame();

  ASSERT_TRUE(w.ads->onVideoFinished);  // the facade keeps the action
  w.videos->Finish(true);
  w.Frame();
}

}  // namespace
}  // namespace orbel::test
