/*
 * Exercises the AdsController facade: the wait for its settings, rewarded videos, banners, the
 * rule of one instance, and the field listing. Facade::Make puts a controller and fake providers
 * into a world, and a frame must run before the facade takes requests. Tests then switch readiness
 * on the fakes and read back what these recorded, such as shown and initCalls; Finish plays the
 * network's part and reports how a video ended. The instance tests build scenes instead, to cover
 * creation, lookup, duplicates and destruction.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "engine/core/Inspect.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

namespace orbel::test {

/// A component sharing an object with a second facade, to show that the whole object goes.
class AdsBystander : public eng::Component {};

namespace {

using AdType = AdsProvider::AdType;

// ---------------------------------------------------------------------------------------------
// The settings wait

TEST(AdsControllerStart, WithoutSettingsProvidersStartOnTheFirstFrameInListOrder) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A", "B"});
  std::vector<std::string> inits;
  // Each hook records its provider's name, so the order of the starts can be compared with the
  // order given to Make.
  for (FakeProvider* p : facade.providers)
    p->onInit = [&inits, p] { inits.push_back(p->provider); };
  facade[0].SetReady(true);

  // Before the first run, requests are dropped silently.
  eng::Text& console = world.AddConsole();
  facade.controller->ShowAd(AdType::banner);
  EXPECT_FALSE(facade.controller->IsAdReady(AdType::banner));
  EXPECT_TRUE(facade[0].shown.empty());
  EXPECT_EQ(console.text, "");

  world.Frames(1);
  EXPECT_TRUE(facade.controller->ready);
  EXPECT_EQ(world.engine.render().sleepTimeout(), eng::RenderSystem::kSleepNever);
  EXPECT_EQ(inits, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(facade[0].isInited());
  // The controller has no adsSettings, so the provider is started with an empty settings
  // reference.
  EXPECT_FALSE(facade[0].settings());
  EXPECT_TRUE(facade.controller->IsAdReady(AdType::banner));

  // Later frames must not start the providers again.
  world.Frames(5);
  EXPECT_EQ(facade[0].initCalls, 1);
  EXPECT_EQ(facade[1].initCalls, 1);
}

TEST(AdsControllerStart, WaitsForTheSettingsThenHandsThemOver) {
  AdsWorld world;
  AdsSettings& settings = world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  Facade facade = Facade::Make(world, {"A", "B"});
  facade.controller->adsSettings = &settings;
  facade[0].SetReady(true);

  // The settings exist but are not ready, which holds back the whole start: no provider is
  // initialised, and IsAdReady says no although A has an advert. 10 s is well below the 30 s
  // limit, so only the ready flag can end this wait.
  world.RunFor(10.0f);
  EXPECT_FALSE(facade.controller->ready);
  EXPECT_EQ(facade[0].initCalls, 0);
  EXPECT_FALSE(facade.controller->IsAdReady(AdType::banner));

  settings.ready = true;
  world.Frames(1);
  EXPECT_TRUE(facade.controller->ready);
  for (FakeProvider* p : facade.providers) {
    EXPECT_EQ(p->initCalls, 1);
    // Compares addresses: the providers refer to the one settings object, not to copies.
    EXPECT_EQ(p->settings().get(), &settings);
  }
}

TEST(AdsControllerStart, GivesUpAfterThirtyRealSecondsAlsoWhilePaused) {
  AdsWorld world;
  AdsSettings& settings = world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  Facade facade = Facade::Make(world, {"A"});
  facade.controller->adsSettings = &settings;
  // Game time stands still, so the limit can be reached only if the wait counts unscaled time.
  world.engine.time().SetTimeScale(0.0f);

  // 29.5 s is just short of the limit, and 29.5 + 1 = 30.5 s is past it.
  world.RunFor(29.5f);
  EXPECT_FALSE(facade.controller->ready);
  world.RunFor(1.0f);
  EXPECT_TRUE(facade.controller->ready);
  // The settings that never became ready are handed over all the same.
  EXPECT_EQ(facade[0].settings().get(), &settings);
  EXPECT_EQ(facade[0].initCalls, 1);
}

TEST(AdsControllerStart, RunsTheUpdateHooksOfEnabledProvidersOnceReady) {
  AdsWorld world;
  AdsSettings& settings = world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  Facade facade = Facade::Make(world, {"A", "B"});
  facade.controller->adsSettings = &settings;
  int hooksA = 0;
  int hooksB = 0;
  facade[0].update = [&hooksA] { ++hooksA; };
  facade[1].update = [&hooksB] { ++hooksB; };
  // B has a hook like A's, so a hook count of 0 for B comes from its being disabled.
  facade[1].SetEnabled(false);

  world.Frames(3);
  EXPECT_EQ(hooksA, 0);
  settings.ready = true;
  world.Frames(1);  // the wait ends after this frame's updates
  world.Frames(4);
  // Five frames ran after the settings became ready. The first only ended the wait, so A's hook
  // ran in the other four; the three frames before that add nothing.
  EXPECT_EQ(hooksA, 4);
  EXPECT_EQ(hooksB, 0);
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

TEST(AdsControllerVideo, ShowAdHandsTheCompletionCallbackToTheProvider) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A"});
  facade[0].SetReady(true);
  world.Frames(1);

  std::vector<bool> outcomes;
  facade.controller->ShowAd(AdType::unskipablevideo,
                            [&outcomes](bool ok) { outcomes.push_back(ok); });
  ASSERT_EQ(facade[0].shown.size(), 1u);
  EXPECT_TRUE(facade[0].shown[0].withCallback);
  // Reporting twice shows that each result goes straight to the caller's callback, false as well
  // as true, in order and without a frame in between.
  facade[0].Finish(false);
  facade[0].Finish(true);
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

TEST(AdsControllerVideo, RewardRunsOnVideoFinishedOnlyWhenEarned) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A"});
  world.Frames(1);
  int passes = 0;
  facade.controller->onVideoFinished = [&passes] { ++passes; };

  // No rewarded video ready: nothing is shown and the action does not run.
  facade.controller->TryToShowVideoBanner();
  EXPECT_TRUE(facade[0].shown.empty());
  EXPECT_EQ(facade.controller->count, 0);

  facade[0].SetReady(AdType::unskipablevideo, true);
  facade.controller->TryToShowVideoBanner();
  ASSERT_EQ(facade[0].shown.size(), 1u);
  EXPECT_EQ(facade[0].shown[0].type, AdType::unskipablevideo);
  // An unearned reward must neither run the action nor use it up: the next video, finished with
  // true, still brings passes to 1.
  facade[0].Finish(false);  // closed before the reward
  EXPECT_EQ(passes, 0);

  facade.controller->TryToShowVideoBanner();
  facade[0].Finish(true);
  EXPECT_EQ(passes, 1);
  // The action stays registered for the next video.
  EXPECT_TRUE(facade.controller->onVideoFinished);
  facade.controller->TryToShowVideoBanner();
  facade[0].Finish(true);
  EXPECT_EQ(passes, 2);
}

TEST(AdsControllerVideo, ARewardWithNoActionSetDoesNothing) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A"});
  facade[0].SetReady(true);
  world.Frames(1);
  // onVideoFinished was left unset, so the reward path has to test it before calling.
  facade.controller->TryToShowVideoBanner();
  facade[0].Finish(true);  // must not call an empty action
  // The advert was shown all the same, so it counts.
  EXPECT_EQ(facade.controller->count, 1);
}

// ---------------------------------------------------------------------------------------------
// Banners

TEST(AdsControllerBanner, ABannerRequestBeforeLoadIsNotRetried) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A"});
  world.Frames(1);
  facade.controller->ShowAd(AdType::banner);
  // The banner becomes ready only after the request. ShowAd remembers nothing, unlike
  // ShowTopBanner, which keeps its request in shouldShowBanner.
  facade[0].SetReady(AdType::banner, true);
  world.Frames(5);
  EXPECT_TRUE(facade[0].shown.empty());
  EXPECT_EQ(facade.controller->count, 0);
}

TEST(AdsControllerBanner, ShowTopBannerShowsOnTheFirstFrameABannerIsReady) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A"});
  world.Frames(1);
  // Leaves a standing request: with no banner loaded, the flag stays set over the next frames
  // until one can be shown.
  facade.controller->ShowTopBanner();
  world.Frames(5);
  EXPECT_TRUE(facade[0].shown.empty());
  EXPECT_TRUE(facade.controller->shouldShowBanner);

  facade[0].SetReady(AdType::banner, true);
  world.Frames(1);
  ASSERT_EQ(facade[0].shown.size(), 1u);
  EXPECT_EQ(facade[0].shown[0].type, AdType::banner);
  EXPECT_FALSE(facade[0].shown[0].withCallback);
  // Showing the banner clears the request; if the flag stayed set, the five frames below would
  // show more banners.
  EXPECT_FALSE(facade.controller->shouldShowBanner);
  world.Frames(5);
  EXPECT_EQ(facade[0].shown.size(), 1u);
}

TEST(AdsControllerBanner, HideAndShowingReachDisabledProvidersToo) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A", "B"});
  world.Frames(1);
  // A provider can be disabled while its banner is up. Hiding must still reach it, or that banner
  // would stay on screen.
  facade[1].SetEnabled(false);
  facade[1].bannerShowing = true;
  EXPECT_TRUE(facade.controller->IsBannerShowing());

  // Gives HideBanner a pending request to cancel as well; otherwise a banner that loads later
  // could appear after it was hidden.
  facade.controller->ShowTopBanner();
  facade.controller->HideBanner();
  EXPECT_FALSE(facade.controller->shouldShowBanner);
  EXPECT_EQ(facade[0].hideBannerCalls, 1);
  EXPECT_EQ(facade[1].hideBannerCalls, 1);
  EXPECT_FALSE(facade.controller->IsBannerShowing());
}

TEST(AdsControllerBanner, LevelLoadAppliesThePerSceneSwitches) {
  AdsWorld world;
  eng::Text& console = world.AddConsole();
  AdsSettings& settings = world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  // Both lists are indexed by level number: level 0 has the banner off and adverts on, level 1 the
  // reverse, so the two calls below take opposite paths.
  settings.showTopBanner = {false, true};
  settings.showAds = {true, false};
  settings.ready = true;
  Facade facade = Facade::Make(world, {"A"});
  facade.controller->adsSettings = &settings;
  facade[0].SetReady(AdType::interstitial, true);
  world.Frames(1);

  facade.controller->OnLevelWasLoaded2(1);
  // No banner is loaded, so the request stays pending and can be seen in the flag.
  EXPECT_TRUE(facade.controller->shouldShowBanner);
  EXPECT_TRUE(facade[0].shown.empty());

  // Runs after level 1 so that there is a pending banner to cancel. The single hide call counted
  // below also shows that level 1 did not hide anything.
  facade.controller->OnLevelWasLoaded2(0);
  EXPECT_FALSE(facade.controller->shouldShowBanner);
  EXPECT_EQ(facade[0].hideBannerCalls, 1);
  ASSERT_EQ(facade[0].shown.size(), 1u);
  EXPECT_EQ(facade[0].shown[0].type, AdType::interstitial);
  // The line gives the banner switch first and the advert switch second, so level 1 logs True
  // False. rfind from position 0 requires it at the very start of the console.
  EXPECT_EQ(console.text.rfind("Level was loaded True False\n", 0), 0u);
  EXPECT_NE(console.text.find("Level was loaded False True\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The one facade

TEST(AdsControllerInstance, CreatesOnePersistentFacadeWhenThereIsNone) {
  AdsWorld world;
  world.engine.scenes().Register("Next", [](eng::Scene&) {});
  EXPECT_EQ(world.CountNamed("AdsController"), 0);
  AdsController& first = AdsController::Instance();
  EXPECT_EQ(&AdsController::Instance(), &first);
  EXPECT_EQ(first.gameObject().name(), "AdsController");
  // Living in the persistent scene is what lets the facade outlast the load of "Next" below.
  EXPECT_EQ(&first.gameObject().scene(), &world.engine.persistentScene());

  world.Frames(1);
  EXPECT_TRUE(first.ready);  // no settings, no providers: ready at once
  ASSERT_TRUE(world.engine.LoadSceneNow("Next"));
  world.Frames(1);
  EXPECT_EQ(&AdsController::Instance(), &first);
  EXPECT_EQ(world.CountNamed("AdsController"), 1);
}

TEST(AdsControllerInstance, FindsTheSceneFacadeInsteadOfCreatingOne) {
  AdsWorld world;
  AdsController* found = nullptr;
  world.engine.scenes().Register("WithAds", [&found](eng::Scene& scene) {
    scene.CreateObject("Ads").AddComponent<AdsController>();
    // Asked while the scene is still being built, before the facade has recorded itself.
    found = &AdsController::Instance();
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("WithAds"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject().name(), "Ads");
  // Asking again after the load must give the same facade, and no object with the default name may
  // have been made on the way.
  EXPECT_EQ(&AdsController::Instance(), found);
  EXPECT_EQ(world.CountNamed("AdsController"), 0);
  world.Frames(1);
  EXPECT_EQ(world.CountNamed("Ads"), 1);
  EXPECT_TRUE(found->ready);
}

TEST(AdsControllerInstance, ALaterFacadeRemovesItsWholeObject) {
  AdsWorld world;
  world.engine.scenes().Register("First", [](eng::Scene& scene) {
    // The 1 marks this facade, so it can be told from a new one, whose count is 0.
    scene.CreateObject("Ads").AddComponent<AdsController>().count = 1;
  });
  world.engine.scenes().Register("Second", [](eng::Scene& scene) {
    eng::GameObject& object = scene.CreateObject("Ads2");
    object.AddComponent<AdsController>();
    object.AddComponent<AdsBystander>();
    // Created as an object of its own and then attached, to show that the removal of "Ads2" takes
    // its children along. The mediation package differs here: a later one removes only its
    // component.
    scene.CreateObject("Child").transform().SetParent(&object.transform());
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("First"));
  world.Frames(1);
  AdsController* first = &AdsController::Instance();
  ASSERT_TRUE(world.engine.LoadSceneNow("Second"));
  // Gives the removal time to take effect before the objects are counted.
  world.Frames(2);

  EXPECT_EQ(&AdsController::Instance(), first);
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(world.CountNamed("Ads2"), 0);
  EXPECT_EQ(world.CountNamed("Child"), 0);
  EXPECT_EQ(world.engine.FindComponent<AdsBystander>(), nullptr);
  EXPECT_EQ(world.engine.FindComponents<AdsController>().size(), 1u);
}

TEST(AdsControllerInstance, ADestroyedFacadeIsReplaced) {
  AdsWorld world;
  AdsController& old = AdsController::Instance();
  old.count = 5;
  // The reference turns empty once its object is gone, so the destruction can be checked without
  // touching old, which must not be used after that.
  eng::Ref<eng::GameObject> oldObject(old.gameObject());
  world.engine.Destroy(old.gameObject());
  world.Frames(1);
  ASSERT_FALSE(oldObject);
  AdsController& fresh = AdsController::Instance();
  // The count tells the facades apart: 5 would mean that the old state had survived. Comparing
  // addresses would prove little, since memory can be reused.
  EXPECT_EQ(fresh.count, 0);
  EXPECT_EQ(world.CountNamed("AdsController"), 1);
}

// ---------------------------------------------------------------------------------------------
// Field listing

class NameSink : public eng::FieldSink {
 public:
  // Values are kept as text, so fields of different types can be compared in the same way. A name
  // listed twice keeps its last value.
  std::map<std::string, std::string> fields;
  void Field(std::string_view name, bool value) override { Put(name, value ? "true" : "false"); }
  void Field(std::string_view name, int value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, float value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, const std::string& value) override { Put(name, value); }
  void Field(std::string_view name, const glm::vec3&) override { Put(name, "vec3"); }
  // Stores the number of elements, not the elements.
  void Field(std::string_view name, const std::vector<int>& value) override {
    Put(name, std::to_string(value.size()));
  }
  void Reference(std::string_view name, const eng::GameObject* target) override {
    // A null target is recorded as "none", which keeps an empty reference apart from a field that
    // was not listed.
    Put(name, target ? target->name() : "none");
  }

 private:
  // The name is copied, because a string_view does not own its characters and they may be gone
  // after the call.
  void Put(std::string_view name, std::string value) { fields[std::string(name)] = value; }
};

TEST(AdsControllerInspect, ListsItsFieldsByTheirNames) {
  AdsWorld world;
  Facade facade = Facade::Make(world, {"A"});
  facade[0].chance = 40.0f;
  facade[0].onOdd = true;
  world.Frames(1);
  facade[0].SetReady(true);
  // One advert shown moves the count from 0 to 1, so the listing has to report the current value.
  facade.controller->ShowAd(AdType::banner);

  NameSink controllerFields;
  facade.controller->Inspect(controllerFields);
  EXPECT_EQ(controllerFields.fields["count"], "1");
  EXPECT_EQ(controllerFields.fields["ready"], "true");
  EXPECT_EQ(controllerFields.fields["shouldShowBanner"], "false");
  // List entries are fields of their own, with the index in the name.
  EXPECT_EQ(controllerFields.fields["providers[0]"], "A");
  EXPECT_EQ(controllerFields.fields["adsSettings"], "none");
  EXPECT_EQ(controllerFields.fields["instance"], "Ads");
  EXPECT_EQ(controllerFields.fields["debugLogs"], "false");
  // The action is listed as a bool that tells whether one is set.
  EXPECT_EQ(controllerFields.fields["onVideoFinished"], "false");

  NameSink providerFields;
  facade[0].Inspect(providerFields);
  EXPECT_EQ(providerFields.fields["provider"], "A");
  EXPECT_EQ(providerFields.fields["onOdd"], "true");
  EXPECT_EQ(providerFields.fields["onEven"], "false");
  EXPECT_EQ(providerFields.fields["inited"], "true");
  // Looks for the key without adding it, whereas operator[] would insert an empty entry for a
  // missing name.
  EXPECT_EQ(providerFields.fields.count("chance"), 1u);
}

}  // namespace
}  // namespace orbel::test
