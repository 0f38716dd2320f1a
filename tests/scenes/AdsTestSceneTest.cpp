#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "ads/ControlScript.h"
#include "ads/Logger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/AdsTestScene.h"
#include "support/TempDir.h"

namespace orbel::test {

namespace {

constexpr float kDt = 0.1f;

/// An engine over a scratch data folder with two plain scenes at build indices 0 and 1, then
/// the advert test screen.
class AdsTestWorld {
 public:
  AdsTestWorld() : engine(Config(dir_)) {
    engine.scenes().Register("First", [](eng::Scene&) {});
    engine.scenes().Register("Second", [](eng::Scene&) {});
    RegisterAdsTest(engine.scenes());
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(kDt);
  }
  void Open() {
    ASSERT_TRUE(engine.LoadSceneNow(kAdsTestScene));
    Frames(1);
  }
  /// Opens the screen and runs until the facade has started its providers (until then the
  /// cross-promotion canvas, not yet hidden by its provider, lies over the screen).
  void OpenReady() {
    Open();
    ASSERT_TRUE(RunUntil([] { return AdsController::instance && AdsController::instance->ready; }));
    Frames(1);
  }
  eng::GameObject& Object(const std::string& name) {
    eng::GameObject* o = engine.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  bool Click(const std::string& name) {
    eng::GameObject* o = engine.Find(name);
    return o != nullptr && engine.ui().Click(*o);
  }
  /// The label on the named object, or on its child `child` when one is named.
  std::string TextOf(const std::string& name, const std::string& child = {}) {
    eng::GameObject* o = &Object(name);
    if (!child.empty()) {
      eng::Transform* t = o->transform().Find(child);
      o = t != nullptr ? &t->gameObject() : nullptr;
    }
    const eng::Text* text = o != nullptr ? o->GetComponent<eng::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
  }
  ControlScript& script() { return *Object("ControlScript").GetComponent<ControlScript>(); }
  /// Runs frames until `done` holds, at most `seconds` of game time; whether it held.
  template <class F>
  bool RunUntil(F done, float seconds = 40.0f) {
    for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i)
      engine.RunFrame(kDt);
    return done();
  }

 private:
  static eng::EngineConfig Config(const eng::test::TempDir& dir) {
    eng::EngineConfig config;
    config.dataDir = dir.path().string();
    config.seed = 5;
    return config;
  }

  eng::test::TempDir dir_;  // made before the engine, removed after it

