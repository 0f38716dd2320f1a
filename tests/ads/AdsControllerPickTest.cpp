/*
 * Checks how AdsController chooses a provider for each request, using fake providers that record
 * what they were asked to show. MakeFacade builds the facade from a list of setups and runs one
 * frame, since requests are dropped before the start. The tests then send requests through ShowAd
 * or TryToShowLargeBanner and read the choice back from order, shown and count. The count decides
 * between the even and odd pass, so each advert shown affects the next choice.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"

namespace orbel::test {
namespace {

using AdType = AdsProvider::AdType;

struct ProviderSetup {
  // The defaults give a provider that is enabled and ready but in no parity pass, so {} in a table
  // can win only as the fallback.
  bool onEven = false;
  bool onOdd = false;
  float chance = 0.0f;
  bool ready = true;
  bool enabled = true;
};

struct PickCase {
  const char* name;
  std::vector<ProviderSetup> providers;  // named A, B, C, ... in list order
  int requests;
  std::vector<std::string> expected;  // which provider showed each advert, in order
};

Facade MakeFacade(AdsWorld& world, const std::vector<ProviderSetup>& setups) {
  std::vector<std::string> names;
  // Index 0 gives "A", 1 gives "B"; this stays within the letters for up to 26 providers.
  for (size_t i = 0; i < setups.size(); ++i)
    names.push_back(std::string(1, static_cast<char>('A' + i)));
  Facade facade = Facade::Make(world, names);
  for (size_t i = 0; i < setups.size(); ++i) {
    FakeProvider& p = facade[i];
    p.onEven = setups[i].onEven;
    p.onOdd = setups[i].onOdd;
    p.chance = setups[i].chance;
    p.SetReady(setups[i].ready);
    p.SetEnabled(setups[i].enabled);
  }
  world.Frames(1);  // no settings component: the providers start on the first frame
  return facade;
}

TEST(AdsControllerPick, Table) {
  // In the alternating row, count 0 is even, so A wins at chance 100 and the count becomes 1; that
  // is odd, so B wins, and so on. When nobody wins the parity pass, the first enabled and ready
  // provider in list order is taken.
  const std::vector<PickCase> cases = {
      {"chances 0: the first ready provider always wins", {{}, {}}, 4, {"A", "A", "A", "A"}},
      {"even and odd providers at chance 100 alternate, starting even",
       {{.onEven = true, .chance = 100}, {.onOdd = true, .chance = 100}},
       4,
       {"A", "B", "A", "B"}},
      {"a provider that is not ready is passed over and the count still advances",
       {{.ready = false}, {}},
       3,
       {"B", "B", "B"}},
      {"a disabled provider is skipped in both passes",
       {{.onEven = true, .onOdd = true, .chance = 100, .enabled = false}, {}},
       2,
       {"B", "B"}},
      {"only the parity of the count takes part; even falls back to the list order",
       {{}, {.onOdd = true, .chance = 100}},
       4,
       {"A", "B", "A", "B"}},
      {"a parity winner must be ready for the type",
       {{}, {.onEven = true, .onOdd = true, .chance = 100, .ready = false}},
       2,
       {"A", "A"}},
      {"no provider ready: nothing shows", {{.ready = false}, {.ready = false}}, 3, {}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld world;
    Facade facade = MakeFacade(world, c.providers);
    ASSERT_TRUE(facade.controller->ready);
    for (int i = 0; i < c.requests; ++i)
      facade.controller->ShowAd(AdType::interstitial);
    EXPECT_EQ(*facade.order, c.expected);
    // The count follows adverts shown, not requests: the row with nobody ready makes 3 requests
    // and ends at 0.
    EXPECT_EQ(facade.controller->count, static_cast<int>(c.expected.size()));
  }
}

TEST(AdsControllerPick, ChanceIsThePercentageOfParityDraws) {
  AdsWorld world(11);
  // A takes part on every count with chance 30; B, first in no pass, catches the rest.
  Facade facade = MakeFacade(world, {{}, {.onEven = true, .onOdd = true, .chance = 30}});
  constexpr int kRequests = 4000;
  for (int i = 0; i < kRequests; ++i)
    facade.controller->ShowAd(AdType::interstitial);
  const double toB = static_cast<double>(facade[1].shown.size()) / kRequests;
  // The share has a standard deviation of sqrt(0.3 * 0.7 / 4000), about 0.007, so the tolerance is
  // about four deviations wide.
  EXPECT_NEAR(toB, 0.30, 0.03);
  EXPECT_EQ(facade[0].shown.size() + facade[1].shown.size(), static_cast<size_t>(kRequests));
  EXPECT_EQ(facade.controller->count, kRequests);
}

TEST(AdsControllerPick, EachConsideredProviderDrawsAfresh) {
  AdsWorld world(5);
  // Two providers at 50 each: the second is reached only when the first draw missed, so it
  // wins a quarter of the time and the fallback (A, not in the pass) the remaining quarter.
  Facade facade = MakeFacade(world, {{.onEven = true, .onOdd = true, .chance = 50},
                                     {.onEven = true, .onOdd = true, .chance = 50}});
  constexpr int kRequests = 4000;
  for (int i = 0; i < kRequests; ++i)
    facade.controller->ShowAd(AdType::interstitial);
  // One draw shared by both would leave the second provider with nothing, since a value that
  // misses 50 for the first misses it for the second too.
  EXPECT_NEAR(static_cast<double>(facade[1].shown.size()) / kRequests, 0.25, 0.03);
}

TEST(AdsControllerPick, LogsEachRequestAndItsOutcome) {
  AdsWorld world;
  eng::Text& console = world.AddConsole();
  Facade facade = MakeFacade(world, {{.ready = false}, {}});
  // B stays ready for the other types, so only the third request fails.
  facade[1].SetReady(AdType::interstitial, false);

  facade.controller->ShowAd(AdType::banner);
  facade.controller->ShowAd(AdType::unskipablevideo, [](bool) {});
  facade.controller->ShowAd(AdType::interstitial);
  // The word after the type is True for the requests without a callback and False for the one that
  // brings its own. The failed request leaves the count at 2.
  EXPECT_EQ(console.text,
            "ShowAdbanner  True\nShow B\n"
            "ShowAdunskipablevideo  False\nShow B\n"
            "ShowAdinterstitial  True\nFailed False\n");
  EXPECT_EQ(facade.controller->count, 2);
  ASSERT_EQ(facade[1].shown.size(), 2u);
  EXPECT_FALSE(facade[1].shown[0].withCallback);
  EXPECT_TRUE(facade[1].shown[1].withCallback);
}

TEST(AdsControllerPick, IsAdReadyAsksOnlyEnabledProviders) {
  AdsWorld world;
  // A is enabled but not ready and B is ready but disabled, so the answer is no until B is
  // enabled.
  Facade facade = MakeFacade(world, {{.ready = false}, {.enabled = false}});
  EXPECT_FALSE(facade.controller->IsAdReady(AdType::banner));
  facade[1].SetEnabled(true);
  EXPECT_TRUE(facade.controller->IsAdReady(AdType::banner));
}

struct LargeCase {
  const char* name;
  bool interstitialReady;
  bool videoReady;
  double interstitialShare;  // expected share of interstitials among the adverts shown
  bool showsAny;
};

TEST(AdsControllerLargeBanner, ChoiceTable) {
  const std::vector<LargeCase> cases = {
      {"only a skippable video ready: always the video", false, true, 0.0, true},
      {"only an interstitial ready: always the interstitial", true, false, 1.0, true},
      {"both ready: an interstitial 30 % of the time", true, true, 0.3, true},
      {"neither ready: nothing", false, false, 0.0, false},
  };
  for (const LargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld world(3);
    Facade facade = MakeFacade(world, {{.ready = false}});
    facade[0].SetReady(AdType::interstitial, c.interstitialReady);
    facade[0].SetReady(AdType::skipablevideo, c.videoReady);
    constexpr int kTries = 2000;
    for (int i = 0; i < kTries; ++i)
      facade.controller->TryToShowLargeBanner(true);

    const auto& shown = facade[0].shown;
    // Nothing was shown, so the size check below does not apply to this row.
    if (!c.showsAny) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(facade.controller->count, 0);
      continue;
    }
    ASSERT_EQ(shown.size(), static_cast<size_t>(kTries));
    int interstitials = 0;
    for (const FakeProvider::Shown& s : shown) {
      EXPECT_FALSE(s.withCallback);
      ASSERT_TRUE(s.type == AdType::interstitial || s.type == AdType::skipablevideo);
      interstitials += s.type == AdType::interstitial ? 1 : 0;
    }
    // For the 0.3 row this accepts from 540 to 660 interstitials out of 2000.
    EXPECT_NEAR(static_cast<double>(interstitials) / kTries, c.interstitialShare, 0.03);
  }
}

}  // namespace
}  // namespace orbel::test
