/*
 * Drives video ads from the facade through the provider to the shared network client, stepping the
 * world's frames by hand. Requests go down from AdsController to VideoAdsProvider to
 * VideoAdNetwork, and the outcome comes back through callbacks while the frames run. A test that
 * wants a video asks for its placement, runs past the load latency and only then shows it. The
 * later tests use the client alone, to check how it reads its settings and that a show gets a
 * single outcome.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/TestAdNetworkConfig.h"
#include "ads/VideoAdNetwork.h"
#include "ads/VideoAdsProvider.h"
#include "ads/VideoAdsSettings.h"
#include "engine/core/Storage.h"
#include "engine/ui/Text.h"

namespace orbel::test {
namespace {

using AdType = AdsProvider::AdType;

// Both are in seconds. Waits add a little to them, 0.2 past the latency and 0.3 past the display,
// so that no check falls right on a frame boundary.
constexpr float kLatency = 1.0f;
constexpr float kDisplay = 3.0f;

// A fill of 1 makes loads succeed and 0 makes them fail, for the skippable placement as well as
// the rewarded one. With complete false the network reports a skip even when the video ran its
// full time.
TestAdNetworkConfig Config(float fill = 1.0f, bool complete = true) {
  TestAdNetworkConfig config;
  config.rewardedFillRate = fill;
  config.loadLatency = kLatency;
  config.displaySeconds = kDisplay;
  config.rewardedVideoCompletes = complete;
  return config;
}

/// A facade with one video provider over the local client (in test mode), started, with an
/// on-screen console for the layer's log.
struct VideoRig {
  // The pointers below lead to objects made in this world, apart from the network, which is the
  // shared instance. None of them is owned here.
  AdsWorld world;
  eng::Text* console = nullptr;
  VideoAdNetwork* network = nullptr;
  AdsController* facade = nullptr;
  VideoAdsProvider* provider = nullptr;

  // The order matters: the client has its config before it is initialized, and the provider is on
  // the facade's list before the first frame runs.
  explicit VideoRig(const TestAdNetworkConfig& config = Config()) {
    console = &world.AddConsole();
    network = &VideoAdNetwork::Instance();
    network->SetConfig(config);
    // Default settings carry no game id for a release build, so the development flag is what gets
    // the client initialized, in test mode.
    network->Initialize(VideoAdsSettings{}, /*developmentBuild=*/true);
    eng::GameObject& object = world.engine.CreateObject("Ads");
    facade = &object.AddComponent<AdsController>();
    eng::GameObject& child = world.engine.CreateObject("Video");
    child.transform().SetParent(&object.transform());
    provider = &child.AddComponent<VideoAdsProvider>();
    provider->provider = "Video";
    facade->providers.emplace_back(provider);
    world.Frames(1);
  }

  /// Asks for both placements and waits past the load latency.
  void Load() {
    // The answers are dropped on purpose, since nothing can be ready yet; the calls are made for
    // the request itself.
    provider->IsAdReady(AdType::skipablevideo);
    provider->IsAdReady(AdType::unskipablevideo);
    world.RunFor(kLatency + 0.2f);
  }
};

