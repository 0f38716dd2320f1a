/*
 * Runs the display advert provider on simulated time and checks how it loads, shows, reports and
 * replaces its adverts. DisplayRig builds a world, configures the local network, hangs the
 * provider under a facade and runs one frame, after which the tests advance the clock and read the
 * provider's state. A show goes in through the facade or straight to the provider, the network
 * delivers the resulting events from its own step, and the provider turns them into callbacks and
 * reload requests. The network's configuration has to be set before the provider starts loading.
 * The last tests use the network directly, without a provider.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/DisplayAdNetwork.h"
#include "ads/DisplayAdsProvider.h"
#include "ads/TestAdNetworkConfig.h"
#include "engine/core/Storage.h"

namespace orbel::test {
namespace {

using AdType = AdsProvider::AdType;
using Network = DisplayAdNetwork;

// Both times are fixed so that the waits below can be worked out by hand: a load ends 1 s after it
// starts, and a full-screen advert left alone closes 3 s after it opens.
constexpr float kLatency = 1.0f;
constexpr float kDisplay = 3.0f;

// One rate goes to all three formats: 1.0 makes the loads succeed and 0.0 makes them fail. A test
// that needs a single format to differ changes that field on the result, as the unfilled banner
// test does.
TestAdNetworkConfig Config(float fill = 1.0f) {
  TestAdNetworkConfig config;
  config.bannerFillRate = fill;
  config.interstitialFillRate = fill;
  config.rewardedFillRate = fill;
  config.loadLatency = kLatency;
  config.displaySeconds = kDisplay;
  return config;
}

/// A facade with one display provider over the local client, run for one frame (started).
struct DisplayRig {
  // Declared first, so the world exists before the constructor body asks for the network and is
  // destroyed last. The pointers below do not own anything; they refer to objects that live in
  // this world.
  AdsWorld world;
  Network* network = nullptr;
  AdsController* facade = nullptr;
  DisplayAdsProvider* provider = nullptr;

  explicit DisplayRig(const TestAdNetworkConfig& config = Config(), bool useBanner = true) {
    network = &Network::Instance();
    // The configuration goes in before the provider exists, so its first loads already use these
    // rates and times.
    network->SetConfig(config);
    eng::GameObject& object = world.engine.CreateObject("Ads");
    facade = &object.AddComponent<AdsController>();
    eng::GameObject& child = world.engine.CreateObject("Display");
    child.transform().SetParent(&object.transform());
    provider = &child.AddComponent<DisplayAdsProvider>();
    provider->provider = "Display";
    provider->useBanner = useBanner;
    // Registered before the frame below, because that frame runs the facade's start-up, which has
    // to find the provider in its list.
    facade->providers.emplace_back(provider);
    world.Frames(1);
  }

  /// Past the load latency: everything that fills has loaded.
  void Load() { world.RunFor(kLatency + 0.2f); }
};

// ---------------------------------------------------------------------------------------------
// Interstitials

TEST(DisplayAdsProvider, InterstitialLoadsShowsClosesAndReloads) {
  DisplayRig rig;
  ASSERT_TRUE(rig.facade->ready);
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::interstitial));
  // Brackets the latency: about 0.7 s after the start the load is still running, and the next 0.5
  // s take it to 1.2 s, past kLatency.
  rig.world.RunFor(kLatency - 0.3f);
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::interstitial));
  rig.world.RunFor(0.5f);
  EXPECT_TRUE(rig.provider->IsAdReady(AdType::interstitial));

  std::vector<bool> outcomes;
  rig.facade->ShowAd(AdType::interstitial, [&outcomes](bool ok) { outcomes.push_back(ok); });
  EXPECT_TRUE(rig.provider->showing);
  EXPECT_TRUE(rig.provider->waitingForAdEnd);
  EXPECT_EQ(rig.network->showingFormat(), AdFormat::kInterstitial);
  // Nothing of this provider is ready while it has an advert up.
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::interstitial));
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::unskipablevideo));

  // The same bracket around the display time: nothing is reported at 2.7 s, and the close at 3 s
  // has been reported by 3.2 s.
  rig.world.RunFor(kDisplay - 0.3f);
  EXPECT_TRUE(outcomes.empty());
  rig.world.RunFor(0.5f);
  EXPECT_EQ(outcomes, (std::vector<bool>{true}));
  EXPECT_FALSE(rig.provider->showing);
  EXPECT_FALSE(rig.network->IsShowing());

  // The used advert is replaced after the reload delay and the new one's load latency.
  const auto used = rig.provider->interstitial;
  // Closing only sets the request flag. The old advert stays in place until the delay has run, so
  // the provider has nothing to offer in between.
  EXPECT_TRUE(rig.provider->requestInterstitial);
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::interstitial));
  rig.world.RunFor(DisplayAdsProvider::kReloadDelay + 0.1f);
  EXPECT_FALSE(rig.provider->requestInterstitial);
  EXPECT_NE(rig.provider->interstitial, used);
  // The handle taken before the reload still reaches the old advert, which shows that the provider
  // destroyed it and did not merely drop it.
  EXPECT_TRUE(used->destroyed());
  rig.Load();
  EXPECT_TRUE(rig.provider->IsAdReady(AdType::interstitial));
  // Loading the replacement must not call the callback of the finished showing again.
  EXPECT_EQ(outcomes.size(), 1u);
}

TEST(DisplayAdsProvider, AFailedLoadIsRetriedEveryTwoSecondsOfGameTime) {
  // With a fill rate of 0 the loads fail at about 1.0 s. Load() runs to 1.2 s, so the retry is
  // already waiting when the checks begin.
  DisplayRig rig(Config(0.0f));
  rig.Load();
  EXPECT_TRUE(rig.provider->requestInterstitial);
  EXPECT_TRUE(rig.provider->requestRewardedVideo);
  const auto first = rig.provider->interstitial;

  // Frozen game time holds the retry.
  rig.world.engine.time().SetTimeScale(0.0f);
  // RunFor() counts real seconds, so the network keeps stepping while the provider's delay,
  // counted in scaled time, stands still.
  rig.world.RunFor(10.0f);
  EXPECT_EQ(rig.provider->interstitial, first);
  EXPECT_TRUE(rig.provider->requestInterstitial);

  rig.world.engine.time().SetTimeScale(1.0f);
  // About 0.2 s of the delay passed before the freeze. Adding kReloadDelay - 0.8 leaves the wait
  // 0.6 s short, so the first advert is still there; the next 1.0 s overshoots by 0.4 s, which
  // starts a new load but is less than the 1 s latency, hence loading().
  rig.world.RunFor(DisplayAdsProvider::kReloadDelay - 0.8f);
  EXPECT_EQ(rig.provider->interstitial, first);
  rig.world.RunFor(1.0f);
  EXPECT_NE(rig.provider->interstitial, first);
  EXPECT_TRUE(rig.provider->interstitial->loading());

  // Without limit: once the network fills again, the next retry loads.
  rig.network->SetConfig(Config(1.0f));
  rig.world.RunFor(kLatency + DisplayAdsProvider::kReloadDelay + 0.5f);
  EXPECT_TRUE(rig.provider->IsAdReady(AdType::interstitial));
  EXPECT_TRUE(rig.provider->IsAdReady(AdType::unskipablevideo));
}

TEST(DisplayAdsProvider, AnInterstitialClosedWhileFrozenReloadsOnlyOnceTimeRuns) {
  DisplayRig rig;
  rig.Load();
  rig.facade->ShowAd(AdType::interstitial);
  rig.world.engine.time().SetTimeScale(0.0f);
  rig.world.RunFor(kDisplay + 0.2f);  // the advert closes on real time
  EXPECT_FALSE(rig.provider->showing);
  const auto used = rig.provider->interstitial;
  // The wait is far longer than the reload delay, so an unchanged advert means that the delay is
  // not counting.
  rig.world.RunFor(20.0f);
  EXPECT_EQ(rig.provider->interstitial, used);

  rig.world.engine.time().SetTimeScale(1.0f);
  // Covers the whole delay, the new load's latency and a margin of 0.3 s, starting from the moment
  // time runs again.
  rig.world.RunFor(DisplayAdsProvider::kReloadDelay + kLatency + 0.3f);
  EXPECT_NE(rig.provider->interstitial, used);
  EXPECT_TRUE(rig.provider->IsAdReady(AdType::interstitial));
}

TEST(DisplayAdsProvider, AShowWhileAnAdvertIsUpIsIgnored) {
  DisplayRig rig;
  rig.Load();
  int firstCalls = 0;
  int secondCalls = 0;
  // Both calls go straight to the provider, so it is the provider's own check that turns the
  // second one away.
  rig.provider->ShowAd(AdType::interstitial, [&firstCalls](bool) { ++firstCalls; });
  rig.provider->ShowAd(AdType::unskipablevideo, [&secondCalls](bool) { ++secondCalls; });
  EXPECT_EQ(rig.network->showingFormat(), AdFormat::kInterstitial);
  // The ignored call did not use up the rewarded video, which stays loaded for a later show.
  EXPECT_TRUE(rig.provider->rewardBasedVideo->IsLoaded());
  rig.world.RunFor(kDisplay + 0.2f);
  EXPECT_EQ(firstCalls, 1);
  // The second callback is dropped, not called with false. Code that waits for an answer has to
  // check that no advert is up before it asks.
  EXPECT_EQ(secondCalls, 0);
}

TEST(DisplayAdsProvider, AnEmptyAdUnitFailsToLoadAndIsRetried) {
  AdsWorld world;
  Network::Instance().SetConfig(Config());
  DisplayAdsProvider& provider =
      world.engine.CreateObject("Display").AddComponent<DisplayAdsProvider>();
  // Fields set by hand must be in place before Init(), which creates the adverts from them and
  // starts their loads. No facade takes part here.
  provider.interstitialId = "";
  provider.useBanner = false;
  provider.Init();
  world.Frames(1);
  EXPECT_TRUE(provider.requestInterstitial);
  EXPECT_FALSE(provider.IsAdReady(AdType::interstitial));
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos

TEST(DisplayAdsProvider, RewardedVideoOutcomeTable) {
  // videosComplete decides whether the network grants a reward at the end, playerClosesEarly cuts
  // the video off after 1 s of its 3 s, and rewarded is the expected report. In the third row the
  // video runs to its end and still earns nothing.
  struct Case {
    const char* name;
    bool videosComplete;
    bool playerClosesEarly;
    bool rewarded;
  };
  const Case cases[] = {
      {"watched to the end", true, false, true},
      {"closed before the reward", true, true, false},
      {"network gives no reward", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAdNetworkConfig config = Config();
    config.rewardedVideoCompletes = c.videosComplete;
    // A new rig for each row gives a new world and provider, so no loaded advert or pending reload
    // is carried over.
    DisplayRig rig(config);
    int passes = 0;
    // The counter hangs on the facade. The first show below goes straight to the provider and does
    // not touch it; only TryToShowVideoBanner() can raise it.
    rig.facade->onVideoFinished = [&passes] { ++passes; };
    std::vector<bool> outcomes;
    rig.Load();
    ASSERT_TRUE(rig.facade->IsAdReady(AdType::unskipablevideo));

    rig.provider->ShowAd(AdType::unskipablevideo, [&outcomes](bool ok) { outcomes.push_back(ok); });
    EXPECT_EQ(rig.network->showingFormat(), AdFormat::kRewardedVideo);
    if (c.playerClosesEarly) {
      rig.world.RunFor(1.0f);
      rig.network->CloseShowingAd();
      // The close event is delivered by a later network step, so some time has to pass before the
      // outcome can be read.
      rig.world.RunFor(0.5f);
    } else {
      rig.world.RunFor(kDisplay + 0.5f);
    }
    // One report, at the reward or at the close.
    EXPECT_EQ(outcomes, (std::vector<bool>{c.rewarded}));
    EXPECT_FALSE(rig.provider->waitingForAdEnd);
    EXPECT_FALSE(rig.provider->showing);
    // The video is spent whatever the outcome, so a new one is requested even when no reward was
    // given.
    EXPECT_TRUE(rig.provider->requestRewardedVideo);

    // Through the facade: the reward runs the game's action once, no reward runs nothing.
    rig.world.RunFor(DisplayAdsProvider::kReloadDelay + kLatency + 0.3f);
    ASSERT_TRUE(rig.facade->IsAdReady(AdType::unskipablevideo));
    rig.facade->TryToShowVideoBanner();
    if (c.playerClosesEarly) {
      rig.world.RunFor(1.0f);
      rig.network->CloseShowingAd();
    }
    // Long enough for the uncut rows to finish. In the row closed early the video is already gone,
    // and the extra time shows that no late reward follows.
    rig.world.RunFor(kDisplay + 0.5f);
    EXPECT_EQ(passes, c.rewarded ? 1 : 0);
  }
}

TEST(DisplayAdsProvider, ASecondInitStillReportsEachVideoOnce) {
  DisplayRig rig;
  // The rig's first frame has already started the provider. If a second Init() left two sets of
  // handlers in place, the outcome list would read true, true.
  rig.provider->Init();
  rig.Load();
  std::vector<bool> outcomes;
  rig.provider->ShowAd(AdType::unskipablevideo, [&outcomes](bool ok) { outcomes.push_back(ok); });
  rig.world.RunFor(kDisplay + 0.5f);
  EXPECT_EQ(outcomes, (std::vector<bool>{true}));
}

TEST(DisplayAdsProvider, ASkippableVideoIsNotItsToShow) {
  DisplayRig rig;
  rig.Load();
  // The check follows Load(), so the refusal comes from the type and not from an advert that is
  // still loading.
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::skipablevideo));
  int calls = 0;
  rig.provider->ShowAd(AdType::skipablevideo, [&calls](bool) { ++calls; });
  EXPECT_FALSE(rig.provider->showing);
  EXPECT_FALSE(rig.provider->waitingForAdEnd);
  rig.world.RunFor(kDisplay + 0.5f);
  EXPECT_FALSE(rig.network->IsShowing());
  // The refused request is not reported at all, not even as false, and the provider keeps no trace
  // of it.
  EXPECT_EQ(calls, 0);
}

TEST(DisplayAdsProvider, ASkippableVideoAskedBeforeStartingStartsItAndShowsNothing) {
  AdsWorld world;
  DisplayAdsProvider& fresh =
      world.engine.CreateObject("Display").AddComponent<DisplayAdsProvider>();
  // No frame has run and the test has not called Init(), so the interstitial checked next exists
  // because ShowAd() did the start-up before it looked at the type. A null callback is accepted
  // too.
  fresh.ShowAd(AdType::skipablevideo, nullptr);
  EXPECT_TRUE(fresh.interstitial != nullptr);
  EXPECT_FALSE(fresh.waitingForAdEnd);
}

// ---------------------------------------------------------------------------------------------
// Banners

TEST(DisplayAdsProvider, TopBannerShowsOnceLoadedAndHides) {
  DisplayRig rig;
  ASSERT_TRUE(rig.provider->bannerView);
  EXPECT_FALSE(rig.provider->bannerView->visible());  // hidden until asked for
  EXPECT_EQ(rig.provider->bannerView->position(), Network::AdPosition::kBottom);
  EXPECT_EQ(rig.provider->bannerView->size(), Network::AdSize::kBanner);

  rig.facade->ShowTopBanner();
  // A few frames are much shorter than the 1 s latency, so the request has been made but there is
  // no picture to put on screen yet.
  rig.world.Frames(2);
  EXPECT_FALSE(rig.provider->bannerView->onScreen());
  rig.Load();
  EXPECT_TRUE(rig.provider->bannerLoaded);
  EXPECT_TRUE(rig.provider->bannerView->onScreen());
  EXPECT_TRUE(rig.facade->IsBannerShowing());
  // The facade's flag marks a banner still to be shown, so it has to be clear once the banner is
  // up.
  EXPECT_FALSE(rig.facade->shouldShowBanner);

  rig.facade->HideBanner();
  EXPECT_FALSE(rig.provider->bannerView->onScreen());
  EXPECT_FALSE(rig.facade->IsBannerShowing());

  // Hiding keeps the loaded banner, so showing it again works at once, with no new load and no
  // frame in between.
  rig.provider->ShowAd(AdType::banner, nullptr);
  EXPECT_TRUE(rig.provider->bannerView->onScreen());
  rig.provider->HideAd(AdType::banner);
  EXPECT_FALSE(rig.provider->bannerView->onScreen());
  rig.provider->HideAd(AdType::interstitial);  // nothing to hide
}

TEST(DisplayAdsProvider, ABannerAskedForBeforeItLoadsAppearsWhenItLoads) {
  DisplayRig rig;
  rig.provider->ShowAd(AdType::banner, nullptr);
  // IsBannerShowing() reports that the banner was asked for, while onScreen() tells whether it can
  // be seen. The two differ until the load ends.
  EXPECT_TRUE(rig.provider->IsBannerShowing());
  EXPECT_FALSE(rig.provider->bannerView->onScreen());
  rig.Load();
  EXPECT_TRUE(rig.provider->bannerView->onScreen());
}

TEST(DisplayAdsProvider, AClosedOrFailedBannerIsNoLongerReady) {
  DisplayRig rig;
  rig.Load();
  rig.provider->ShowAd(AdType::banner, nullptr);
  ASSERT_TRUE(rig.provider->IsAdReady(AdType::banner));
  // The click changes the provider's state through a network event, so a frame has to run before
  // the readiness is read.
  rig.provider->bannerView->Click();
  rig.world.Frames(1);
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::banner));
}

TEST(DisplayAdsProvider, ABannerThatDoesNotFillIsNotRetried) {
  TestAdNetworkConfig config = Config();
  // Only the banner goes unfilled. The load fails at about 1 s, and at 10 s no banner load is
  // under way, unlike the full-screen formats, which ask again after a failure.
  config.bannerFillRate = 0.0f;
  DisplayRig empty(config);
  empty.world.RunFor(10.0f);
  EXPECT_FALSE(empty.provider->bannerLoaded);
  EXPECT_FALSE(empty.provider->bannerView->loading());
}

TEST(DisplayAdsProvider, WithoutABannerItStillShowsFullScreenAdverts) {
  DisplayRig rig(Config(), /*useBanner=*/false);
  rig.Load();
  EXPECT_FALSE(rig.provider->bannerView);
  EXPECT_FALSE(rig.provider->IsAdReady(AdType::banner));
  // With no view to act on, the call must neither crash nor mark the provider as showing, which
  // would make the loaded interstitial unready.
  rig.provider->ShowAd(AdType::banner, nullptr);
  EXPECT_TRUE(rig.provider->IsAdReady(AdType::interstitial));
}

