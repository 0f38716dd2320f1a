/*
 * Drives the settings component inside a real engine over a scratch folder, checking how an XML
 * document becomes typed values, per-scene switches, stored preferences and a local copy.
 * Documents come in by three routes: text handed straight to ApplySettings, the local file, and a
 * download, either faked as a response or fetched from a small HTTP server. Each route ends in an
 * apply that raises `ready`, which the facade waits for before it counts as ready itself. The
 * fixture shares one world and one component within a test, so several tests reset fields by hand
 * between steps.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"
#include "engine/net/HttpDownloader.h"
#include "support/TinyHttpServer.h"

namespace orbel::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Puts the given markup into a single META element. It is inserted as it stands, so a caller can
// pass several elements, a duplicate key or nothing.
std::string Doc(const std::string& metaChildren) {
  return "<?xml version=\"1.0\"?><root><META>" + metaChildren + "</META></root>";
}

// Builds the response of a successful transfer without any network, so DownloadFinished can be
// called directly with a chosen body, even an empty one.
eng::HttpResponse Downloaded(const std::string& text) {
  eng::HttpResponse r;
  r.ok = true;
  r.status = 200;
  r.url = "http://settings.test/x";
  r.bytes.assign(text.begin(), text.end());
  return r;
}

class AdsSettingsTest : public ::testing::Test {
 protected:
  // The component is created in the initializer list because a reference member must be bound
  // there; this needs `world` to be constructed already.
  AdsSettingsTest() : settings(world.engine.CreateObject("Settings").AddComponent<AdsSettings>()) {}

  eng::Prefs& prefs() { return world.engine.prefs(); }
  eng::Storage& storage() { return world.engine.storage(); }
  // The marker tells a missing file apart from one that exists but is empty.
  std::string Local() { return storage().ReadText(AdsSettings::kLocalPath).value_or("<none>"); }

  /// Runs frames until `done` reads true or a few real seconds have passed.
  template <class Pred>
  bool FramesUntil(Pred done) {
    const auto until = Clock::now() + 5s;
    while (!done() && Clock::now() < until) {
      // Each pass advances the engine by 16 ms of frame time, while the short sleep below gives
      // the server and the download real time to progress.
      world.engine.RunFrame(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    // Asked once more after the loop, so a condition met by the very last frame still counts
    // although the deadline has passed.
    return done();
  }

  // Must stay declared before `settings`: members are built in declaration order, and the
  // component lives on an object of this engine.
  AdsWorld world;
  AdsSettings& settings;
};

// ---------------------------------------------------------------------------------------------
// Typed reads

TEST_F(AdsSettingsTest, TypedReadsFallBackToTheCallersDefault) {
  // One entry for each way a text can parse: spaces around a number are accepted, while a word, a
  // decimal or an infinity fits only some of the types.
  settings.settings = {{"BANNERATTOP", "1"}, {"WORD", "true"}, {"TWO", "2"},  {"NUM", " 42 "},
                       {"REAL", "12.5"},     {"BAD", "abc"},   {"NEG", "-3"}, {"INF", "inf"}};
  EXPECT_TRUE(settings.GetValue("BANNERATTOP", false));
  EXPECT_FALSE(settings.GetValue("WORD", false));  // not an integer: the default
  EXPECT_TRUE(settings.GetValue("WORD", true));
  EXPECT_FALSE(settings.GetValue("TWO", true));  // an integer, but not 1
  EXPECT_FALSE(settings.GetValue("MISSING", false));
  EXPECT_TRUE(settings.GetValue("MISSING", true));

  EXPECT_EQ(settings.GetValue("NUM", 7), 42);
  EXPECT_EQ(settings.GetValue("NEG", 7), -3);
  EXPECT_EQ(settings.GetValue("REAL", 7), 7);  // a decimal is no integer
  EXPECT_EQ(settings.GetValue("BAD", 7), 7);

  EXPECT_FLOAT_EQ(settings.GetValue("REAL", 1.0f), 12.5f);
  EXPECT_FLOAT_EQ(settings.GetValue("NUM", 1.0f), 42.0f);
  EXPECT_FLOAT_EQ(settings.GetValue("BAD", 1.0f), 1.0f);
  // "inf" is turned down as a float although common number parsers accept it, so no infinite value
  // can reach a caller.
  EXPECT_FLOAT_EQ(settings.GetValue("INF", 1.0f), 1.0f);

  EXPECT_EQ(settings.GetValue("BAD", std::string("d")), "abc");
  // A bare literal has to come back as text. In C++ a character pointer converts to bool more
  // readily than to std::string, so this call guards the choice of type.
  EXPECT_EQ(settings.GetValue("MISSING", "d"), "d");
  EXPECT_EQ(settings.GetValue("NUM", 2.0), 2.0);  // an unsupported type: always the default
}

TEST_F(AdsSettingsTest, PerSceneSwitchesDefaultToOnPastTheList) {
  // With three entries, scene 2 is the last one listed and reads false, while scene 5 lies past
  // the end and reads true.
  settings.showAds = {false, false, false};
  settings.showTopBanner = {false};
  EXPECT_TRUE(settings.ShouldShowInterstitial(5));
  EXPECT_FALSE(settings.ShouldShowInterstitial(2));
  EXPECT_TRUE(settings.ShouldShowTopBanner(1));
  EXPECT_FALSE(settings.ShouldShowTopBanner(0));
  // The general switch outranks the list: scene 5 was on a moment ago and is now off.
  settings.showAdsOnLoad = false;
  EXPECT_FALSE(settings.ShouldShowInterstitial(5));
}

// ---------------------------------------------------------------------------------------------
// Applying documents

TEST_F(AdsSettingsTest, AGoodDocumentFillsTheSettingsListsAndPreferences) {
  settings.showAds = {false, false, false, false};
  settings.showTopBanner = {true, true};
  // Two META elements sit at different depths and both must be read. The document also holds an
  // empty element, a prefixed name and a GAMEURL2 outside META, none of which may appear in the
  // map in that form.
  const std::string doc =
      "<?xml version=\"1.0\"?><config><group><META><GAMEURL>https://example.org/game</GAMEURL>"
      "<SHOWADS>1, 0</SHOWADS><EMPTY></EMPTY><x:OwnCHANCE xmlns:x=\"u\">25.5</x:OwnCHANCE>"
      "</META></group><META><SHOWTOPBANNER>0,1 ,x,1,0</SHOWTOPBANNER><IMAGEVER>2</IMAGEVER>"
      "</META><other><GAMEURL2>not in a META</GAMEURL2></other></config>";
  settings.ApplySettings(doc);

  EXPECT_TRUE(settings.ready);
  // The document lists two values for four entries: "1" turns the first on, " 0" is read despite
  // its space, and the last two keep their earlier false.
  EXPECT_EQ(settings.showAds, (std::vector<bool>{true, false, false, false}));
  // Five items lengthen a list of two. "1 " counts as on once trimmed, and "x" counts as off
  // because it is not 1.
  EXPECT_EQ(settings.showTopBanner, (std::vector<bool>{false, true, false, true, false}));
  // Lists are split into numbered keys and do not appear under their plain name. The raw item is
  // kept, so "x" stays in the map although its switch reads false. UPDATEIMAGE is worked out
  // during the apply, not read from this document.
  const AdsSettings::Map expected = {
      {"GAMEURL", "https://example.org/game"},
      {"OwnCHANCE", "25.5"},
      {"IMAGEVER", "2"},
      {"UPDATEIMAGE", "1"},
      {"SHOWADS0", "1"},
      {"SHOWADS1", "0"},
      {"SHOWTOPBANNER0", "0"},
      {"SHOWTOPBANNER1", "1"},
      {"SHOWTOPBANNER2", "x"},
      {"SHOWTOPBANNER3", "1"},
      {"SHOWTOPBANNER4", "0"},
  };
  EXPECT_EQ(settings.settings, expected);

  // Zero marks that settings have been applied once; a later Load restores the stored switches
  // only when it finds this.
  EXPECT_EQ(prefs().GetInt("AdsControllerFirstLaunch", -1), 0);
  // The whole list is stored after the merge, so entries 2 and 3 of showAds are written although
  // the document never named them.
  const std::vector<std::pair<std::string, int>> stored = {
      {"Ads.showAds0", 1},       {"Ads.showAds1", 0},       {"Ads.showAds2", 0},
      {"Ads.showAds3", 0},       {"Ads.showTopBanner0", 0}, {"Ads.showTopBanner1", 1},
      {"Ads.showTopBanner2", 0}, {"Ads.showTopBanner3", 1}, {"Ads.showTopBanner4", 0},
  };
  for (const auto& [key, value] : stored)
    EXPECT_EQ(prefs().GetInt(key, -1), value) << key;
  EXPECT_FALSE(prefs().HasKey("Ads.showAds4"));
  EXPECT_FALSE(prefs().hasUnsavedChanges());  // saved at once, so a crash keeps them
}

TEST_F(AdsSettingsTest, TheImageVersionDecidesWhetherThePictureIsFetchedAgain) {
  struct Case {
    int storedVersion;
    std::string metaChildren;
    std::string updateImage;
  };
  // The picture is fetched again only for a higher version, not merely a different one: 4 against
  // 3 gives "1", but "four" reads as 0, and 0 against 3 gives "0". The last case has no version,
  // so no UPDATEIMAGE key is made.
  const std::vector<Case> cases = {
      {-1, "<IMAGEVER>0</IMAGEVER>", "1"},
      {3, "<IMAGEVER>3</IMAGEVER>", "0"},
      {3, "<IMAGEVER>4</IMAGEVER>", "1"},
      {3, "<IMAGEVER>four</IMAGEVER>", "0"},                           // does not parse: version 0
      {3, "<IMAGEVER>4</IMAGEVER><UPDATEIMAGE>0</UPDATEIMAGE>", "0"},  // the document's own
      {3, "<GAMEURL>x</GAMEURL>", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metaChildren);
    settings.imageVer = c.storedVersion;
    // The same component takes all the cases, so the last one also shows that an apply drops the
    // UPDATEIMAGE left by the case before it.
    settings.ApplySettings(Doc(c.metaChildren));
    EXPECT_EQ(settings.GetValue("UPDATEIMAGE", std::string("<none>")), c.updateImage);
  }
}

TEST_F(AdsSettingsTest, ABadDocumentIsReportedAndAppliesAsDefaults) {
  struct Case {
    const char* name;
    std::string text;
    std::string errorHas;  // empty: no error line at all
  };
  const std::vector<Case> cases = {
      {"empty", "", ""},
      {"not XML", "SHOWADS=1,1", "not an XML document"},
      {"cut short", "<root><META><SHOWADS>1,1</SHOWADS>", "not an XML document"},
      {"a key twice", Doc("<SHOWADS>1,1</SHOWADS><GAMEURL>a</GAMEURL><GAMEURL>b</GAMEURL>"),
       "\"GAMEURL\" appears twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own engine, since an apply writes preferences that would otherwise make
    // the next case pass on old values.
    AdsWorld w;
    AdsSettings& s = w.engine.CreateObject("S").AddComponent<AdsSettings>();
    // Mixed values, so that a list reset to all on or all off would be noticed.
    s.showAds = {false, true};
    s.settings = {{"OLD", "1"}};
    LogCapture log;
    s.ApplySettings(c.text, "/Files/AdsSettings.xml");

    EXPECT_TRUE(s.ready);  // the facade need not wait for a document that will never come
    EXPECT_TRUE(s.settings.empty());
    // The document with the duplicate key does carry SHOWADS 1,1, yet the list is unchanged: a
    // document is rejected as a whole, never applied up to the error.
    EXPECT_EQ(s.showAds, (std::vector<bool>{false, true}));
    EXPECT_EQ(w.engine.prefs().GetInt("Ads.showAds1", -1), 1);
    EXPECT_EQ(w.engine.prefs().GetInt("AdsControllerFirstLaunch", -1), 0);
    if (c.errorHas.empty()) {
      // Empty text counts as having no document, which is normal before the first download, so it
      // must not log an error.
      EXPECT_EQ(log.text().find("[error]"), std::string::npos) << log.text();
    } else {
      EXPECT_NE(log.text().find("[error] [AdsSettings] /Files/AdsSettings.xml: "),
                std::string::npos)
          << log.text();
      EXPECT_NE(log.text().find(c.errorHas), std::string::npos) << log.text();
      EXPECT_NE(log.text().find("expected an XML document of META elements"), std::string::npos);
    }
  }
}

TEST_F(AdsSettingsTest, ADocumentNestedThousandsDeepIsReadWithoutExhaustingTheStack) {
  // Builds the nesting with loops, so the test itself uses no deep recursion. A reader that called
  // itself once per level would need a stack frame for each of these elements.
  const auto nested = [](int depth, const std::string& inside) {
    std::string text;
    for (int i = 0; i < depth; ++i)
      text += "<a>";
    text += inside;
    for (int i = 0; i < depth; ++i)
      text += "</a>";
    return text;
  };
  for (const int depth : {40000, 200000}) {
    SCOPED_TRACE(depth);
    // Deep inside a value, where its text is gathered...
    ASSERT_TRUE(storage().WriteText(
        AdsSettings::kLocalPath,
        Doc("<GAMEURL>" + nested(depth, "deep") + "</GAMEURL><IMAGEVER>2</IMAGEVER>")));
    settings.LoadLocalSettings();
    EXPECT_EQ(settings.GetValue("GAMEURL", ""), "deep");
    // The version follows the deep element, so reading it proves that the walk came back up and
    // went on with the next sibling.
    EXPECT_EQ(settings.GetValue("IMAGEVER", 0), 2);

    // ...and above the META element, where META elements are looked for.
    ASSERT_TRUE(storage().WriteText(
        AdsSettings::kLocalPath,
        "<root>" + nested(depth, "<META><GAMEURL>found</GAMEURL></META>") + "</root>"));
    settings.LoadLocalSettings();
    EXPECT_EQ(settings.GetValue("GAMEURL", ""), "found");
  }
}

// ---------------------------------------------------------------------------------------------
// Preferences

TEST_F(AdsSettingsTest, RestoringReadsTheStoredSwitchesWithoutLengtheningTheLists) {
  settings.showAds = {false, false, false};
  settings.showTopBanner = {false};
  settings.RestorePrefs();  // nothing stored: every entry on
  EXPECT_EQ(settings.showAds, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(settings.showTopBanner, (std::vector<bool>{true}));

  prefs().SetInt("Ads.showAds1", 0);
  // Entry 5 lies past the three in the list, as does showTopBanner1 below. Both keys must be
  // ignored, because the length of the lists belongs to the scene.
  prefs().SetInt("Ads.showAds5", 0);
  prefs().SetInt("Ads.showTopBanner0", 0);
  prefs().SetInt("Ads.showTopBanner1", 1);
  settings.RestorePrefs();
  EXPECT_EQ(settings.showAds, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(settings.showTopBanner, (std::vector<bool>{false}));

  settings.StoreBool("K", false);
  EXPECT_EQ(prefs().GetInt("K", -1), 0);
  EXPECT_FALSE(settings.RestoreBool("K"));
  // Only a stored 1 reads as true, so 2 is off. A key that was never stored reads as on.
  prefs().SetInt("K", 2);
  EXPECT_FALSE(settings.RestoreBool("K"));
  EXPECT_TRUE(settings.RestoreBool("NEVER"));
}

TEST_F(AdsSettingsTest, LoadRestoresTheSwitchesOnlyAfterAFirstLaunch) {
  settings.showAds = {false, true};
  // Stored as the exact opposite of the scene's list, so the result shows which side won.
  prefs().SetInt("Ads.showAds0", 1);
  prefs().SetInt("Ads.showAds1", 0);
  settings.Load();  // first launch: the scene's values stand
  EXPECT_EQ(settings.showAds, (std::vector<bool>{false, true}));

  // The first Load ended in an apply, which stores the switches as they stood. The opposite values
  // have to be put back before the second Load can show a difference.
  settings.showAds = {false, true};
  prefs().SetInt("Ads.showAds0", 1);
  prefs().SetInt("Ads.showAds1", 0);
  settings.Load();  // "AdsControllerFirstLaunch" is 0 now
  EXPECT_EQ(settings.showAds, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------------------------------------
// The local copy and downloads

TEST_F(AdsSettingsTest, TheLocalCopyIsAppliedWhenThereIsOne) {
  settings.LoadLocalSettings();  // none: an empty apply
  EXPECT_TRUE(settings.ready);
  EXPECT_TRUE(settings.settings.empty());

  ASSERT_TRUE(storage().WriteText(AdsSettings::kLocalPath,
                                  Doc("<IMAGEVER>0</IMAGEVER><GAMEURL>g</GAMEURL>")));
  settings.LoadLocalSettings();
  EXPECT_EQ(settings.GetValue("GAMEURL", ""), "g");
  // Applying the local copy does not record its version here. It stays -1, and as 0 is higher than
  // -1 the picture is due.
  EXPECT_EQ(settings.imageVer, -1);
  EXPECT_EQ(settings.GetValue("UPDATEIMAGE", ""), "1");
}

TEST_F(AdsSettingsTest, DownloadsReplaceTheLocalCopyAndCompareImageVersions) {
  // Each version is compared with the copy on disk before that copy is replaced: nothing then 3
  // gives "1", 3 then 3 gives "0", 3 then 4 gives "1".
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"3", "1"},  // first download: nothing stored before
      {"3", "0"},
      {"4", "1"},
  };
  for (const auto& [version, update] : steps) {
    SCOPED_TRACE(version);
    const std::string doc = Doc("<IMAGEVER>" + version + "</IMAGEVER>");
    // The old copy must be read before the new one is written. In the other order 4 would be
    // compared with itself and the last step would give "0".
    settings.DownloadFinished(Downloaded(doc));
    EXPECT_EQ(settings.GetValue("UPDATEIMAGE", ""), update);
    EXPECT_EQ(Local(), doc);
  }

  // A stored copy without a version is reported and counts as none.
  ASSERT_TRUE(storage().WriteText(AdsSettings::kLocalPath, Doc("<GAMEURL>g</GAMEURL>")));
  LogCapture log;
  settings.DownloadFinished(Downloaded(Doc("<IMAGEVER>4</IMAGEVER>")));
  EXPECT_NE(log.text().find("[error] Not contains"), std::string::npos);
  // The third step compared against a stored 3 and left that number here. The copy without a
  // version does not change it, so 4 is again higher than 3.
  EXPECT_EQ(settings.imageVer, 3);  // kept from the copy before
  EXPECT_EQ(settings.GetValue("UPDATEIMAGE", ""), "1");
}

TEST_F(AdsSettingsTest, AnUnreadableOrFailedDownloadKeepsAndAppliesTheLocalCopy) {
  const std::string good = Doc("<GAMEURL>kept</GAMEURL>");
  ASSERT_TRUE(storage().WriteText(AdsSettings::kLocalPath, good));
  struct Case {
    std::string text;
    std::string errorHas;
  };
  // Status 200 proves nothing about the body, so a download must hold at least one usable META
  // entry before it may replace the local copy. An empty element does not count as one.
  const std::vector<Case> cases = {
      {"<html><body>Sign in to the wifi", "not an XML document"},
      {"", "the document is empty"},
      // Error pages that happen to be well-formed, sent with status 200.
      {"<html><head><title>502</title></head><body><p>Bad gateway</p></body></html>",
       "it holds no META entries"},
      {"<html><head><META NAME=\"ROBOTS\" CONTENT=\"NOINDEX\"/></head><body/></html>",
       "it holds no META entries"},
      {Doc("<EMPTY></EMPTY>"), "it holds no META entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Lowered for each case, so that the flag seen afterwards was raised by this download and not
    // by an earlier one.
    settings.ready = false;
    LogCapture log;
    settings.DownloadFinished(Downloaded(c.text));
    EXPECT_EQ(Local(), good);
    EXPECT_TRUE(settings.ready);
    EXPECT_EQ(settings.GetValue("GAMEURL", ""), "kept");
    EXPECT_NE(log.text().find("[error] [AdsSettings] the downloaded settings: " + c.errorHas),
              std::string::npos)
        << log.text();
  }
  eng::HttpResponse failed;
  failed.error = "HTTP 500";
  // Emptied first, so the value can only come from reading the local copy again, not from what the
  // last case left in memory.
  settings.settings.clear();
  settings.DownloadFinished(failed);
  EXPECT_EQ(settings.GetValue("GAMEURL", ""), "kept");
  settings.settings.clear();
  settings.DownloadError(failed);
  EXPECT_EQ(settings.GetValue("GAMEURL", ""), "kept");
}

TEST_F(AdsSettingsTest, TheDownloadAddressCarriesTheEncodedIdentifier) {
  settings.adsSettingsURL = "https://example.org/ads?app=";
  EXPECT_EQ(settings.RemoteSettingsAddress(), "https://example.org/ads?app=orbel&market=android");
  // The reserved characters are escaped, & as %26, = as %3D and a space as %20. Otherwise "a&b=c
  // d" would split into extra query parameters.
  EXPECT_EQ(AdsSettings::MarketQuery("a&b=c d"), "a%26b%3Dc%20d&market=android");
}

TEST_F(AdsSettingsTest, LoadingOnStartDownloadsTheDocumentAndReleasesTheFacade) {
  eng::test::TinyHttpServer server;
  const std::string doc = Doc("<SHOWADS>0,1</SHOWADS><ACHANCE>40</ACHANCE>");
  server.Route("/ads", doc);
  settings.adsSettingsURL = server.Url("/ads?app=");
  settings.loadOnStart = true;
  Facade facade = Facade::Make(world, {"A"});
  // Linked before the first frame, so the facade starts out waiting for the settings instead of
  // becoming ready without them.
  facade.controller->adsSettings = &settings;

  ASSERT_TRUE(FramesUntil([&] { return facade.controller->ready; }));
  // Exactly one request, with the identifier and market added to the address.
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/ads?app=orbel&market=android"}));
  EXPECT_EQ(settings.showAds, (std::vector<bool>{false, true}));
  EXPECT_EQ(Local(), doc);
  EXPECT_EQ(facade[0].settings().get(), &settings);
  // Providers read the settings through the facade, so the downloaded value reaches them without
  // further wiring.
  EXPECT_FLOAT_EQ(facade[0].settings()->GetValue("ACHANCE", 0.0f), 40.0f);
}

TEST_F(AdsSettingsTest, AFailedOrSlowDownloadFallsBackToTheLocalCopyWithinItsTimeOut) {
  for (const std::string path : {"/missing", "/slow"}) {
    SCOPED_TRACE(path);
    eng::test::TinyHttpServer server;
    AdsWorld w;
    ASSERT_TRUE(
        w.engine.storage().WriteText(AdsSettings::kLocalPath, Doc("<GAMEURL>local</GAMEURL>")));
    AdsSettings& s = w.engine.CreateObject("S").AddComponent<AdsSettings>();
    s.adsSettingsURL = server.Url(path + "?a=");
    // Far below the 2 second bound checked afterwards, which in turn is below the loop's own 5
    // second limit. A pass therefore means the component gave up by itself.
    s.downloadTimeout = 0.3f;
    s.loadOnStart = true;
    const auto start = Clock::now();
    const auto until = start + 5s;
    while (!s.ready && Clock::now() < until) {
      w.engine.RunFrame(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(s.ready);
    EXPECT_LT(Clock::now() - start, 2s);
    EXPECT_EQ(s.GetValue("GAMEURL", ""), "local");
  }
}

TEST_F(AdsSettingsTest, WithoutAnAddressTheLocalCopyIsAppliedOnTheFirstFrame) {
  ASSERT_TRUE(storage().WriteText(AdsSettings::kLocalPath, Doc("<GAMEURL>here</GAMEURL>")));
  settings.loadOnStart = true;
  Facade facade = Facade::Make(world, {"A"});
  facade.controller->adsSettings = &settings;
  // No address is set, so nothing has to be waited for in real time and a fixed number of frames
  // is enough.
  world.Frames(2);
  EXPECT_TRUE(facade.controller->ready);
  EXPECT_EQ(facade[0].settings()->GetValue("GAMEURL", ""), "here");
}

}  // namespace
}  // namespace orbel::test
