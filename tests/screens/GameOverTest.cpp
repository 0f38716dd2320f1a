// The game-over screen: its picture draw, the way back to the menu and the rare scare.
#include <array>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "scenes/SandboxParts.h"
#include "screens/GameOverScript.h"

namespace orbel::test {
namespace {

/// A game-over screen in its own scene: a full-screen image, the scare sound and the pictures.
struct GameOverWorld : ScreensWorld {
  // Registers the builder before the pictures exist, which works because it runs when the scene is
  // opened, after this constructor. The builder keeps a pointer to this world, so the world must
  // stay where it is while the engine can load the scene.
  GameOverWorld() {
    engine.scenes().Register("GameOver", [this](eng::Scene& scene) {
      eng::GameObject& canvas = sandbox::CanvasRoot(scene, "Canvas", 0);
      eng::GameObject& screen =
          sandbox::UiObject(scene, canvas, "GameOver", {0.5f, 0.5f}, {0, 0}, {1280, 720});
      screen.AddComponent<eng::Image>();
      screen.AddComponent<eng::AudioSource>().clip = sandbox::SilentClip("scare", 3.0f);
      auto& script = screen.AddComponent<GameOverScript>();
      for (std::size_t i = 0; i < script.images.size(); ++i)
        script.images[i] = pictures[i];
      script.rare = rarePicture;
      // Lets the tests reach the script; it is unset until the GameOver scene has been built.
      gameOver = script;
    });
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      pictures[i] = std::make_shared<eng::Sprite>();
      pictures[i]->name = "picture " + std::to_string(i);
    }
    rarePicture->name = "rare";
  }

  eng::Image& image() { return *gameOver->gameObject().GetComponent<eng::Image>(); }

  std::array<std::shared_ptr<eng::Sprite>, 5> pictures;
  std::shared_ptr<eng::Sprite> rarePicture = std::make_shared<eng::Sprite>();
  eng::Ref<GameOverScript> gameOver;
};

TEST(GameOverScreen, DrawsPicturesWithTheGamesOdds) {
  // Many screens in one scene, each drawing once when it first runs.
  GameOverWorld world;
  constexpr int kScreens = 20000;
  std::vector<eng::Ref<GameOverScript>> screens;
  for (int i = 0; i < kScreens; ++i) {
    eng::GameObject& o = world.engine.CreateObject("Screen");
    o.AddComponent<eng::RectTransform>();
    o.AddComponent<eng::Image>();
    auto& s = o.AddComponent<GameOverScript>();
    s.images = world.pictures;
    s.rare = world.rarePicture;
    screens.emplace_back(s);
  }
  world.Frames(1);
  std::map<std::string, int> shown;
  for (const auto& s : screens)
    ++shown[s->gameObject().GetComponent<eng::Image>()->sprite->name];
  auto share = [&](const std::string& name) { return double(shown[name]) / kScreens; };
  // The figures fit a draw from 1 to 99 with the rare picture from 98 up, one part in 98, and a
  // second draw from 0 to 4 rounded to a whole number. Pictures 0 and 4 get a stretch of only half
  // a unit, 0 to 0.5 and 3.5 to 4, so each has an eighth of the ordinary share, against a quarter
  // for the others. The margins are more than four standard deviations for 20000 screens.
  const double ordinary = 97.0 / 98.0;
  EXPECT_NEAR(share("rare"), 1.0 / 98.0, 0.003);
  EXPECT_NEAR(share("picture 0"), ordinary / 8, 0.01);
  EXPECT_NEAR(share("picture 1"), ordinary / 4, 0.015);
  EXPECT_NEAR(share("picture 2"), ordinary / 4, 0.015);
  EXPECT_NEAR(share("picture 3"), ordinary / 4, 0.015);
  EXPECT_NEAR(share("picture 4"), ordinary / 8, 0.01);
}

TEST(GameOverScreen, PicksThePictureTheDrawsName) {
  struct Case {
    float chance;
    float picture;
    const char* shown;
  };
  // A half rounds to the even number: 0.5 gives picture 0, 1.5 and 2.5 both give 2, and 3.5 gives
  // 4. Ordinary draws follow the rare ones on the same screen, so the rare mark must be cleared
  // again.
  const Case cases[] = {
      {97.99f, 0.0f, "picture 0"}, {98.0f, 2.0f, "rare"},      {99.0f, 4.0f, "rare"},
      {1.0f, 0.5f, "picture 0"},   {50.0f, 1.5f, "picture 2"}, {50.0f, 2.5f, "picture 2"},
      {50.0f, 3.5f, "picture 4"},  {50.0f, 4.0f, "picture 4"},
  };
  GameOverWorld world;
  world.Open("GameOver");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chance) + " / " + std::to_string(c.picture));
    world.gameOver->ShowPicture(c.chance, c.picture);
    ASSERT_NE(world.image().sprite, nullptr);
    EXPECT_EQ(world.image().sprite->name, c.shown);
    EXPECT_EQ(world.gameOver->rareShown(), std::string(c.shown) == "rare");
  }
}

TEST(GameOverScreen, OrdinaryPictureGoesToTheMenuAfterFiveSeconds) {
  GameOverWorld world;
  world.Open("GameOver");
  // Replaces whatever the screen drew by itself in the frame that Open runs, so the test does not
  // depend on chance.
  world.gameOver->ShowPicture(10.0f, 1.0f);
  eng::Cursor& cursor = world.engine.devices().cursor();
  // Locked and hidden beforehand, so that the checks below can see the screen release it.
  cursor = {eng::CursorLockMode::kLocked, false};
  world.Frames(38);  // 39 frames: 4.875 s
  EXPECT_EQ(world.sceneName(), "GameOver");
  world.Frames(1);  // 5 s: the load is requested and applied at the end of the frame
  EXPECT_EQ(world.sceneName(), "MainMenu");
  EXPECT_EQ(cursor.lockState, eng::CursorLockMode::kNone);
  EXPECT_TRUE(cursor.visible);
  EXPECT_FALSE(world.quit());
}

TEST(GameOverScreen, RarePictureScaresThenQuits) {
  GameOverWorld world;
  world.Open("GameOver");
  world.gameOver->ShowPicture(98.0f, 0.0f);
  auto* sound = world.gameOver->gameObject().GetComponent<eng::AudioSource>();
  world.Frames(38);
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_EQ(world.gameOver->transform().localScale(), glm::vec3(1.0f));
  world.Frames(1);  // 5 s
  EXPECT_EQ(world.gameOver->transform().localScale(), glm::vec3(5.0f, 5.0f, 1.0f));
  EXPECT_EQ(world.image().color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(sound->isPlaying());
  // These bring the count to 79 frames with the one that Open ran, one short of 10 s.
  world.Frames(39);  // 9.875 s
  EXPECT_EQ(world.sceneName(), "GameOver") << "the scare loads no scene";
  EXPECT_FALSE(world.quit());
  world.Frames(1);  // 10 s
  EXPECT_TRUE(world.quit());
}

TEST(GameOverScreen, StandsStillWhileTheGameTimeIsStopped) {
  GameOverWorld world;
  world.engine.time().SetTimeScale(0.0f);
  world.Open("GameOver");
  world.gameOver->ShowPicture(10.0f, 1.0f);
  // 100 frames are 12.5 s of real time, well past the 5 s wait, so the wait has to run on game
  // time.
  world.Frames(100);
  EXPECT_EQ(world.sceneName(), "GameOver");
}

}  // namespace
}  // namespace orbel::test