 public:
  eng::Engine engine;
};

TEST(AdsTestScene, BuildsTheScreenOnTheFacadeWithEveryControlOnScreenAndApart) {
  AdsTestWorld world;
  world.Open();

  ControlScript& script = world.script();
  ASSERT_NE(AdsController::instance.get(), nullptr);
  EXPECT_EQ(script.adsController.get(), AdsController::instance.get());
  ASSERT_TRUE(script.adsProvider);
  ASSERT_TRUE(script.adType);
  EXPECT_EQ(&script.adsProvider->gameObject(), &world.Object("AdsProvider"));
  EXPECT_EQ(&script.adType->gameObject(), &world.Object("AdType"));
  EXPECT_EQ(script.adsProvider->options,
            (std::vector<std::string>{"Display", "Video", "Own", "All"}));
  EXPECT_EQ(script.adType->options.size(), 4u);
  // The lists show their choice; the log label is the one the facade's logger writes to.
  EXPECT_EQ(world.TextOf("AdsProvider", "Label"), "All");
  EXPECT_EQ(world.TextOf("AdType", "Label"), "banner");
  EXPECT_EQ(world.engine.FindWithTag("Console"), &world.Object("Console"));
  EXPECT_EQ(world.TextOf("Console"), "Time scale 1\n");
  EXPECT_EQ(world.TextOf("LoadScene0Button", "Text"), "Load First");
  EXPECT_EQ(world.TextOf("LoadScene1Button", "Text"), "Load Second");

  const std::vector<std::string> controls = {
      "Title",    "ProviderCaption", "AdsProvider",      "AdTypeCaption",    "AdType",
      "LblReady", "ShowAdButton",    "LoadScene0Button", "LoadScene1Button", "LogPanel"};
  std::vector<eng::Rect> rects;
  for (const std::string& name : controls) {
    const eng::Rect r = world.Object(name).GetComponent<eng::RectTransform>()->worldRect();
    EXPECT_GE(r.x, 0.0f) << name;
    EXPECT_GE(r.y, 0.0f) << name;
    EXPECT_LE(r.x + r.width, 1280.0f) << name;
    EXPECT_LE(r.y + r.height, 720.0f) << name;
    rects.push_back(r);
  }
  for (size_t i = 0; i < rects.size(); ++i) {
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const bool apart =
          rects[i].x + rects[i].width <= rects[j].x || rects[j].x + rects[j].width <= rects[i].x ||
          rects[i].y + rects[i].height <= rects[j].y || rects[j].y + rects[j].height <= rects[i].y;
      EXPECT_TRUE(apart) << controls[i] << " overlaps " << controls[j];
    }
  }
}

TEST(AdsTestScene, LogKeepsItsNewestLinesInsideThePanel) {
  AdsTestWorld world;
  world.Open();
  for (int i = 0; i < 60; ++i)
    Logger::Instance().Log("line " + std::to_string(i));
  world.Frames(1);

  const std::string log = world.TextOf("Console");
  // The providers may add their own lines in that frame, after these.
  EXPECT_NE(log.find("line 59\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Time scale"), std::string::npos);
  const auto lines = std::count(log.begin(), log.end(), '\n');
  EXPECT_GT(lines, 10);
  EXPECT_LT(lines, 40);
  // What is kept is whole lines, oldest first.
  EXPECT_EQ(log.substr(0, 5), "line ");
}

TEST(AdsTestScene, ClicksPickAProviderAndATypeThenShowThatAdvert) {
  AdsTestWorld world;
  world.OpenReady();
  AdsController& facade = *AdsController::instance.get();
  ASSERT_EQ(facade.providers.size(), 3u);
  AdsProvider& display = *facade.providers[0];
  AdsProvider& video = *facade.providers[1];

  // The provider list opens on a click and takes the choice from its item.
  ASSERT_TRUE(world.Click("AdsProvider"));
  EXPECT_TRUE(world.script().adsProvider->isExpanded());
  ASSERT_TRUE(world.Click("Item 0: Display"));
  EXPECT_FALSE(world.script().adsProvider->isExpanded());
  EXPECT_EQ(world.TextOf("AdsProvider", "Label"), "Display");
  EXPECT_TRUE(display.enabled());
  EXPECT_FALSE(video.enabled());

  ASSERT_TRUE(world.Click("AdType"));
  ASSERT_TRUE(world.Click("Item 1: interstitial"));
  EXPECT_EQ(world.script().SelectedType(), AdsProvider::AdType::interstitial);
  EXPECT_NE(world.TextOf("Console").find("AdsProvider selected Display\n"
                                         "AdType selected interstitial\n"),
            std::string::npos)
      << world.TextOf("Console");

  // The local test network fills after its latency; the label follows.
  ASSERT_TRUE(world.RunUntil([&] { return world.TextOf("LblReady") == "Ready"; }));
  ASSERT_TRUE(world.Click("ShowAdButton"));
  EXPECT_NE(world.TextOf("Console").find("ShowAdinterstitial  True\nShow Display\n"),
            std::string::npos)
      << world.TextOf("Console");
  EXPECT_EQ(facade.count, 1);
}

TEST(AdsTestScene, ChoosingAllAgainEnablesEveryProvider) {
  AdsTestWorld world;
  world.OpenReady();
  AdsController& facade = *AdsController::instance.get();

  ASSERT_TRUE(world.Click("AdsProvider"));
  ASSERT_TRUE(world.Click("Item 1: Video"));
  world.Frames(1);
  EXPECT_FALSE(facade.providers[0]->enabled());
  EXPECT_TRUE(facade.providers[1]->enabled());
  EXPECT_FALSE(facade.providers[2]->enabled());

  ASSERT_TRUE(world.Click("AdsProvider"));
  ASSERT_TRUE(world.Click("Item 3: All"));
  world.Frames(1);
  for (const eng::Ref<AdsProvider>& p : facade.providers)
    EXPECT_TRUE(p->enabled()) << p->provider;
}

TEST(AdsTestScene, LoadButtonsLoadTheirBuildIndex) {
  for (int index : {0, 1}) {
    AdsTestWorld world;
    world.OpenReady();
    ASSERT_TRUE(world.Click("LoadScene" + std::to_string(index) + "Button"));
    world.Frames(1);
    EXPECT_EQ(world.engine.activeScene().name(), index == 0 ? "First" : "Second");
  }
}

}  // namespace

}  // namespace orbel::test