TEST(DisplayAdsProvider, ItsViewsGoWithIt) {
  DisplayRig rig;
  rig.Load();
  rig.provider->ShowAd(AdType::banner, nullptr);
  // The copied handle lets the test look at the banner after the provider that created it is gone.
  auto banner = rig.provider->bannerView;
  rig.provider->ShowAd(AdType::interstitial, nullptr);
  rig.world.engine.Destroy(rig.provider->gameObject());
  // The removal is checked after a frame. By then both the banner and the open interstitial have
  // been taken down, although the interstitial's 3 s are not over.
  rig.world.Frames(1);
  EXPECT_FALSE(banner->onScreen());
  EXPECT_FALSE(rig.network->IsShowing());
  rig.world.RunFor(kDisplay + 1.0f);  // nothing calls into the destroyed provider
}

// ---------------------------------------------------------------------------------------------
// Settings

TEST(DisplayAdsProvider, TakesItsUnitsBannerPlaceAndChanceFromTheSettings) {
  AdsWorld world;
  Network::Instance().SetConfig(Config());
  AdsSettings& settings = world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  settings.AddSetting("ADMOBBANNERID", "unit-banner");
  settings.AddSetting("ADMOBINTERSTITIALID", "unit-interstitial");
  settings.AddSetting("ADMOBREWARDEDVIDEOID", "unit-video");
  settings.AddSetting("BANNERATTOP", "1");
  settings.AddSetting("SMARTBANNER", "true");  // not an integer: the scene's value stays
  // The chance is read under a key that starts with the provider's name, so several providers can
  // keep theirs in one settings object. The value may have a fraction.
  settings.AddSetting("DisplayCHANCE", "40.5");
  DisplayAdsProvider& provider =
      world.engine.CreateObject("Display").AddComponent<DisplayAdsProvider>();
  // Set to true beforehand so that a value kept after the failed parse can be told apart from one
  // reset to false.
  provider.smartBanner = true;
  // The settings are handed over before Init(), because the unit ids, place and size are fixed
  // when it creates the views. The checks below need no frame.
  provider.SetSettings(&settings);
  provider.Init();

  EXPECT_EQ(provider.bannerView->unitId(), "unit-banner");
  EXPECT_EQ(provider.bannerView->position(), Network::AdPosition::kTop);
  EXPECT_EQ(provider.bannerView->size(), Network::AdSize::kSmartBanner);
  EXPECT_EQ(provider.interstitial->unitId(), "unit-interstitial");
  EXPECT_EQ(provider.rewardBasedVideo->unitId(), "unit-video");
  EXPECT_FLOAT_EQ(provider.chance, 40.5f);
}

