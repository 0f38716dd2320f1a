/*
 * Tests the provider that shows the game's own cross-promotion picture, using a local HTTP server
 * and a temporary world. At start-up the provider picks a holder and an address from the screen's
 * shape, then loads the stored picture or downloads and stores one; it is ready only with a
 * decoded picture and a chance above zero. Showing takes over time scale, sound and the top
 * banner, and Close() gives them back. Settings and stored files must be in place before Start(),
 * whose frame runs the start-up. Downloads need real time, so those tests wait on the wall clock.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/AdsController.h"
#include "ads/AdsSettings.h"
#include "ads/OwnAdsProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Storage.h"
#include "engine/net/HttpDownloader.h"
#include "engine/render/BuiltInImageDecoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/TinyHttpServer.h"

namespace orbel::test {
namespace {

using AdType = AdsProvider::AdType;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// A w x h picture in a format the built-in decoder reads (the stored file's name says PNG,
/// the decoder goes by the bytes).
std::string Picture(int w, int h) {
  // Builds a binary PPM: a text header, then three bytes for each pixel. Picture(3, 5) gives an
  // 11-byte header and 45 bytes of 0x7f, 56 in all. Tests use different sizes so that the
  // texture's width tells which picture was loaded.
  std::string bytes = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  bytes += std::string(static_cast<size_t>(w * h * 3), '\x7f');
  return bytes;
}
// Each char is converted to its unsigned value, so '\x89' becomes 137 even where char is signed.
std::vector<std::uint8_t> Bytes(const std::string& s) {
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

/// A facade with a fake banner provider "Banner" and the cross-promotion provider "Own", its
/// advert layer (a canvas with the two picture holders) and the settings, not started yet.
class OwnAdsTest : public ::testing::Test {
 protected:
  // Wires the scene by hand and runs no frame, so a test can still set the screen size, the files
  // and the server's routes before start-up.
  OwnAdsTest() {
    // Without a decoder no stored or downloaded picture could become a texture, so it is installed
    // before anything loads.
    world.engine.render().SetImageDecoder(eng::DecodeBuiltInImage);
    settings = &world.engine.CreateObject("Settings").AddComponent<AdsSettings>();
    facade = Facade::Make(world, {"Banner"});
    facade.controller->adsSettings = settings;

    eng::GameObject& layer = world.engine.CreateObject("AdCanvas");
    canvas = &layer.AddComponent<eng::Canvas>();
    eng::GameObject& v = world.engine.CreateObject("Vertical");
    v.transform().SetParent(&layer.transform());
    vertical = &v.AddComponent<eng::Image>();
    eng::GameObject& h = world.engine.CreateObject("Horizontal");
    h.transform().SetParent(&layer.transform());
    horizontal = &h.AddComponent<eng::Image>();

    eng::GameObject& ownObject = world.engine.CreateObject("Own");
    ownObject.transform().SetParent(&world.engine.Find("Ads")->transform());
    own = &ownObject.AddComponent<OwnAdsProvider>();
    own->provider = "Own";
    own->adCanvas = canvas;
    own->imgVertical = vertical;
    own->imgHorizontal = horizontal;
    // The addresses end in "?app=" on purpose: the provider appends the app name and the market,
    // which gives "/v?app=orbel&market=android".
    own->verticalImageURL = server.Url("/v?app=");
    own->horizontalImageURL = server.Url("/h?app=");
    facade.controller->providers.emplace_back(own);
  }

  eng::Storage& storage() { return world.engine.storage(); }

  /// Applies these META children, then runs the facade's start-up.
  void Start(const std::string& metaChildren = "<OwnCHANCE>100</OwnCHANCE>") {
    // The settings go in before the frame, because that frame starts the facade and its providers,
    // which read them.
    settings->ApplySettings("<r><META>" + metaChildren + "</META></r>");
    world.Frames(1);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(facade.controller->ready);
  }

  /// Runs frames until `done` reads true or a few real seconds have passed.
  template <class Pred>
  bool FramesUntil(Pred done) {
    // The limit is real time because the server and the download do not follow the simulated
    // clock. The short sleep in the loop gives them a chance to work between frames.
    const auto until = Clock::now() + 5s;
    while (!done() && Clock::now() < until) {
      world.engine.RunFrame(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    // Evaluated once more, so a caller can tell success from running out of time.
    return done();
  }
  /// Lets a download that may be under way end and be delivered.
  void Settle() {
    FramesUntil([&] { return eng::HttpDownloader::For(world.engine).pending() == 0; });
  }

  // Declared before the world and so destroyed after it: a download still under way at the end of
  // a test never outlives the server it talks to.
  eng::test::TinyHttpServer server;
  AdsWorld world;
  AdsSettings* settings = nullptr;
  Facade facade;
  eng::Canvas* canvas = nullptr;
  eng::Image* vertical = nullptr;
  eng::Image* horizontal = nullptr;
  OwnAdsProvider* own = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The picture

TEST_F(OwnAdsTest, TheScreensShapeAtStartUpPicksHolderFileAndAddress) {
  // The square 1000 x 1000 row fixes the tie: equal sides count as vertical.
  struct Case {
    int w, h;
    OwnAdsProvider::Orientation orientation;
    const char* file;
    const char* path;
  };
  const std::vector<Case> cases = {
      {1080, 1920, OwnAdsProvider::Orientation::vertical, "verticalImage.png", "/v"},
      {1920, 1080, OwnAdsProvider::Orientation::horizontal, "horizontalImage.png", "/h"},
      {1000, 1000, OwnAdsProvider::Orientation::vertical, "verticalImage.png", "/v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::to_string(c.w));
    world.engine.render().SetScreenSize(c.w, c.h);
    own->Init();
    EXPECT_EQ(own->orientation, c.orientation);
    EXPECT_EQ(own->img.get(),
              c.orientation == OwnAdsProvider::Orientation::vertical ? vertical : horizontal);
    EXPECT_EQ(own->ImagePath(), std::string("/Data/") + c.file);
    EXPECT_EQ(own->imageURL, server.Url(std::string(c.path) + "?app=orbel&market=android"));
    // Init() also hides the layer and both holders, which were created active.
    EXPECT_FALSE(canvas->gameObject().activeSelf());
    EXPECT_FALSE(vertical->gameObject().activeSelf());
    EXPECT_FALSE(horizontal->gameObject().activeSelf());
    // No picture is stored, so Init() has started a download. It has to end before the next row
    // calls Init() again, or its result could arrive in the wrong case.
    Settle();
  }
}

TEST_F(OwnAdsTest, AStoredPictureIsUsedWithoutDownloadUnlessANewerOneIsAnnounced) {
  world.engine.render().SetScreenSize(1080, 1920);
  // The stored picture is 3 wide and the served one 4, so the width checked below tells the two
  // sources apart.
  ASSERT_TRUE(storage().WriteBytes("/Data/verticalImage.png", Bytes(Picture(3, 5))));
  server.Route("/v", Picture(4, 4));
  Start(
      "<OwnCHANCE>100</OwnCHANCE><UPDATEIMAGE>0</UPDATEIMAGE>"
      "<GAMEURL>https://example.org/g</GAMEURL>");
  EXPECT_TRUE(own->imageReady);
  EXPECT_EQ(own->gameUrl, "https://example.org/g");
  EXPECT_FLOAT_EQ(own->chance, 100.0f);
  ASSERT_TRUE(vertical->sprite);
  EXPECT_EQ(vertical->sprite->texture->width(), 3);
  EXPECT_EQ(vertical->sprite->pivot, glm::vec2(0.0f, 0.0f));
  // The sprite covers the whole 3 x 5 picture.
  EXPECT_EQ(vertical->sprite->rect, glm::vec4(0.0f, 0.0f, 3.0f, 5.0f));
  Settle();
  // Read after Settle(), so a download that had merely been slow to start would have been counted.
  EXPECT_EQ(server.requests(), 0);

  // "UPDATEIMAGE" 1: the stored picture is ignored and the new one replaces it.
  own->imageReady = false;
  own->updateImage = true;
  // Drops the settings, which still say UPDATEIMAGE 0 and would otherwise overwrite the flag just
  // set when Init() reads them.
  own->SetSettings(nullptr);
  own->Init();
  EXPECT_FALSE(own->imageReady);
  // imageReady was cleared by hand above, so it can only turn true again through the new download.
  ASSERT_TRUE(FramesUntil([&] { return own->imageReady; }));
  EXPECT_EQ(vertical->sprite->texture->width(), 4);
  EXPECT_EQ(storage().ReadBytes("/Data/verticalImage.png"), Bytes(Picture(4, 4)));
  EXPECT_EQ(server.targets(), (std::vector<std::string>{"/v?app=orbel&market=android"}));
}

TEST_F(OwnAdsTest, AMissingPictureIsDownloadedStoredAndShownFromThen) {
  world.engine.render().SetScreenSize(1920, 1080);
  server.Route("/h", Picture(6, 2));
  eng::Text& console = world.AddConsole();
  Start("<OwnCHANCE>100</OwnCHANCE><UPDATEIMAGE>0</UPDATEIMAGE>");
  // The picture is still on its way, so the provider has to refuse even though its chance is 100.
  EXPECT_FALSE(own->IsAdReady(AdType::interstitial));
  ASSERT_TRUE(FramesUntil([&] { return own->imageReady; }));
  EXPECT_TRUE(own->IsAdReady(AdType::interstitial));
  EXPECT_EQ(horizontal->sprite->texture->width(), 6);
  EXPECT_EQ(storage().ReadBytes("/Data/horizontalImage.png"), Bytes(Picture(6, 2)));
  // Storage paths are relative to the world's data folder, while the log line shows the full path
  // on disk.
  const std::string written = world.dataDir() + "/Data/horizontalImage.png";
  EXPECT_NE(
      console.text.find("Image downloaded!!!!!!!!!!!\nStore to " + written + "\nWrite file\n"),
      std::string::npos)
      << console.text;
}

TEST_F(OwnAdsTest, ACorruptPictureIsNeverShownAsABlankAdvert) {
  world.engine.render().SetScreenSize(1080, 1920);
  const std::vector<std::uint8_t> corrupt = Bytes("\x89PNG not really");
  ASSERT_TRUE(storage().WriteBytes("/Data/verticalImage.png", corrupt));
  // The server answers successfully but with a web page, so the download itself works and only
  // decoding can reject it.
  server.Route("/v", "<html>maintenance</html>");
  eng::Text& console = world.AddConsole();
  Start("<OwnCHANCE>100</OwnCHANCE><UPDATEIMAGE>0</UPDATEIMAGE>");
  EXPECT_FALSE(own->imageReady);  // not loaded from the file: fetched again instead
  Settle();
  EXPECT_EQ(server.requests(), 1);
  EXPECT_FALSE(own->imageReady);  // the download is no picture either
  EXPECT_FALSE(own->IsAdReady(AdType::interstitial));
  // The answer is checked before it is written, so a bad download does not replace the stored
  // file.
  EXPECT_EQ(storage().ReadBytes("/Data/verticalImage.png"), corrupt);
  EXPECT_NE(console.text.find("failed:not a picture"), std::string::npos) << console.text;
}

TEST_F(OwnAdsTest, AFailedDownloadLeavesTheProviderUnready) {
  world.engine.render().SetScreenSize(1080, 1920);
  eng::Text& console = world.AddConsole();
  // No route was added for the address, so the server answers 404.
  Start();
  Settle();
  EXPECT_FALSE(own->imageReady);
  EXPECT_NE(console.text.find("[OwnAdsProvider.DownloadError]\n[DownloadError] " +
                              server.Url("/v?app=orbel&market=android") + " failed:HTTP 404\n"),
            std::string::npos)
      << console.text;
  EXPECT_FALSE(storage().Exists("/Data/verticalImage.png"));
}

TEST_F(OwnAdsTest, OnlyAnInterstitialWithAChanceAndAPictureIsReady) {
  // No screen size is set here, and the engine's starting size counts as horizontal, which is why
  // this is the file stored.
  ASSERT_TRUE(storage().WriteBytes("/Data/horizontalImage.png", Bytes(Picture(2, 2))));
  Start("<OwnCHANCE>0</OwnCHANCE><UPDATEIMAGE>0</UPDATEIMAGE>");
  ASSERT_TRUE(own->imageReady);
  // With a chance of 0 even the interstitial is refused, although its picture is loaded. Raising
  // the chance to 10 makes that one type ready and no other.
  for (AdType t :
       {AdType::banner, AdType::interstitial, AdType::skipablevideo, AdType::unskipablevideo})
    EXPECT_FALSE(own->IsAdReady(t)) << AdsProvider::AdTypeName(t);
  own->chance = 10.0f;
  EXPECT_TRUE(own->IsAdReady(AdType::interstitial));
  EXPECT_FALSE(own->IsAdReady(AdType::banner));
  EXPECT_FALSE(own->IsAdReady(AdType::skipablevideo));
  own->ShowAd(AdType::banner, nullptr);
  EXPECT_FALSE(own->showing());
}

// ---------------------------------------------------------------------------------------------
// Showing

class OwnAdsShowTest : public OwnAdsTest {
 protected:
  void SetUp() override {
    // Stored before Start() so that the picture is ready after its single frame, with no download
    // to wait for.
    ASSERT_TRUE(storage().WriteBytes("/Data/horizontalImage.png", Bytes(Picture(2, 2))));
    Start(
        "<OwnCHANCE>100</OwnCHANCE><UPDATEIMAGE>0</UPDATEIMAGE>"
        "<GAMEURL>https://example.org/game</GAMEURL>");
    ASSERT_TRUE(own->IsAdReady(AdType::interstitial));
  }
  eng::AudioSystem& audio() { return world.engine.audio(); }
};

TEST_F(OwnAdsShowTest, ShowingRunsTimeAndSoundAndClosingPutsThemBack) {
  // The game starts out frozen, muted and at a quarter of the volume, so both the switch to
  // running values and the return to these exact ones can be seen.
  world.engine.time().SetTimeScale(0.0f);
  audio().SetListenerPause(true);
  audio().SetListenerVolume(0.25f);
  std::vector<bool> finished;
  facade.controller->ShowAd(AdType::interstitial, [&](bool done) { finished.push_back(done); });

  EXPECT_TRUE(own->showing());
  EXPECT_TRUE(canvas->gameObject().activeSelf());
  EXPECT_TRUE(horizontal->gameObject().activeSelf());
  EXPECT_FALSE(vertical->gameObject().activeSelf());
  EXPECT_EQ(world.engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(audio().listenerPause());
  EXPECT_EQ(audio().listenerVolume(), 1.0f);

  own->Close();
  EXPECT_FALSE(canvas->gameObject().activeSelf());
  EXPECT_FALSE(horizontal->gameObject().activeSelf());
  EXPECT_EQ(world.engine.time().timeScale(), 0.0f);
  EXPECT_TRUE(audio().listenerPause());
  EXPECT_EQ(audio().listenerVolume(), 0.25f);
  EXPECT_EQ(finished, (std::vector<bool>{true}));

  own->Close();  // a second press changes nothing and reports nothing
  EXPECT_EQ(finished, (std::vector<bool>{true}));
  // A second Close() must not restore again, since by then the game may have changed these values
  // itself.
  EXPECT_EQ(world.engine.time().timeScale(), 0.0f);
}

TEST_F(OwnAdsShowTest, AVisibleTopBannerIsHiddenDuringTheShowingAndAskedForAfter) {
  for (const bool bannerBefore : {true, false}) {
    SCOPED_TRACE(bannerBefore);
    // facade[0] is the fake banner provider. Both starting states are tried, because a banner that
    // was not up before must not be asked for afterwards.
    facade[0].bannerShowing = bannerBefore;
    facade.controller->shouldShowBanner = false;
    own->ShowAd(AdType::interstitial, nullptr);
    EXPECT_FALSE(facade.controller->IsBannerShowing());
    EXPECT_EQ(own->shouldShowBanner, bannerBefore);
    own->Close();
    // Close() does not show the banner itself. It passes the remembered state to the facade's
    // flag, which leaves the showing to the facade.
    EXPECT_EQ(facade.controller->shouldShowBanner, bannerBefore);
  }
}

TEST_F(OwnAdsShowTest, ATapOpensThePageOnceGameTimeHasRun) {
  eng::Application& app = world.engine.application();
  own->ShowAd(AdType::interstitial, nullptr);
  own->GoToUrl();
  // The advert closes at once, but the page opens only after a short stretch of game time: not yet
  // at 0.05 s, and done by 0.15 s.
  EXPECT_FALSE(own->showing());
  EXPECT_EQ(app.lastOpenedUrl(), "");
  world.Frames(1, 0.05f);
  EXPECT_EQ(app.lastOpenedUrl(), "");
  world.Frames(2, 0.05f);
  EXPECT_EQ(app.lastOpenedUrl(), "https://example.org/game");

  // Paused at 0: the link waits for the game to resume.
  world.engine.time().SetTimeScale(0.0f);
  own->gameUrl = "https://example.org/other";
  own->ShowAd(AdType::interstitial, nullptr);
  own->GoToUrl();
  // Showing had set the time scale to 1, and the close inside GoToUrl() put back the 0 from
  // before. The wait therefore stands still, and the previous address remains the last one opened.
  world.Frames(10);
  EXPECT_EQ(app.lastOpenedUrl(), "https://example.org/game");
  world.engine.time().SetTimeScale(1.0f);
  world.Frames(2);
  EXPECT_EQ(app.lastOpenedUrl(), "https://example.org/other");
}

TEST_F(OwnAdsShowTest, ALinkThatIsNotAWebPageIsNeverOpened) {
  eng::Application& app = world.engine.application();
  for (const std::string url : {"javascript:alert(1)", "file:///etc/passwd", "intent://x", ""}) {
    SCOPED_TRACE(url);
    own->gameUrl = url;
    own->ShowAd(AdType::interstitial, nullptr);
    own->GoToUrl();
    // Two default frames were enough for a valid link in the test above, so after three an
    // unopened link has been refused and is not still waiting.
    world.Frames(3);
    EXPECT_EQ(app.lastOpenedUrl(), "");
  }
}

}  // namespace
}  // namespace orbel::test