// Takes the rewarded placement through a full cycle per row: not ready, loaded, showing, outcome,
// loaded again. Only a video that ran to its end and that the network counts as complete may give
// the reward.
TEST(VideoAdsProvider, RewardedVideoLoadsShowsAndReportsItsOutcome) {
  struct Case {
    const char* name;
    bool videosComplete;
    bool playerSkips;
    bool rewarded;
  };
  // The last row differs from the second in its cause: nobody skips, the video runs its whole
  // time, and the network's own verdict alone withholds the reward.
  const Case cases[] = {
      {"watched to the end", true, false, true},
      {"skipped by the player", true, true, false},
      {"network counts it skipped", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoRig rig(Config(1.0f, c.videosComplete));
    int passes = 0;
    // The callback takes no argument, so a withheld reward shows only as a count that stays at 0.
    rig.facade->onVideoFinished = [&passes] { ++passes; };
    EXPECT_TRUE(rig.network->isInitialized());
    EXPECT_FALSE(rig.facade->IsAdReady(AdType::unskipablevideo));
    rig.Load();
    ASSERT_TRUE(rig.facade->IsAdReady(AdType::unskipablevideo));

    rig.facade->TryToShowVideoBanner();
    EXPECT_TRUE(rig.provider->showing);
    EXPECT_EQ(rig.network->showingPlacement(), "rewardedVideo");
    // While one video runs, neither type is offered, although the skippable one was loaded as
    // well.
    EXPECT_FALSE(rig.provider->IsAdReady(AdType::unskipablevideo));
    EXPECT_FALSE(rig.provider->IsAdReady(AdType::skipablevideo));
    if (c.playerSkips) {
      // Skips 1 s into a 3 s video. The wait that follows is long enough for both ways of ending.
      rig.world.RunFor(1.0f);
      rig.network->SkipShowing();
    }
    rig.world.RunFor(kDisplay + 0.3f);
    EXPECT_FALSE(rig.provider->showing);
    EXPECT_EQ(passes, c.rewarded ? 1 : 0);

    // The placement loads its next video and the cycle repeats.
    rig.world.RunFor(kLatency);
    // A watched video ended about 0.3 s before the previous wait did, so about 1.3 s have passed
    // since, more than the 1 s latency.
    EXPECT_TRUE(rig.facade->IsAdReady(AdType::unskipablevideo));
    // The search is case sensitive, so a "Not ready" line cannot satisfy it.
    EXPECT_NE(rig.console->text.find("Ready\n"), std::string::npos);
  }
}

// The facade's callback gets exactly one answer, and only for its own video.
TEST(VideoAdsProvider, EachCallbackAnswersOnlyItsOwnVideo) {
  VideoRig rig;
  rig.Load();
  std::vector<bool> outcomes;
  // Goes to the provider directly because its callback receives the outcome as a bool, where the
  // facade's callback runs only on a reward.
  rig.provider->ShowAd(AdType::unskipablevideo, [&outcomes](bool ok) { outcomes.push_back(ok); });
  rig.world.RunFor(kDisplay + 0.3f);
  ASSERT_EQ(outcomes, (std::vector<bool>{true}));

  // A skippable video has no callback of its own; the last rewarded one does not run again.
  rig.provider->ShowAd(AdType::skipablevideo, [&outcomes](bool ok) { outcomes.push_back(ok); });
  // Proves that the skippable video really started; otherwise the unchanged outcomes below would
  // prove nothing.
  EXPECT_EQ(rig.network->showingPlacement(), "video");
  rig.world.RunFor(kDisplay + 0.3f);
  EXPECT_FALSE(rig.provider->showing);
  // Still one entry: neither the callback passed for the skippable video nor the one left from the
  // rewarded video has run.
  EXPECT_EQ(outcomes, (std::vector<bool>{true}));
}

TEST(VideoAdsProvider, LargeBannerFallsToTheSkippableVideo) {
  VideoRig rig;
  rig.Load();
  // The video provider is the only one on the facade's list, so the request for a large banner
  // ends at its skippable placement.
  rig.facade->TryToShowLargeBanner(true);
  EXPECT_TRUE(rig.provider->showing);
  EXPECT_EQ(rig.network->showingPlacement(), "video");
  // A second request while it runs is ignored.
  rig.provider->ShowAd(AdType::unskipablevideo, nullptr);
  // Both placements were loaded, so it is the running video, not a missing one, that keeps the
  // rewarded request out.
  EXPECT_EQ(rig.network->showingPlacement(), "video");
  rig.world.RunFor(kDisplay + 0.3f);
  EXPECT_FALSE(rig.network->IsShowing());
}

TEST(VideoAdsProvider, LogsReadyAndNotReady) {
  struct Case {
    AdType type;
    bool loaded;
    const char* line;
  };
  // Banner and interstitial are refused even after a load, because this provider serves only the
  // two video types.
  const Case cases[] = {
      {AdType::unskipablevideo, true, "Ready\n"},
      {AdType::skipablevideo, true, "Ready\n"},
      {AdType::unskipablevideo, false, "Not ready\n"},
      {AdType::skipablevideo, false, "Not ready\n"},
      {AdType::banner, true, "Not ready\n"},
      {AdType::interstitial, true, "Not ready\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AdsProvider::AdTypeName(c.type));
    // A new rig for each row keeps a video loaded or shown by one row from changing the next.
    VideoRig rig;
    if (c.loaded)
      rig.Load();
    // Drops what start and loading logged, so that the comparison below sees just what ShowAd
    // writes.
    rig.console->text.clear();
    rig.provider->ShowAd(c.type, nullptr);
    EXPECT_EQ(rig.console->text, c.line);
    // The line is made a std::string because comparing two char pointers would compare addresses,
    // not text.
    EXPECT_EQ(rig.provider->showing, std::string(c.line) == "Ready\n");
  }
}

TEST(VideoAdsProvider, NoFillMeansNeverReady) {
  VideoRig rig(Config(0.0f));
  rig.Load();
  // Ten times the latency, so that a repeated attempt to load would have had time to succeed.
  rig.world.RunFor(10.0f);
  EXPECT_FALSE(rig.facade->IsAdReady(AdType::unskipablevideo));
  EXPECT_FALSE(rig.facade->IsAdReady(AdType::skipablevideo));
  int passes = 0;
  rig.facade->onVideoFinished = [&passes] { ++passes; };
  // With nothing loaded the request must end quietly: no reward, and no provider stuck in its
  // showing state.
  rig.facade->TryToShowVideoBanner();
  rig.world.RunFor(kDisplay + 1.0f);
  EXPECT_EQ(passes, 0);
  EXPECT_FALSE(rig.provider->showing);
}

// Works without a facade: the provider gets its settings by hand, and they must be set before Init
// reads them.
TEST(VideoAdsProvider, TakesItsPlacementsAndChanceFromTheSettings) {
  AdsWorld world;
  VideoAdNetwork& network = VideoAdNetwork::Instance();
  network.SetConfig(Config());
  network.Initialize(VideoAdsSettings{}, true);
  AdsSettings& settings = world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
  settings.AddSetting("UADEFAULTZONE", "skippy");
  settings.AddSetting("UAREWARDEDZONE", "prize");
  // Settings are stored as text; Init turns this one into the number 70.
  settings.AddSetting("VideoCHANCE", "70");
  VideoAdsProvider& provider = world.engine.CreateObject("Video").AddComponent<VideoAdsProvider>();
  provider.SetSettings(&settings);
  provider.Init();
  EXPECT_EQ(provider.videoAdsDefaultZone, "skippy");
  EXPECT_EQ(provider.videoAdsRewardedZone, "prize");
  EXPECT_FLOAT_EQ(provider.chance, 70.0f);

  provider.IsAdReady(AdType::unskipablevideo);
  world.RunFor(kLatency + 0.2f);
  provider.ShowAd(AdType::unskipablevideo, nullptr);
  // The zone name must reach the client, not just the provider's field, so the placement on screen
  // is checked too.
  EXPECT_EQ(network.showingPlacement(), "prize");
}

// ---------------------------------------------------------------------------------------------
// The client

TEST(VideoAdNetwork, InitialisesOnceFromItsResourceSettings) {
  struct Case {
    const char* name;
    const char* file;  // null: no resource file
    bool developmentBuild;
    bool initialized;
    bool testMode;
  };
  // A game id or test mode is enough to initialize. Without a file, a development build gets test
  // mode and a release build gets neither. In the last row the id has the wrong type, so the file
  // is dropped and the result equals the first row.
  const Case cases[] = {
      {"defaults in a development build", nullptr, true, true, true},
      {"defaults in a release build: no game id", nullptr, false, false, false},
      {"game id in a release build", R"({"androidGameId": "123"})", false, true, false},
      {"test mode off in a development build", R"({"enableTestMode": false})", true, false, false},
      {"a bad file counts as the defaults", R"({"androidGameId": 5})", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row lets the shared client be initialized afresh; within one world a
    // second call changes nothing, as the end of this test shows.
    AdsWorld world;
    if (c.file) {
      ASSERT_TRUE(world.engine.storage().WriteText(VideoAdsSettings::kResourcePath, c.file));
    }
    VideoAdNetwork& network = VideoAdNetwork::Instance();
    network.Initialize(VideoAdsSettings::Load(world.engine.storage()), c.developmentBuild);
    EXPECT_EQ(network.isInitialized(), c.initialized);
    EXPECT_EQ(network.testMode(), c.testMode);
    if (!c.initialized) {
      // Waits well past the latency, so that "not ready" means that nothing loads and not that the
      // load is still under way.
      world.RunFor(kLatency + 5.0f);
      EXPECT_FALSE(network.IsReady());
    }
  }

  AdsWorld world;
  VideoAdNetwork& network = VideoAdNetwork::Instance();
  VideoAdsSettings first;
  first.androidGameId = "first";
  network.Initialize(first, false);
  VideoAdsSettings second;
  second.androidGameId = "second";
  // This call would succeed on its own, so the id that stays is proof that the first call wins.
  network.Initialize(second, false);
  EXPECT_EQ(network.gameId(), "first");
}

TEST(VideoAdNetwork, ABadResourceFileIsReportedWithItsPathAndGivesTheDefaults) {
  struct Case {
    const char* name;
    std::string file;
    std::string expected;  // part of the report
  };
  // 1e400 is valid JSON but beyond the largest double, about 1.8e308. The last row nests 200000
  // arrays and still expects a plain type error that names its key, so reading it must not exhaust
  // the stack.
  const std::vector<Case> cases = {
      {"not JSON", R"({"androidGameId": "1",)", "parse error at line 1"},
      {"a number too large for a double", R"({"androidGameId": 1e400})",
       "number overflow parsing '1e400'"},
      {"not an object", "[]", "expected a JSON object at the top level, got array"},
      {"a value nested deep",
       "{\"iosGameId\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
       "\"iosGameId\": expected a string, got an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    ASSERT_TRUE(world.engine.storage().WriteText(VideoAdsSettings::kResourcePath, c.file));
    const std::string path =
        world.engine.storage().Resolve(VideoAdsSettings::kResourcePath)->string();
    // Must exist before Load, which writes its report while it reads the file.
    LogCapture log;
    const VideoAdsSettings settings = VideoAdsSettings::Load(world.engine.storage());
    EXPECT_NE(log.text().find("[error] Video ad settings " + path + ": "), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find(c.expected), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("using the defaults"), std::string::npos);
    EXPECT_EQ(settings.androidGameId, VideoAdsSettings::defaultAndroidGameId);
    EXPECT_TRUE(settings.enableTestMode);
  }
}

// Follows the client without a provider or facade. The one list gathers the outcomes of all shows,
// so it checks their number and order as well as their kind.
TEST(VideoAdNetwork, ReportsOneOutcomePerShowFromItsStep) {
  AdsWorld world;
  VideoAdNetwork& network = VideoAdNetwork::Instance();
  network.SetConfig(Config());
  network.Initialize(VideoAdsSettings{}, true);
  std::vector<std::string> outcomes;
  // Makes new options for each show, all writing to the same list.
  auto options = [&outcomes] {
    VideoAdNetwork::ShowOptions o;
    o.onFinished = [&outcomes] { outcomes.push_back("finished"); };
    o.onSkipped = [&outcomes] { outcomes.push_back("skipped"); };
    o.onFailed = [&outcomes] { outcomes.push_back("failed"); };
    return o;
  };

  // Not loaded yet: the show fails, on the next step.
  network.Show("", options());
  // Show does not call back from inside itself, so a caller can finish its own work before the
  // outcome arrives.
  EXPECT_TRUE(outcomes.empty());
  world.Frames(1);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));

  world.RunFor(kLatency + 0.2f);
  ASSERT_TRUE(network.IsReady(""));
  // An empty name stands for the default placement, in IsReady as in Show.
  EXPECT_TRUE(network.IsReady(VideoAdNetwork::kDefaultPlacement));
  network.Show("", options());
  EXPECT_EQ(network.showingPlacement(), VideoAdNetwork::kDefaultPlacement);
  network.Show("", options());  // a second show while one runs fails
  world.RunFor(kDisplay + 0.3f);
  network.SkipShowing();  // nothing on screen any more: no effect
  world.Frames(2);
  // The first "failed" is the show before loading, the second is the show refused while another
  // ran, and "finished" is the video that kept running. The late skip adds nothing.
  EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "failed", "finished"}));

  // Frozen game time does not hold a video back.
  world.engine.time().SetTimeScale(0.0f);
  // With the time scale at 0 both the reload and the display must still advance, so the client
  // cannot be counting scaled time.
  world.RunFor(kLatency + 0.2f);
  network.Show("", options());
  world.RunFor(kDisplay + 0.3f);
  EXPECT_EQ(outcomes.back(), "finished");
}

}  // namespace
}  // namespace orbel::test
