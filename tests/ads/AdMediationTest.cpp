/*
 * Drives the AdMediation package through simulated frames and checks its single instance, the
 * loading and showing of adverts, and its JSON config. All tests but the direct FromJson one build
 * an AdsWorld and get the package through Instance(); many go through Started(), which sets config
 * and consent before Initialize(). Tests advance time with RunFor or Frames, and look shortly
 * before and shortly after a load or close is due. Tests of the config file write it before the
 * first Instance() call, because its values are expected right after that call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdMediation.h"
#include "ads/TestAdNetworkConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Storage.h"

namespace orbel::test {

/// Shares an object with a second mediation package, to show that only the package goes.
class MediationBystander : public eng::Component {};

namespace {

// Sets only these four values; the network name, the banner fill and the reward completion keep
// their defaults, so a test changes those on the returned copy. Fill rates run from 0 to 1,
// latency and display time are in seconds.
TestAdNetworkConfig Config(float interstitialFill, float rewardedFill, float latency,
                           float display = 3.0f) {
  TestAdNetworkConfig config;
  config.interstitialFillRate = interstitialFill;
  config.rewardedFillRate = rewardedFill;
  config.loadLatency = latency;
  config.displaySeconds = display;
  return config;
}

/// The package, started with `config` (consent given, initialised).
AdMediation& Started(const TestAdNetworkConfig& config) {
  AdMediation& mediation = AdMediation::Instance();
  // The config goes in before Initialize(), so the first load attempts already use the test's fill
  // rates and latency.
  mediation.SetNetworkConfig(config);
  mediation.SetUserConsent(true);
  // Asks whether an answer was given, not whether it was yes; the consent set just above satisfies
  // it.
  if (mediation.UserConsentWasSet())
    mediation.Initialize();
  return mediation;
}

// ---------------------------------------------------------------------------------------------
// The one package

TEST(AdMediationInstance, CreatesOnePersistentPackage) {
  AdsWorld world;
  world.engine.scenes().Register("Next", [](eng::Scene&) {});
  AdMediation& first = AdMediation::Instance();
  EXPECT_EQ(&AdMediation::Instance(), &first);
  EXPECT_EQ(first.gameObject().name(), "AdMediation");
  first.SetUserConsent(true);

  // The same address, the kept consent and a single object of that name show that the package was
  // carried over the scene change and not rebuilt.
  ASSERT_TRUE(world.engine.LoadSceneNow("Next"));
  world.Frames(1);
  EXPECT_EQ(&AdMediation::Instance(), &first);
  EXPECT_TRUE(AdMediation::Instance().UserConsentWasSet());
  EXPECT_EQ(world.CountNamed("AdMediation"), 1);
}

TEST(AdMediationInstance, FindsTheSceneOneAndLaterOnesRemoveOnlyThemselves) {
  AdsWorld world;
  world.engine.scenes().Register("Two", [](eng::Scene& scene) {
    // Both packages are in one scene. "First" must keep its component, while "Second" loses only
    // the package and keeps its object with the bystander.
    scene.CreateObject("First").AddComponent<AdMediation>();
    eng::GameObject& second = scene.CreateObject("Second");
    second.AddComponent<AdMediation>();
    second.AddComponent<MediationBystander>();
  });
  world.engine.scenes().Register(
      "Later", [](eng::Scene& scene) { scene.CreateObject("Third").AddComponent<AdMediation>(); });
  ASSERT_TRUE(world.engine.LoadSceneNow("Two"));
  world.Frames(1);
  EXPECT_EQ(world.engine.FindComponents<AdMediation>().size(), 1u);
  EXPECT_EQ(AdMediation::Instance().gameObject().name(), "First");
  eng::GameObject* second = world.engine.Find("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetComponent<MediationBystander>(), nullptr);
  // Instance() found the scene's package, so no object with the default name was created.
  EXPECT_EQ(world.CountNamed("AdMediation"), 0);

  // Marks this instance: the last check fails if the package from "Later" takes its place.
  AdMediation::Instance().SetDebug(true);
  ASSERT_TRUE(world.engine.LoadSceneNow("Later"));
  world.Frames(1);
  EXPECT_EQ(world.engine.FindComponents<AdMediation>().size(), 1u);
  EXPECT_EQ(AdMediation::Instance().gameObject().name(), "First");
  EXPECT_TRUE(AdMediation::Instance().IsDebug());
}

TEST(AdMediationInstance, ConsentIsUnsetUntilGiven) {
  AdsWorld world;
  AdMediation& mediation = AdMediation::Instance();
  EXPECT_FALSE(mediation.UserConsentWasSet());
  // A refusal is also an answer, so the package has to keep "was asked" apart from "said yes"; one
  // false value could not tell them apart.
  mediation.SetUserConsent(false);
  EXPECT_TRUE(mediation.UserConsentWasSet());
  EXPECT_FALSE(mediation.UserConsent());
  mediation.SetUserConsent(true);
  EXPECT_TRUE(mediation.UserConsent());
}

// ---------------------------------------------------------------------------------------------
// Availability

struct AvailabilityCase {
  const char* name;
  TestAdNetworkConfig config;
  float firstLook;  // [seconds] after initialising
  // Expected at the first look; the Later pair is expected once secondLook more seconds have
  // passed.
  bool interstitialThen;
  bool rewardedThen;
  float secondLook;  // [seconds] later again
  bool interstitialLater;
  bool rewardedLater;
};

TEST(AdMediationAvailability, FollowsTheConfig) {
  // The first row looks at 1.8 s and at 1.8 + 0.4 = 2.2 s, one look on each side of the 2 s
  // latency. The zero-fill row waits 35 s in all, to show that retries never turn a rate of 0 into
  // an advert.
  const std::vector<AvailabilityCase> cases = {
      {"full fill arrives after the latency", Config(1, 1, 2.0f), 1.8f, false, false, 0.4f, true,
       true},
      {"no fill never arrives", Config(0, 0, 0.5f), 5.0f, false, false, 30.0f, false, false},
      {"each kind has its own fill", Config(0, 1, 0.5f), 1.0f, false, true, 10.0f, false, true},
      {"zero latency fills on the first step", Config(1, 1, 0.0f), 0.1f, true, true, 1.0f, true,
       true},
  };
  for (const AvailabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so no package, config or elapsed time carries over from the row
    // before.
    AdsWorld world;
    AdMediation& mediation = Started(c.config);
    world.RunFor(c.firstLook);
    EXPECT_EQ(mediation.IsInterstitialAvailable(), c.interstitialThen);
    EXPECT_EQ(mediation.IsRewardVideoAvailable(), c.rewardedThen);
    world.RunFor(c.secondLook);
    EXPECT_EQ(mediation.IsInterstitialAvailable(), c.interstitialLater);
    EXPECT_EQ(mediation.IsRewardVideoAvailable(), c.rewardedLater);
  }
}

TEST(AdMediationAvailability, NothingLoadsBeforeInitialising) {
  AdsWorld world;
  AdMediation& mediation = AdMediation::Instance();
  // Full fill and zero latency would give an advert on the first step, so five empty seconds can
  // only come from the missing Initialize().
  mediation.SetNetworkConfig(Config(1, 1, 0.0f));
  world.RunFor(5.0f);
  EXPECT_FALSE(mediation.IsInterstitialAvailable());
  EXPECT_FALSE(mediation.IsRewardVideoAvailable());
  mediation.Initialize();
  world.Frames(1);
  EXPECT_TRUE(mediation.IsInterstitialAvailable());
}

TEST(AdMediationAvailability, APartialFillIsRetriedUntilItFills) {
  AdsWorld world(21);
  AdMediation& mediation = Started(Config(0.5f, 0.5f, 0.5f));
  world.RunFor(20.0f);  // 40 attempts each; all failing would be a 1-in-2^40 event
  EXPECT_TRUE(mediation.IsInterstitialAvailable());
  EXPECT_TRUE(mediation.IsRewardVideoAvailable());
}

TEST(AdMediationAvailability, LoadsAndClosesWhileTheGameIsFrozen) {
  AdsWorld world;
  // Scaled game time now stands still. Loading and closing must run on unscaled time, or neither
  // would happen in this test.
  world.engine.time().SetTimeScale(0.0f);
  AdMediation& mediation = Started(Config(1, 1, 1.0f, 2.0f));
  world.RunFor(1.2f);
  ASSERT_TRUE(mediation.IsInterstitialAvailable());
  std::vector<std::string> closed;
  mediation.ShowInterstitial([&closed](const std::string& who) { closed.push_back(who); });
  // Past the 2 s display time, so the close is due although the game is frozen.
  world.RunFor(2.2f);
  EXPECT_EQ(closed.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Showing

TEST(AdMediationShow, InterstitialCloseNamesTheNetworkAfterItsDisplayTime) {
  AdsWorld world;
  TestAdNetworkConfig config = Config(1, 1, 1.0f, 3.0f);
  // Differs from the default "TestNetwork", so the name in the callback must come from the config.
  config.networkName = "Zebra Ads";
  AdMediation& mediation = Started(config);
  world.RunFor(1.2f);
  ASSERT_TRUE(mediation.IsInterstitialAvailable());

  std::vector<std::string> closed;
  mediation.ShowInterstitial([&closed](const std::string& who) { closed.push_back(who); });
  EXPECT_TRUE(closed.empty());  // never from inside the call
  EXPECT_TRUE(mediation.IsShowing());
  EXPECT_EQ(mediation.showingFormat(), AdFormat::kInterstitial);
  // Nothing else can be shown over it.
  EXPECT_FALSE(mediation.IsInterstitialAvailable());
  EXPECT_FALSE(mediation.IsRewardVideoAvailable());

  // 2.8 s is still inside the 3 s display time and 2.8 + 0.4 = 3.2 s is past it, so the close
  // falls between the two looks.
  world.RunFor(2.8f);
  EXPECT_TRUE(closed.empty());
  world.RunFor(0.4f);
  EXPECT_EQ(closed, (std::vector<std::string>{"Zebra Ads"}));
  EXPECT_FALSE(mediation.IsShowing());
  // The next interstitial was loading meanwhile.
  EXPECT_TRUE(mediation.IsInterstitialAvailable());
  // Time enough for a second close to appear; the callback must run once per advert shown.
  world.RunFor(5.0f);
  EXPECT_EQ(closed.size(), 1u);
}

TEST(AdMediationShow, ClosingEarlyStillNamesTheNetwork) {
  AdsWorld world;
  AdMediation& mediation = Started(Config(1, 1, 0.0f, 30.0f));
  world.Frames(1);
  std::vector<std::string> closed;
  mediation.ShowInterstitial([&closed](const std::string& who) { closed.push_back(who); });
  // The callback runs inside this call: the list is checked with no frame in between, and the 30 s
  // display time is still far off.
  mediation.CloseShowingAd();
  EXPECT_EQ(closed, (std::vector<std::string>{"TestNetwork"}));
  EXPECT_FALSE(mediation.IsShowing());
}

TEST(AdMediationShow, NoAdvertNoCallback) {
  AdsWorld world;
  AdMediation& mediation = Started(Config(0, 0, 0.5f));
  world.RunFor(2.0f);
  int calls = 0;
  // With nothing loaded, neither callback may run, not even to report a failure. A caller that
  // waits for one before going on would wait forever, so it has to check availability first.
  mediation.ShowInterstitial([&calls](const std::string&) { ++calls; });
  mediation.ShowRewardVideo([&calls](bool) { ++calls; });
  world.RunFor(10.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(mediation.IsShowing());
}

struct RewardCase {
  const char* name;
  // Copied to rewardedVideoCompletes in the config: whether a video left to run counts as watched.
  bool videosComplete;
  bool closeEarly;
  bool expected;
};

TEST(AdMediationShow, RewardedVideoOutcomeTable) {
  // A reward needs both a video left to run its 2 s and a network that completes videos. Closing
  // after 1 of the 2 seconds gives false even when the network would have completed it.
  const std::vector<RewardCase> cases = {
      {"watched to the end", true, false, true},
      {"closed before the end", true, true, false},
      {"a network whose videos never complete", false, false, false},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    TestAdNetworkConfig config = Config(1, 1, 0.0f, 2.0f);
    config.rewardedVideoCompletes = c.videosComplete;
    AdMediation& mediation = Started(config);
    world.Frames(1);
    ASSERT_TRUE(mediation.IsRewardVideoAvailable());
    std::vector<bool> outcomes;
    mediation.ShowRewardVideo([&outcomes](bool done) { outcomes.push_back(done); });
    EXPECT_EQ(mediation.showingFormat(), AdFormat::kRewardedVideo);
    if (c.closeEarly) {
      world.RunFor(1.0f);
      mediation.CloseShowingAd();
    }
    // Also runs after an early close, so a second callback at the video's normal end would show up
    // as an extra entry in outcomes.
    world.RunFor(3.0f);
    EXPECT_EQ(outcomes, (std::vector<bool>{c.expected}));
  }
}

TEST(AdMediationShow, ACallbackMayAskForTheNextAdvert) {
  AdsWorld world;
  AdMediation& mediation = Started(Config(1, 1, 0.0f, 1.0f));
  world.Frames(1);
  int videos = 0;
  // Declared first and assigned afterwards, so that the lambda can pass itself on by reference.
  std::function<void(bool)> again;
  again = [&](bool) {
    // The increment counts closes: the third call tests 3 < 3 and ends the chain. Since nothing is
    // available while an advert is showing, the closed video must be cleared before its callback
    // runs, or the chain would stop at one.
    if (++videos < 3 && mediation.IsRewardVideoAvailable())
      mediation.ShowRewardVideo(again);
  };
  mediation.ShowRewardVideo(again);
  world.RunFor(5.0f);
  // Each close finds the next video loaded (zero latency) and shows it from the callback.
  EXPECT_EQ(videos, 3);
}

TEST(AdMediationShow, BannerShowsOnceLoadedAndHides) {
  AdsWorld world;
  TestAdNetworkConfig config = Config(1, 1, 1.0f);
  AdMediation& mediation = AdMediation::Instance();
  mediation.SetNetworkConfig(config);
  // Requested before Initialize(): position and type are stored at once, but the banner itself has
  // to wait for initialising and for its load.
  mediation.ShowBanner(AdMediation::BannerPosition::kBottom, AdMediation::BannerType::kSmartBanner);
  EXPECT_EQ(mediation.bannerPosition(), AdMediation::BannerPosition::kBottom);
  EXPECT_EQ(mediation.bannerType(), AdMediation::BannerType::kSmartBanner);
  world.RunFor(2.0f);
  EXPECT_FALSE(mediation.IsBannerShowing());  // not initialised
  mediation.Initialize();
  // 0.5 s after initialising is short of the 1 s latency, and 0.5 + 0.7 = 1.2 s is past it. The 2
  // s spent before Initialize() must not count towards the load.
  world.RunFor(0.5f);
  EXPECT_FALSE(mediation.IsBannerShowing());
  world.RunFor(0.7f);
  EXPECT_TRUE(mediation.IsBannerShowing());
  // Hiding takes effect within the call; no frame is run before the check.
  mediation.HideBanner();
  EXPECT_FALSE(mediation.IsBannerShowing());
}

TEST(AdMediationShow, DebugWriterKeepsTheLatestLines) {
  AdsWorld world;
  AdMediation& mediation = AdMediation::Instance();
  EXPECT_FALSE(mediation.IsDebug());
  for (int i = 0; i < 20; ++i)
    mediation.ScreenWriteLine("line " + std::to_string(i));
  ASSERT_EQ(mediation.debugLines().size(), AdMediation::kDebugLineLimit);
  EXPECT_EQ(mediation.debugLines().front(), "line 8");
  EXPECT_EQ(mediation.debugLines().back(), "line 19");
}

TEST(AdMediationShow, AdvertFillsDoNotShiftTheGamesRandomDraws) {
  // Plays the same three seconds with or without adverts and returns the next value of the
  // engine's random source. Equal results mean that the fill draws did not use that source.
  auto drawsAfterAds = [](bool withAds) {
    AdsWorld world(9);
    // A rate of 0.3 calls for a real draw, and with a latency of 0.1 s draws are due well within
    // the 3 s.
    if (withAds)
      Started(Config(0.3f, 0.3f, 0.1f));
    world.RunFor(3.0f);
    return world.engine.random().Value();
  };
  EXPECT_EQ(drawsAfterAds(true), drawsAfterAds(false));
}

// ---------------------------------------------------------------------------------------------
// The config file

TEST(AdMediationConfig, ReadsTheFileInTheDataFolder) {
  AdsWorld world;
  // The file has to be in place before the first Instance() call, since the config is expected to
  // be read by the time that call returns.
  ASSERT_TRUE(world.engine.storage().WriteText(AdMediation::kConfigPath, R"({
    "networkName": "Local",
    "fillRate": { "interstitial": 0, "rewardedVideo": 1 },
    "loadLatency": 0.5, "displaySeconds": 7, "rewardedVideoCompletes": false,
    "debug": true })"));
  AdMediation& fresh = AdMediation::Instance();
  // Empty means no error. It is also empty when there is no file, so it does not tell whether one
  // was found.
  EXPECT_EQ(fresh.configError(), "");
  EXPECT_EQ(fresh.networkConfig().networkName, "Local");
  EXPECT_EQ(fresh.networkConfig().interstitialFillRate, 0.0f);
  EXPECT_EQ(fresh.networkConfig().bannerFillRate, 1.0f);  // not in the file: the default
  EXPECT_EQ(fresh.networkConfig().loadLatency, 0.5f);
  EXPECT_EQ(fresh.networkConfig().displaySeconds, 7.0f);
  EXPECT_FALSE(fresh.networkConfig().rewardedVideoCompletes);
  EXPECT_TRUE(fresh.IsDebug());
  // The rates 0 and 1 must now decide what loads. This shows that the values read from the file
  // reach the loading and are not just stored.
  fresh.Initialize();
  world.RunFor(1.0f);
  EXPECT_FALSE(fresh.IsInterstitialAvailable());
  EXPECT_TRUE(fresh.IsRewardVideoAvailable());
}

struct BadConfigCase {
  const char* name;
  std::string text;
  std::string expected;  // part of the report
};

TEST(AdMediationConfig, ABadFileIsReportedWithTheFileAndWhatWasExpected) {
  // One fault per row. 1e400 does not fit a double and fails in the parser, while 1e300 parses but
  // is beyond the float range of about 3.4e38, so the check of the field has to catch it. The last
  // row nests 200,000 arrays and expects the report to name the kind of value only.
  const std::vector<BadConfigCase> cases = {
      {"not JSON", "{ \"loadLatency\": 1,", "parse error"},
      {"not an object", "[1, 2]", "expected a JSON object at the top level, got array"},
      {"a rate out of range", R"({"fillRate": {"interstitial": 2}})",
       "\"fillRate.interstitial\": expected a number from 0 to 1, got 2"},
      {"fill rates not an object", R"({"fillRate": 1})", "\"fillRate\": expected an object"},
      {"a latency that is text", R"({"loadLatency": "soon"})",
       "\"loadLatency\": expected a number of seconds, 0 or more, got \"soon\""},
      {"a negative display time", R"({"displaySeconds": -1})",
       "\"displaySeconds\": expected a number of seconds, 0 or more, got -1"},
      {"a switch that is a number", R"({"debug": 1})", "\"debug\": expected true or false, got 1"},
      {"an empty name", R"({"networkName": ""})", "\"networkName\": expected a non-empty string"},
      {"a number too large for a double", R"({"loadLatency": 1e400})",
       "number overflow parsing '1e400'"},
      {"a number too large for a float", R"({"loadLatency": 1e300})",
       "\"loadLatency\": expected a number of seconds, 0 or more, got 1e+300"},
      {"a value nested deep",
       "{\"loadLatency\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
       "\"loadLatency\": expected a number of seconds, 0 or more, got an array"},
  };
  for (const BadConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    ASSERT_TRUE(world.engine.storage().WriteText(AdMediation::kConfigPath, c.text));
    // Both the error and the log line carry the resolved path, so the expected text is built from
    // it and works for whatever folder the world uses.
    const std::string file = world.engine.storage().Resolve(AdMediation::kConfigPath)->string();
    // Must exist before Instance(), because that call reads the file and logs the failure.
    LogCapture log;
    AdMediation& mediation = AdMediation::Instance();

    // rfind from position 0 can match only at the very start, so this tests a prefix; the find
    // below accepts the expected part anywhere.
    EXPECT_EQ(mediation.configError().rfind(file + ": ", 0), 0u) << mediation.configError();
    EXPECT_NE(mediation.configError().find(c.expected), std::string::npos)
        << mediation.configError();
    EXPECT_NE(log.text().find("[error] Ad network config " + file), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("using the defaults"), std::string::npos);
    // The defaults stand in: every kind fills after a second.
    EXPECT_EQ(mediation.networkConfig().networkName, "TestNetwork");
    EXPECT_EQ(mediation.networkConfig().loadLatency, 1.0f);
    mediation.Initialize();
    world.RunFor(1.2f);
    EXPECT_TRUE(mediation.IsInterstitialAvailable());
  }
}

TEST(AdMediationConfig, UnknownKeysAreWarnedAboutButNotFatal) {
  std::string error;
  std::vector<std::string> warnings;
  // Called directly, without a world, to look at the warnings it hands out. "fillrate" differs
  // from "fillRate" only in case, so it is unknown and its 0 must not reach the banner rate.
  auto config = TestAdNetworkConfig::FromJson(
      R"({"fillrate": {"banner": 0}, "fillRate": {"video": 0.5}, "loadLatency": 0.25})", error,
      &warnings);
  ASSERT_TRUE(config.has_value()) << error;
  EXPECT_EQ(config->loadLatency, 0.25f);
  EXPECT_EQ(config->bannerFillRate, 1.0f);
  EXPECT_EQ(warnings, (std::vector<std::string>{"unknown key \"fillrate\" ignored",
                                                "unknown key \"fillRate.video\" ignored"}));
}

TEST(AdMediationConfig, NoFileMeansDefaultsAndNoReport) {
  AdsWorld world;
  LogCapture log;
  AdMediation& mediation = AdMediation::Instance();
  // A missing file is a normal state: no error, no log line, and the rates stay at 1.
  EXPECT_EQ(mediation.configError(), "");
  EXPECT_EQ(log.text().find("Ad network config"), std::string::npos);
  EXPECT_EQ(mediation.networkConfig().interstitialFillRate, 1.0f);
}

}  // namespace
}  // namespace orbel::test