TEST(DisplayAdsProvider, WithoutSettingsKeepsTheSceneValues) {
  AdsWorld world;
  DisplayAdsProvider& provider =
      world.engine.CreateObject("Display").AddComponent<DisplayAdsProvider>();
  provider.chance = 25.0f;
  // No settings object is given, so Init() works from the fields as they stand: the default unit
  // ids and the chance set above.
  provider.Init();
  EXPECT_EQ(provider.bannerView->unitId(), "test-banner");
  EXPECT_EQ(provider.interstitial->unitId(), "test-interstitial");
  EXPECT_EQ(provider.rewardBasedVideo->unitId(), "test-rewarded-video");
  EXPECT_FLOAT_EQ(provider.chance, 25.0f);
}

// ---------------------------------------------------------------------------------------------
// The client

TEST(DisplayAdNetwork, EventsArriveFromItsStepNotFromTheCall) {
  AdsWorld world;
  Network& network = Network::Instance();
  network.SetConfig(Config());
  std::vector<std::string> events;
  auto ad = network.CreateInterstitial("unit");
  // The handlers are attached before LoadAd(), and the vector records the order in which the
  // events arrive.
  ad->OnAdLoaded = [&events] { events.push_back("loaded"); };
  ad->OnAdOpening = [&events] { events.push_back("opening"); };
  ad->OnAdClosed = [&events] { events.push_back("closed"); };
  ad->LoadAd({});
  world.RunFor(kLatency + 0.2f);
  ASSERT_EQ(events, (std::vector<std::string>{"loaded"}));
  ad->Show();
  // Show() changes the advert's own state at once but leaves the opening event to the next step.
  // Code that calls Show() can therefore finish its bookkeeping before a handler runs.
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(ad->IsLoaded());  // shown once
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
  network.CloseShowingAd();
  // Closing follows the same rule: the count stays at 2 until the next frame delivers the close.
  EXPECT_EQ(events.size(), 2u);
  world.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(DisplayAdNetwork, ReadsItsConfigFileAndReportsABadOne) {
  {
    // The network belongs to the current world, so each block gets a new one. The file has to be
    // written before the first Instance() call, which reads it.
    AdsWorld world;
    ASSERT_TRUE(world.engine.storage().WriteText(
        Network::kConfigPath, R"({"fillRate": {"interstitial": 0}, "loadLatency": 0.5})"));
    Network& network = Network::Instance();
    EXPECT_EQ(network.config().interstitialFillRate, 0.0f);
    EXPECT_EQ(network.config().loadLatency, 0.5f);
    EXPECT_EQ(network.configError(), "");
  }
  {
    AdsWorld world;
    ASSERT_TRUE(world.engine.storage().WriteText(Network::kConfigPath, R"({"loadLatency": -1})"));
    Network& network = Network::Instance();
    // A negative latency is rejected. The error names the file, and the latency keeps its built-in
    // default instead of the bad value.
    EXPECT_NE(network.configError().find(Network::kConfigPath), std::string::npos);
    EXPECT_EQ(network.config().loadLatency, TestAdNetworkConfig{}.loadLatency);
  }
}

}  // namespace
}  // namespace orbel::test
