/*
 * Runs the advertising test screen against a facade with two fake providers and checks what its
 * dropdowns, ready label and show button do. The script fills both lists on its first frame; after
 * that a selection switches providers on or off, and the facade considers only those left on. The
 * selection is applied from three places: a change notice, every frame, and ShowAd itself. The
 * on-screen console is shared by the script and the facade, so tests clear it before comparing
 * lines. A frame must run before the lists hold anything to select.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/ControlScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace orbel::test {

namespace {

using AdType = AdsProvider::AdType;

/// A facade with providers "A" and "B" (in that order), the on-screen log and a test screen
/// with both lists and the ready label. Not started yet: run a frame.
struct Screen {
  // The order of these members matters, as each initializer uses the ones above it. The script
  // comes last because it is wired to both lists and the label.
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A", "B"});
  eng::Text& console = world.AddConsole();
  eng::Dropdown& providerList =
      world.engine.CreateObject("AdsProvider").AddComponent<eng::Dropdown>();
  eng::Dropdown& typeList = world.engine.CreateObject("AdType").AddComponent<eng::Dropdown>();
  eng::Text& lblReady = world.engine.CreateObject("LblReady").AddComponent<eng::Text>();
  ControlScript& script = Make(world, providerList, typeList, lblReady);

  FakeProvider& a() { return facade[0]; }
  FakeProvider& b() { return facade[1]; }

  // Wires the references before any frame runs, since the script fills its lists on the first one.
  static ControlScript& Make(AdsWorld& world, eng::Dropdown& providers, eng::Dropdown& types,
                             eng::Text& label) {
    auto& script = world.engine.CreateObject("ControlScript").AddComponent<ControlScript>();
    script.adsProvider = providers;
    script.adType = types;
    script.lblReady = label;
    return script;
  }
};

TEST(ControlScript, FirstRunTakesTheFacadeFillsTheListsAndRestartsTime) {
  Screen screen;
  // Left over from a frozen game: logged, then undone.
  screen.world.engine.time().SetTimeScale(0.0f);
  // Filling must replace what the list held; if it only appended, "stale" would remain and shift
  // the provider indices.
  screen.providerList.options = {"stale"};
  screen.world.Frames(1);

  EXPECT_EQ(screen.script.adsController.get(), screen.facade.controller);
  ASSERT_EQ(screen.script.providers.size(), 2u);
  EXPECT_EQ(screen.script.providers[0].get(), &screen.a());
  EXPECT_EQ(screen.script.providers[1].get(), &screen.b());
  EXPECT_EQ(
      screen.typeList.options,
      (std::vector<std::string>{"banner", "interstitial", "skipablevideo", "unskipablevideo"}));
  EXPECT_EQ(screen.typeList.value(), 0);
  EXPECT_EQ(screen.providerList.options, (std::vector<std::string>{"A", "B", "All"}));
  // "All" follows the last provider, so with two providers it is index 2. It stands for no single
  // provider, hence the null below.
  EXPECT_EQ(screen.providerList.value(), 2);
  EXPECT_EQ(screen.script.SelectedProvider(), nullptr);
  EXPECT_FLOAT_EQ(screen.world.engine.time().timeScale(), 1.0f);
  // The initial choice is not a selection change.
  EXPECT_EQ(screen.console.text, "Time scale 0\n");
}

TEST(ControlScript, TimeScaleLineShowsTheScaleAsFound) {
  Screen screen;
  screen.world.engine.time().SetTimeScale(0.5f);
  // The scale is logged before it is reset to 1; the other way round this line would read 1.
  screen.world.Frames(1);
  EXPECT_EQ(screen.console.text, "Time scale 0.5\n");
}

TEST(ControlScript, SelectionEnablesTheChosenProviderAndShowsReadiness) {
  struct Case {
    int provider;  // index into {A, B, All}
    AdType type;
    bool aEnabled, bEnabled;
    const char* label;
  };
  // A has interstitials only, B banners only.
  const Case cases[] = {
      {2, AdType::banner, true, true, "Ready"},
      {2, AdType::interstitial, true, true, "Ready"},
      {2, AdType::skipablevideo, true, true, "Not ready"},
      {0, AdType::banner, true, false, "Not ready"},
      {0, AdType::interstitial, true, false, "Ready"},
      {1, AdType::banner, false, true, "Ready"},
      {1, AdType::interstitial, false, true, "Not ready"},
      {1, AdType::unskipablevideo, false, true, "Not ready"},
  };
  // With "All" chosen one ready provider is enough: interstitial is ready through A and banner
  // through B, while skipablevideo has neither. With one provider chosen only that one counts.
  for (const Case& c : cases) {
    SCOPED_TRACE("provider " + std::to_string(c.provider) + ", " + AdsProvider::AdTypeName(c.type));
    // A new screen for each case, so no selection or enabled state carries over.
    Screen screen;
    screen.a().SetReady(AdType::interstitial, true);
    screen.b().SetReady(AdType::banner, true);
    screen.world.Frames(1);

    // The first frame already chose "All" and banner, so setting those again changes nothing, and
    // such cases check what that frame left behind.
    screen.providerList.SetValue(c.provider);
    screen.typeList.SetValue(static_cast<int>(c.type));
    // Applied at once on the change, before any frame.
    EXPECT_EQ(screen.a().enabled(), c.aEnabled);
    EXPECT_EQ(screen.b().enabled(), c.bEnabled);
    EXPECT_EQ(screen.lblReady.text, c.label);
    EXPECT_EQ(screen.script.SelectedType(), c.type);

    // And held every frame.
    screen.world.Frames(2);
    EXPECT_EQ(screen.a().enabled(), c.aEnabled);
    EXPECT_EQ(screen.b().enabled(), c.bEnabled);
    EXPECT_EQ(screen.lblReady.text, c.label);
  }
}

TEST(ControlScript, EveryFrameReappliesTheSelectionAndFollowsReadiness) {
  Screen screen;
  screen.world.Frames(1);
  EXPECT_EQ(screen.lblReady.text, "Not ready");

  screen.providerList.SetValue(0);
  // Switched on behind the script's back and made ready for every type. The next frame must turn
  // it off again, and its readiness must not reach the label while A is chosen.
  screen.b().SetEnabled(true);
  screen.b().SetReady(true);
  screen.world.Frames(1);
  EXPECT_FALSE(screen.b().enabled());
  EXPECT_EQ(screen.lblReady.text, "Not ready");

  screen.a().SetReady(AdType::banner, true);
  screen.world.Frames(1);
  EXPECT_EQ(screen.lblReady.text, "Ready");

  // Back to "All": both again.
  screen.providerList.SetValue(2);
  EXPECT_TRUE(screen.a().enabled());
  EXPECT_TRUE(screen.b().enabled());
}

TEST(ControlScript, ReadyLabelWaitsForTheFacade) {
  Screen screen;
  AdsSettings& settings = screen.world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  // Settings that are not ready hold the facade back, so the label stays "Not ready" although A
  // could show every type.
  screen.facade.controller->adsSettings = &settings;
  screen.a().SetReady(true);
  screen.world.Frames(3);
  EXPECT_EQ(screen.lblReady.text, "Not ready");

  // Raised by hand in place of an apply, as the facade only looks at the flag.
  settings.ready = true;
  screen.world.Frames(2);
  EXPECT_EQ(screen.lblReady.text, "Ready");
}

TEST(ControlScript, SelectionChangesAreLoggedByName) {
  Screen screen;
  screen.world.Frames(1);
  screen.console.text.clear();

  // The first frame left the list at 2, so this is a real change. Each line names the option, not
  // its index.
  screen.providerList.SetValue(1);
  screen.typeList.SetValue(2);
  screen.providerList.SetValue(1);  // no change, no line
  screen.providerList.SetValue(2);
  screen.typeList.SetValue(3);
  EXPECT_EQ(screen.console.text,
            "AdsProvider selected B\n"
            "AdType selected skipablevideo\n"
            "AdsProvider selected All\n"
            "AdType selected unskipablevideo\n");
}

TEST(ControlScript, ShowAdGoesToTheChosenProviderWithTheChosenType) {
  Screen screen;
  screen.a().SetReady(true);
  screen.b().SetReady(true);
  screen.world.Frames(1);

  // Chosen without a notice and without a frame: ShowAd applies the selection itself.
  screen.providerList.SetValueWithoutNotify(1);
  screen.typeList.SetValueWithoutNotify(static_cast<int>(AdType::skipablevideo));
  screen.console.text.clear();
  screen.script.ShowAd();

  // A is ready and comes first in the facade's order, so only being disabled keeps the advert from
  // going to it.
  EXPECT_FALSE(screen.a().enabled());
  EXPECT_TRUE(screen.a().shown.empty());
  ASSERT_EQ(screen.b().shown.size(), 1u);
  EXPECT_EQ(screen.b().shown[0].type, AdType::skipablevideo);
  EXPECT_FALSE(screen.b().shown[0].withCallback);
  EXPECT_EQ(screen.console.text, "ShowAdskipablevideo  True\nShow B\n");
  // Counts adverts that were handed to a provider; the failing case in the next test leaves it at
  // 0.
  EXPECT_EQ(screen.facade.controller->count, 1);

  // "All": the facade's own order picks A.
  screen.providerList.SetValueWithoutNotify(2);
  // Going back to "All" enables A again before the facade chooses, and B keeps its single earlier
  // show.
  screen.script.ShowAd();
  ASSERT_EQ(screen.a().shown.size(), 1u);
  EXPECT_EQ(screen.b().shown.size(), 1u);
}

TEST(ControlScript, ShowAdWithTheChosenProviderNotReadyFails) {
  Screen screen;
  // Only the provider that is not chosen is ready. It is disabled by the selection, so the facade
  // must report a failure instead of falling back to it.
  screen.b().SetReady(true);
  screen.world.Frames(1);
  screen.providerList.SetValue(0);
  screen.console.text.clear();

  screen.script.ShowAd();
  EXPECT_TRUE(screen.a().shown.empty());
  EXPECT_TRUE(screen.b().shown.empty());
  EXPECT_EQ(screen.console.text, "ShowAdbanner  True\nFailed False\n");
  EXPECT_EQ(screen.facade.controller->count, 0);
}

TEST(ControlScript, WithoutListsEveryProviderStaysOnAndBannersAreAsked) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A", "B"});
  facade[1].SetReady(true);
  // Disabled beforehand, so finding it enabled after one frame proves that a missing list is
  // treated as "All" and not simply skipped.
  facade[0].SetEnabled(false);
  auto& script = world.engine.CreateObject("ControlScript").AddComponent<ControlScript>();
  world.Frames(1);

  EXPECT_TRUE(facade[0].enabled());
  EXPECT_TRUE(facade[1].enabled());
  // The type falls back to banner without a list. A is enabled but not ready, so the facade passes
  // over it and B gets the request.
  script.ShowAd();
  ASSERT_EQ(facade[1].shown.size(), 1u);
  EXPECT_EQ(facade[1].shown[0].type, AdType::banner);
}

TEST(ControlScript, LoadSceneLoadsByBuildIndex) {
  Screen screen;
  // Build indices follow the order of registration: "First" is 0 and "Second" is 1.
  screen.world.engine.scenes().Register("First", [](eng::Scene&) {});
  screen.world.engine.scenes().Register("Second", [](eng::Scene&) {});
  screen.world.Frames(1);

  screen.script.LoadScene(1);
  screen.world.Frames(1);
  EXPECT_EQ(screen.world.engine.activeScene().name(), "Second");
}

}  // namespace

}  // namespace orbel::test
