// The rest of the cast in the sandbox, woken by spoop mode: the Principal takes a running player
// to detention, Playtime holds the player in the jump-rope minigame, the Bully takes an item,
// Sweep carries the player along, Crafters takes a player with every notebook to the yard. And
// the adverts: made once, kept across scenes, and a game over's advert reaches a provider.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/DisplayAdsProvider.h"
#include "ads/OwnAdsProvider.h"
#include "ads/VideoAdsProvider.h"
#include "characters/BullyScript.h"
#include "characters/CraftersScript.h"
#include "characters/JumpRopeScript.h"
#include "characters/OrbelScript.h"
#include "characters/PlaytimeScript.h"
#include "characters/PrincipalScript.h"
#include "characters/SweepScript.h"
#include "doors/DoorScript.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "player/CameraScript.h"
#include "scenes/Screens.h"

namespace orbel::test {
namespace {

using namespace orbel::sandbox;

float Level(const glm::vec3& a, const glm::vec3& b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

/// The sandbox after a wrong first answer: spoop mode has woken the cast. The teacher's touch
/// is off (`debugMode`) unless a test wants it, and every character but `keep` goes back to the
/// storage room, so each test watches one character at a time.
class SandboxCast : public ::testing::Test {
 protected:
  void WakeOnly(std::initializer_list<const char*> keep) {
    world.gc().debugMode = true;
    world.Press("Action");
    ASSERT_TRUE(world.quizOpen());
    world.FinishQuiz(false);
    ASSERT_TRUE(world.gc().spoopMode);
    for (const char* name :
         {"Orbel", "Principal", "Crafters", "Playtime", "Gotta Sweep", "Bully"}) {
      bool kept = false;
      for (const char* k : keep)
        kept = kept || std::string(k) == name;
      if (!kept)
        world.Object(name).SetActive(false);
    }
  }

  /// Puts a walking character at `at` on the floor.
  void Put(const std::string& name, const glm::vec3& at) {
    auto* agent = world.Object(name).GetComponent<eng::NavMeshAgent>();
    ASSERT_NE(agent, nullptr) << name;
    ASSERT_TRUE(agent->Warp(at)) << name;
    world.Frame();
  }

  SandboxWorld world;
};

TEST_F(SandboxCast, ThePrincipalTakesARunningPlayerToDetention) {
  WakeOnly({"Principal"});
  PrincipalScript& principal = *world.engine.FindComponent<PrincipalScript>();
  DoorScript& office = *world.player().door;
  // The Principal down the hall behind the player, who runs away from it for a second (half a
  // second of it in sight makes the Principal give chase) and stops.
  Put("Principal", At(30.0f, 0.0f, 0.0f));
  world.TurnTo(-90.0f);
  // The Principal is held in the hall meanwhile, where it sees the player whatever its roaming
  // would have made of it.
  auto* agent = principal.gameObject().GetComponent<eng::NavMeshAgent>();
  world.Input().SetButton("Run", true);
  world.Input().SetAxis("Vertical", 1.0f);
  for (int i = 0; i < 60; ++i) {
    agent->Warp(At(30.0f, 0.0f, 0.0f));
    world.Frame();
  }
  world.Input().SetButton("Run", false);
  world.Stop();
  EXPECT_EQ(world.player().guiltType, "running");
  EXPECT_TRUE(principal.angry);
  EXPECT_FALSE(office.doorLockedForTest());

  int frames = 0;
  for (; frames < 10 * 60 && !office.doorLockedForTest(); ++frames)
    world.Frame();
  ASSERT_TRUE(office.doorLockedForTest())
      << "no detention; player at " << world.Where().x << ", " << world.Where().y;
  EXPECT_NEAR(office.lockTime, 15.0f, 0.1f);
  EXPECT_EQ(principal.detentionsForTest(), 1);
  world.Frames(2);
  // Both in the office, the door locked and the countdown on screen.
  EXPECT_LT(Level(world.player().transform().position(), PrincipalScript::kOfficePlayerSpot), 0.5f);
  EXPECT_LT(Level(principal.transform().position(), PrincipalScript::kOfficePrincipalSpot), 0.5f);
  auto* countdown = world.Object("DetentionText").GetComponent<eng::Text>();
  ASSERT_NE(countdown, nullptr);
  EXPECT_NE(countdown->text.find("15"), std::string::npos) << countdown->text;
  // A walking player inside is left alone, and the door stays shut for "Action".
  ASSERT_TRUE(world.WalkTo(At(-17.5f, 0, -9)));
  world.Face(kOfficeDoor);
  world.Press("Action");
  EXPECT_FALSE(office.doorOpenForTest());
  EXPECT_EQ(principal.detentionsForTest(), 1);
}

TEST_F(SandboxCast, PlaytimeHoldsThePlayerForFiveGoodJumps) {
  WakeOnly({"Playtime"});
  PlaytimeScript& playtime = *world.player().playtime;
  // Playtime a little ahead in the hall: it sees the player, runs at them and the minigame opens.
  Put("Playtime", At(0.0f, 0.0f, -3.0f));
  for (int i = 0; i < 5 * 60 && !world.player().jumpRope; ++i)
    world.Frame();
  ASSERT_TRUE(world.player().jumpRope);
  eng::GameObject& screen = world.Object("JumpRopeScreen");
  EXPECT_TRUE(screen.activeSelf());
  JumpRopeScript& rope = *screen.GetComponent<JumpRopeScript>();
  const glm::vec2 held = world.Where();
  // Playtime is sent away meanwhile and stands.
  world.Frames(3);
  EXPECT_GE(Level(playtime.transform().position(), world.player().transform().position()), 9.0f);

  // The first swing goes by without a jump: a miss, the count stays at nothing.
  for (int i = 0; i < 3 * 60 && !rope.jumpStarted; ++i)
    world.Frame();
  ASSERT_TRUE(rope.jumpStarted);
  for (int i = 0; i < 3 * 60 && rope.jumpStarted; ++i)
    world.Frame();
  EXPECT_EQ(rope.jumps, 0);
  EXPECT_EQ(rope.jumpCount->text, "0/5");
  EXPECT_TRUE(world.player().jumpRope);

  // Then a jump for every swing, timed to be in the air when the rope arrives.
  CameraScript& cam = *rope.cs;
  bool jumped = false;
  for (int i = 0; i < 30 * 60 && world.player().jumpRope; ++i) {
    if (!rope.jumpStarted) {
      jumped = false;
    } else if (!jumped && rope.ropePosition < 0.45f) {
      jumped = true;
      world.Press("Jump");
      world.Frame();
      EXPECT_GT(cam.jumpHeight, 0.0f);
      continue;
    }
    EXPECT_LT(glm::distance(world.Where(), held), 0.05f) << "the player is held";
    world.Frame();
  }
  EXPECT_FALSE(world.player().jumpRope);
  EXPECT_FALSE(screen.activeSelf());
  EXPECT_EQ(rope.jumps, 5);
  // Left alone for a while after the game.
  EXPECT_GT(playtime.playCool, 10.0f);
  world.RunFor(2.0f);
  EXPECT_FALSE(world.player().jumpRope);
}

TEST_F(SandboxCast, TheBullyTakesAnItemAndTurnsAwayAnEmptyHandedPlayer) {
  WakeOnly({"Bully"});
  BullyScript& bully = *world.engine.FindComponent<BullyScript>();
  GameControllerScript& gc = world.gc();
  EXPECT_GE(bully.waitTime, BullyScript::kMinWait);
  EXPECT_LE(bully.waitTime, BullyScript::kMaxWait);
  // It shows up in a hallway, out of the player's reach.
  bully.waitTime = 0.05f;
  world.Frames(5);
  ASSERT_TRUE(bully.active);
  const glm::vec3 spot = bully.transform().position();
  EXPECT_NEAR(spot.y, 0.0f, 1e-3f);
  EXPECT_LT(std::fabs(spot.z - kOrigin.z), 5.0f) << "in the hall";
  EXPECT_GE(Level(spot, world.player().transform().position()), BullyScript::kKeepAway);

  // Empty-handed: turned away, with the offer of a video to pass. Leaving hides the offer.
  eng::GameObject& pass = world.Object("BtnPass");
  EXPECT_FALSE(pass.activeSelf());
  bully.transform().SetPosition(At(0.0f, 0.0f, -3.0f));
  world.TurnTo(180.0f);
  ASSERT_TRUE(world.WalkTo(At(0.0f, 0.0f, -2.5f)));
  EXPECT_TRUE(pass.activeSelf());
  EXPECT_TRUE(bully.active);
  ASSERT_TRUE(world.WalkTo(At(0.0f, 0.0f, 2.0f)));
  EXPECT_FALSE(pass.activeSelf());

  // With a soda on them: it takes it, says thanks and vanishes under the floor.
  gc.item[1] = 4;
  ASSERT_TRUE(world.WalkTo(At(0.0f, 0.0f, -2.5f)));
  EXPECT_EQ(gc.item[1], 0);
  EXPECT_FALSE(bully.active);
  EXPECT_LT(bully.transform().position().y, -BullyScript::kHideDepth + 1.0f);
  EXPECT_GE(bully.waitTime, BullyScript::kMinWait - 1.0f);
  EXPECT_FALSE(pass.activeSelf());
}

TEST_F(SandboxCast, OneTouchOfTheBullyTakesOneItemOfThree) {
  WakeOnly({"Bully"});
  BullyScript& bully = *world.engine.FindComponent<BullyScript>();
  GameControllerScript& gc = world.gc();
  bully.waitTime = 0.05f;
  world.Frames(5);
  ASSERT_TRUE(bully.active);
  bully.transform().SetPosition(At(0.0f, 0.0f, -3.0f));
  gc.item = {4, 1, 5};
  world.TurnTo(180.0f);
  ASSERT_TRUE(world.WalkTo(At(0.0f, 0.0f, -2.5f)));
  EXPECT_FALSE(bully.active);
  const int left = static_cast<int>(
      std::count_if(gc.item.begin(), gc.item.end(), [](int item) { return item != 0; }));
  EXPECT_EQ(left, 2) << "one touch, one item";
}

TEST_F(SandboxCast, TheBullyLetsAPlayerWhoWatchesAVideoPass) {
  WakeOnly({"Bully"});
  BullyScript& bully = *world.engine.FindComponent<BullyScript>();
  AdsController& ads = *AdsController::instance.get();
  for (int i = 0; i < 10 * 60 && !ads.IsAdReady(AdsProvider::AdType::unskipablevideo); ++i)
    world.Frame();
  ASSERT_TRUE(ads.IsAdReady(AdsProvider::AdType::unskipablevideo));
  bully.waitTime = 0.05f;
  world.Frames(5);
  ASSERT_TRUE(bully.active);
  bully.transform().SetPosition(At(0.0f, 0.0f, -3.0f));
  ASSERT_TRUE(world.WalkTo(At(0.0f, 0.0f, -2.5f)));
  eng::GameObject& pass = world.Object("BtnPass");
  ASSERT_TRUE(pass.activeSelf());

  // The button offers the video; once it has run to its end the Bully is gone.
  ASSERT_TRUE(world.engine.ui().Click(pass));
  world.Frame();
  EXPECT_TRUE(bully.active);
  for (int i = 0; i < 10 * 60 && bully.active; ++i)
    world.Frame();
  EXPECT_FALSE(bully.active);
  EXPECT_LT(bully.transform().position().y, -BullyScript::kHideDepth + 1.0f);
}

TEST_F(SandboxCast, SweepCarriesThePlayerAlong) {
  WakeOnly({"Gotta Sweep"});
  SweepScript& sweep = *world.engine.FindComponent<SweepScript>();
  EXPECT_GE(sweep.waitTime, 30.0f);
  EXPECT_FALSE(sweep.active);
  // Its outing starts; it is put on the player, who stands still.
  sweep.waitTime = 0.05f;
  world.Frames(10);
  ASSERT_TRUE(sweep.active);
  Put("Gotta Sweep", world.player().transform().position());
  int frames = 0;
  for (; frames < 3 * 60 && !world.player().sweeping; ++frames)
    world.Frame();
  ASSERT_TRUE(world.player().sweeping);
  const glm::vec2 from = world.Where();
  world.RunFor(0.5f);
  EXPECT_GT(glm::distance(world.Where(), from), 2.0f) << "carried without a step of its own";
}

TEST_F(SandboxCast, CraftersLookedAtWithEveryNotebookInTakesThePlayerToTheYard) {
  WakeOnly({"Crafters", "Orbel"});
  CraftersScript& crafters = *world.engine.FindComponent<CraftersScript>();
  GameControllerScript& gc = world.gc();
  // Looks at Crafters count for nothing before the seventh notebook.
  ASSERT_TRUE(world.WalkTo(At(33.0f, 0, 0)));
  world.TurnTo(-90.0f);
  Put("Crafters", At(-30.0f, 0, 0));
  crafters.GiveLocation(At(-30.0f, 0, 0), false);  // it stands, far off: it shows itself
  world.RunFor(1.5f);
  EXPECT_FLOAT_EQ(crafters.anger, 0.0f);
  EXPECT_TRUE(crafters.sprite->activeSelf());

  gc.notebooks = 7;
  for (int i = 0; i < 3 * 60 && !crafters.angry; ++i)
    world.Frame();
  ASSERT_TRUE(crafters.angry);
  EXPECT_GE(crafters.anger, 1.0f);
  // The rush ends at the player, who finds themselves in the yard with the teacher beyond.
  for (int i = 0; i < 10 * 60 && crafters.gameObject().activeSelf(); ++i)
    world.Frame();
  EXPECT_FALSE(crafters.gameObject().activeSelf());
  const glm::vec3 player = world.player().transform().position();
  EXPECT_LT(Level(player, {5, 0, 80}), 0.5f);
  EXPECT_LT(Level(gc.orbelScrpt->transform().position(), {5, 0, 125}), 1.0f);
  // The yard leads back into the school.
  const eng::NavPath path = world.engine.nav().CalculatePath(player, kNotebooks[0]);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(Level(path.corners.back(), kNotebooks[0]), 2.0f);
}

TEST_F(SandboxCast, AGameOverAdvertReachesAProvider) {
  AdsController* ads = AdsController::instance.get();
  ASSERT_NE(ads, nullptr);
  ASSERT_EQ(ads->providers.size(), 3u);
  EXPECT_NE(dynamic_cast<DisplayAdsProvider*>(ads->providers[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<VideoAdsProvider*>(ads->providers[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<OwnAdsProvider*>(ads->providers[2].get()), nullptr);
  // The settings (the data folder has no copy: defaults) let the providers start at once.
  ASSERT_TRUE(ads->adsSettings);
  EXPECT_TRUE(ads->adsSettings->ready);
  WakeOnly({"Orbel"});
  world.gc().debugMode = false;
  // The networks load their adverts (the quiz's end may have shown one, which is reloaded once
  // it has closed).
  using AdType = AdsProvider::AdType;
  for (int i = 0; i < 20 * 60 && !ads->IsAdReady(AdType::interstitial); ++i)
    world.Frame();
  ASSERT_TRUE(ads->ready);
  ASSERT_TRUE(ads->IsAdReady(AdType::interstitial));
  const int before = ads->count;

  // Caught: the game-over countdown ends in an advert.
  Put("Orbel", world.player().transform().position() + glm::vec3(0, 0, 0.8f));
  for (int i = 0; i < 60 && !world.player().gameOver; ++i)
    world.Frame();
  ASSERT_TRUE(world.player().gameOver);
  world.RunFor(3.6f);
  EXPECT_EQ(ads->count, before + 1);
  auto* display = dynamic_cast<DisplayAdsProvider*>(ads->providers[0].get());
  auto* video = dynamic_cast<VideoAdsProvider*>(ads->providers[1].get());
  // Release builds have no video adverts without a game id, so the interstitial shows; a
  // development build runs the video network in test mode, which may take the request too.
  EXPECT_TRUE(display->showing || video->showing);
}

TEST(SandboxAdverts, TheFacadeAndItsProvidersSurviveTheSchoolLoadingAgain) {
  SandboxWorld world;
  AdsController* ads = AdsController::instance.get();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(world.engine.LoadSceneNow(kSandboxScene));
  world.Frame();
  EXPECT_EQ(AdsController::instance.get(), ads);
  EXPECT_EQ(world.engine.FindComponents<AdsController>(true).size(), 1u);
  ASSERT_EQ(ads->providers.size(), 3u);
  for (const auto& provider : ads->providers)
    EXPECT_TRUE(provider);
  EXPECT_TRUE(ads->adsSettings);
  auto* own = dynamic_cast<OwnAdsProvider*>(ads->providers[2].get());
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->adCanvas);  // its canvas came along
  EXPECT_FALSE(own->adCanvas->gameObject().activeSelf());
}

TEST(SandboxAdverts, TheLaunchScreenMakesTheFacadeAndTheSchoolKeepsIt) {
  ScratchDir dir;
  eng::EngineConfig cfg;
  cfg.dataDir = dir.path();
  cfg.seed = 11;
  eng::Engine engine(cfg);
  RegisterScreens(engine.scenes());
  RegisterSandbox(engine.scenes());
  ASSERT_TRUE(engine.LoadSceneNow(kLaunchScene));
  engine.RunFrame(SandboxWorld::kDt);
  AdsController* ads = AdsController::instance.get();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->providers.size(), 3u);
  ASSERT_TRUE(engine.LoadSceneNow(kSchoolScene));
  engine.RunFrame(SandboxWorld::kDt);
  EXPECT_EQ(AdsController::instance.get(), ads);
  EXPECT_EQ(engine.FindComponents<AdsController>(true).size(), 1u);
  EXPECT_EQ(engine.FindComponents<DisplayAdsProvider>(true).size(), 1u);
}

}  // namespace
}  // namespace orbel::test
