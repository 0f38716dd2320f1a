// The scene list and the moves between the screens: launch warning, main menu, school, results.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "ads/AdMediation.h"
#include "engine/platform/KeyCode.h"
#include "game/GameControllerScript.h"
#include "screens/StartScene.h"

namespace orbel::test {
namespace {

TEST(SceneList, ScreensComeFirstAndTheSandboxKeepsThem) {
  ScreensWorld world;
  eng::SceneManager& scenes = world.engine.scenes();
  EXPECT_EQ(scenes.IndexOf(kLaunchScene), 0);
  EXPECT_EQ(scenes.IndexOf("MainMenu"), 1);
  // The order of the later scenes is left open; they need only come after the launch screen and
  // the menu.
  EXPECT_GE(scenes.IndexOf("Results"), 2);
  EXPECT_GE(scenes.IndexOf("School"), 2);
  // The sandbox finds the real screens in the list and adds no placeholders of its own.
  int menus = 0, results = 0;
  // `IndexOf` gives a single position and would not reveal a second scene of the same name, so the
  // whole list is counted, each match adding 1.
  for (int i = 0; i < scenes.sceneCount(); ++i) {
    menus += *scenes.NameOf(i) == "MainMenu";
    results += *scenes.NameOf(i) == "Results";
  }
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(results, 1);
}

TEST(LaunchScreen, WaitsForThePlayer) {
  ScreensWorld world;
  world.Open(kLaunchScene);
  // 40 frames of 0.125 s are 5 s without input, so a screen that moved on by itself within that
  // time would be caught.
  world.Frames(40);
  EXPECT_EQ(world.sceneName(), kLaunchScene);
  EXPECT_EQ(world.TextOf("Title"), "WARNING!");
  EXPECT_EQ(world.TextOf("Prompt"), "Tap the screen or press any key to continue");
  EXPECT_NE(world.TextOf("Message").find("not an educational game"), std::string::npos);
}

TEST(LaunchScreen, AnyTapKeyOrButtonGoesToTheMenu) {
  struct Case {
    const char* what;
    std::function<void(eng::HeadlessDeviceSource&)> press;
  };
  // Each case presses and does not release: the press alone has to be enough to leave the screen.
  const Case cases[] = {
      {"screen tap",
       [](auto& s) {
         s.BeginTouch(3, {200, 500});
       }},
      {"key", [](auto& s) { s.PressKey(eng::KeyCode::kSpace); }},
      {"mouse button", [](auto& s) { s.PressMouseButton(0); }},
      {"gamepad button", [](auto& s) { s.PressKey(eng::KeyCode::kGamepadA); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so that neither a held key nor the scene reached by the last case
    // carries over.
    ScreensWorld world;
    world.Open(kLaunchScene);
    c.press(world.source());
    world.Frames(1);  // the press is seen and the load requested
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "MainMenu");
  }
}

TEST(LaunchScreen, AsksForABottomBannerWithConsent) {
  ScreensWorld world;
  world.Open(kLaunchScene);
  AdMediation& mediation = AdMediation::Instance();
  // Checked straight after `Open`, so consent, start-up and the banner's settings must be in place
  // by the end of the launch scene's first frame, without any input.
  EXPECT_TRUE(mediation.UserConsentWasSet());
  EXPECT_TRUE(mediation.UserConsent());
  EXPECT_TRUE(mediation.IsInitialized());
  EXPECT_EQ(mediation.bannerPosition(), AdMediation::BannerPosition::kBottom);
  EXPECT_EQ(mediation.bannerType(), AdMediation::BannerType::kSmartBanner);
}

TEST(LaunchScreen, PlayLoadsTheSecondScene) {
  ScreensWorld world;
  world.Open(kLaunchScene);
  StartScene* start = world.engine.FindComponent<StartScene>();
  ASSERT_NE(start, nullptr);
  start->Play();
  // One frame is enough here, where a press takes two: `Play` is called before the frame begins,
  // so no frame is spent on seeing the input.
  world.Frames(1);
  EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST(MainMenu, ShowsItsTitleAndButtons) {
  ScreensWorld world;
  world.Open("MainMenu");
  EXPECT_EQ(world.TextOf("Title"), "ORBEL");
  // The caption sits on a child of the button, so `TextOf("StartButton")`, which looks at the
  // named object alone, would not find it.
  EXPECT_EQ(world.Object("StartButton").GetComponentInChildren<eng::Text>()->text, "Start");
  EXPECT_EQ(world.Object("HowToPlayButton").GetComponentInChildren<eng::Text>()->text,
            "How to Play");
  EXPECT_EQ(world.Object("ExitButton").GetComponentInChildren<eng::Text>()->text, "Exit");
  EXPECT_EQ(world.TextOf("SensitivityLabel"), "Look sensitivity");
  EXPECT_EQ(world.engine.Find("HowToPlayScreen"), nullptr) << "instructions start hidden";
}

TEST(MainMenu, StartFreesThePointerAndLoadsTheSchool) {
  ScreensWorld world;
  // The cursor belongs to the engine's devices and not to a scene, so its state outlives a scene
  // change and the menu has to undo a lock left by the school. The reference stays good across the
  // loads below.
  eng::Cursor& cursor = world.engine.devices().cursor();
  cursor = {eng::CursorLockMode::kLocked, false};  // as the school leaves it after "Quit"
  world.Open("MainMenu");
  EXPECT_EQ(cursor.lockState, eng::CursorLockMode::kNone);
  EXPECT_TRUE(cursor.visible);

  world.Tap("StartButton");
  // `Tap` has already run two frames, press and release; this one leaves time for the requested
  // load to take place.
  world.Frames(1);
  EXPECT_EQ(world.sceneName(), "School");
  EXPECT_NE(world.engine.FindComponent<GameControllerScript>(), nullptr)
      << "the school scene is built";
}

TEST(MainMenu, InstructionsOpenAndCloseAgain) {
  ScreensWorld world;
  world.Open("MainMenu");
  world.Tap("HowToPlayButton");
  ASSERT_NE(world.engine.Find("HowToPlayScreen"), nullptr);
  EXPECT_EQ(world.TextOf("Title"), "ORBEL");  // the menu stays underneath
  EXPECT_NE(world.TextOf("Instructions").find("Seven notebooks"), std::string::npos);

  // The panel covers the menu: a tap where the start button is does not start the game.
  world.Tap("StartButton");
  // `Tap` only takes its position from the start button and sends a touch there, so the panel on
  // top can receive it. The extra frame gives a wrongly requested load the time to show in the
  // scene's name.
  world.Frames(1);
  EXPECT_EQ(world.sceneName(), "MainMenu");

  world.Tap("BackButton");
  EXPECT_EQ(world.engine.Find("HowToPlayScreen"), nullptr);
  world.Tap("HowToPlayButton");
  EXPECT_NE(world.engine.Find("HowToPlayScreen"), nullptr) << "opens again";
}

TEST(MainMenu, ExitQuitsTheApplication) {
  ScreensWorld world;
  world.Open("MainMenu");
  // Checked before the tap, so that the request seen afterwards can only come from the button.
  EXPECT_FALSE(world.quit());
  world.Tap("ExitButton");
  EXPECT_TRUE(world.quit());
}

TEST(Results, QuitsTenSecondsAfterItOpens) {
  ScreensWorld world;
  world.Open("Results");  // 1 frame
  EXPECT_EQ(world.TextOf("Title"), "YOU WON!");
  EXPECT_NE(world.TextOf("Message").find("Thanks for playing!"), std::string::npos);
  world.Frames(78);  // 79 frames of 0.125 s: 9.875 s
  // This check and the one a frame later pin the end of the countdown to a single frame: not at
  // frame 79, but at frame 80.
  EXPECT_FALSE(world.quit());
  world.Frames(1);  // 10 s
  EXPECT_TRUE(world.quit());
}

TEST(Results, StandsStillWhileTheGameTimeIsStopped) {
  ScreensWorld world;
  // Stopped before the scene opens, so that the frame run by `Open` does not count towards the ten
  // seconds either.
  world.engine.time().SetTimeScale(0.0f);
  world.Open("Results");
  world.Frames(200);  // 25 s of real time
  EXPECT_FALSE(world.quit());
  world.engine.time().SetTimeScale(1.0f);
  // 80 frames of 0.125 s make the full 10 s, since nothing was counted while the time stood still.
  world.Frames(80);
  EXPECT_TRUE(world.quit());
}

}  // namespace
}  // namespace orbel::test
