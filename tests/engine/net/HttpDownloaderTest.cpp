/*
 * Runs real downloads against a small test server and checks what reaches the callback: body,
 * status, error text and the thread it came on. Responses are handed over while frames run, so a
 * test starts a request and then calls RunFrame until a captured variable is filled or a time
 * limit passes. The fixture gives each test its own engine and server, and Fetch wraps the round
 * trip for tests that need just the response. The shutdown test builds its own engine instead,
 * because it times the engine's destruction.
 */
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/net/HttpDownloader.h"
#include "support/TempDir.h"
#include "support/TinyHttpServer.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 65536 bytes: well over the 1000-byte cap in the failure table, and itself the cap in the
// exact-size test.
constexpr std::size_t kBigSize = 64 * 1024;

/// The test server with the routes these tests ask for.
class TinyServer : public test::TinyHttpServer {
 public:
  TinyServer() {
    Route("/body", "hello");
    Route("/big", std::string(kBigSize, 'b'));
    // No length up front, so only counting the body can stop it.
    Route("/big-unsized", std::string(kBigSize, 'b'), false);
    // Sent raw to control the Location header: it points at ftp, so following it would mean
    // leaving HTTP.
    RouteRaw("/redirect-ftp",
             "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n");
  }
};

class HttpDownloaderTest : public ::testing::Test {
 protected:
  HttpDownloaderTest() : engine_(Config()) {}

  EngineConfig Config() {
    EngineConfig cfg;
    cfg.dataDir = dir_.path();
    return cfg;
  }

  /// Runs frames until `done` reads true or `limit` of real time has passed.
  template <class Pred>
  bool FramesUntil(Pred done, std::chrono::milliseconds limit = 5000ms) {
    // The limit is real time while the engine is told 0.016 s per frame; the 2 ms sleep gives the
    // transfer time to progress without a busy loop.
    const auto until = Clock::now() + limit;
    while (!done() && Clock::now() < until) {
      engine_.RunFrame(0.016f);
      std::this_thread::sleep_for(2ms);
    }
    // Asked once more, so a predicate that turned true in the last frame counts even if the limit
    // ran out with it.
    return done();
  }

  /// Downloads `request` and returns what was delivered, with the thread it arrived on.
  std::optional<HttpResponse> Fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    HttpDownloader& http = HttpDownloader::For(engine_);
    http.Get(std::move(request), [&](HttpResponse r) {
      deliveredOn_ = std::this_thread::get_id();
      got = std::move(r);
    });
    // The result is ignored here: on a timeout `got` stays empty, which is why callers assert
    // has_value() before reading it.
    FramesUntil([&] { return got.has_value(); });
    return got;
  }

  // The order matters: engine_'s initialiser calls Config(), which reads dir_, so dir_ must be
  // built first. Destruction runs in reverse, so the engine is gone before its directory.
  test::TempDir dir_;
  Engine engine_;
  TinyServer server_;
  // Until a callback sets it, this id matches no running thread, so it cannot equal the test's own
  // by accident.
  std::thread::id deliveredOn_;
};

TEST_F(HttpDownloaderTest, DeliversTheBodyOnTheFrameThreadAndNeverFromInsideGet) {
  bool called = false;
  HttpDownloader& http = HttpDownloader::For(engine_);
  EXPECT_EQ(&http, &HttpDownloader::For(engine_));
  std::optional<HttpResponse> got;
  http.Get({.url = server_.Url("/body")}, [&](HttpResponse r) {
    called = true;
    deliveredOn_ = std::this_thread::get_id();
    got = std::move(r);
  });
  // No frame has run since Get, so the request may only be counted as pending.
  EXPECT_FALSE(called);
  EXPECT_EQ(http.pending(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
  EXPECT_EQ(deliveredOn_, std::this_thread::get_id());
  EXPECT_TRUE(got->ok);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->text(), "hello");
  EXPECT_EQ(got->error, "");
  EXPECT_EQ(got->url, server_.Url("/body"));
  EXPECT_EQ(http.pending(), 0u);
}

TEST_F(HttpDownloaderTest, FailuresEndInTheErrorPathWithoutABody) {
  // Each request names only its path on the test server and the loop makes the address: with
  // the server called inside the table, GCC 12 at -O3 misreads the clean-up of a half-built
  // table as reading strings never made (-Wmaybe-uninitialized) and stops the build.
  struct Case {
    const char* name;
    HttpRequest request;
    const char* errorHas;
  };
  const Case cases[] = {
      {"not found", {.url = "/missing"}, "HTTP 404"},
      {"slow body", {.url = "/slow", .connectTimeoutMs = 1000, .timeoutMs = 300}, "timed out"},
      {"over the cap (length given)", {.url = "/big", .maxBytes = 1000}, "larger"},
      {"over the cap (no length)", {.url = "/big-unsized", .maxBytes = 1000}, "larger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copied because the table is const and the path must be replaced by a full address.
    HttpRequest request = c.request;
    request.url = server_.Url(c.request.url);
    const auto start = Clock::now();
    std::optional<HttpResponse> got = Fetch(std::move(request));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->ok);
    // A body cut off midway must not be passed on, even if some bytes had arrived.
    EXPECT_TRUE(got->bytes.empty());
    EXPECT_NE(got->error.find(c.errorHas), std::string::npos) << got->error;
    EXPECT_EQ(deliveredOn_, std::this_thread::get_id());
    // The slow case gives up after 300 ms, so 2.5 s is generous, yet below the 5 s FramesUntil
    // would wait.
    EXPECT_LT(Clock::now() - start, 2500ms);
  }
}

// The cap is inclusive: 65536 bytes pass under a cap of 65536. The route without a length makes
// the counting decide.
TEST_F(HttpDownloaderTest, TheCapAdmitsABodyOfExactlyItsSize) {
  std::optional<HttpResponse> got =
      Fetch({.url = server_.Url("/big-unsized"), .maxBytes = kBigSize});
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->bytes.size(), kBigSize);
}

TEST_F(HttpDownloaderTest, RefusesOtherSchemesWithoutConnectingAndStillCallsBack) {
  // Besides foreign schemes, the list holds an address with no scheme and an http one with a raw
  // space; both are refused too.
  for (const std::string url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/body",
                                "gopher://127.0.0.1/", "http://127.0.0.1/a b"}) {
    SCOPED_TRACE(url);
    std::string why;
    EXPECT_FALSE(HttpDownloader::IsAllowedUrl(url, &why));
    EXPECT_FALSE(why.empty());
    std::optional<HttpResponse> got = Fetch({.url = url});
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->ok);
    EXPECT_NE(got->error.find("refused"), std::string::npos) << got->error;
  }
  // Upper case shows that the scheme is matched without regard to case.
  EXPECT_TRUE(HttpDownloader::IsAllowedUrl("HTTPS://example.org/x?a=1"));
  EXPECT_EQ(server_.requests(), 0);
}

TEST_F(HttpDownloaderTest, ARedirectToAnotherSchemeIsNotFollowed) {
  std::optional<HttpResponse> got = Fetch({.url = server_.Url("/redirect-ftp")});
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->ok);
  EXPECT_TRUE(got->bytes.empty());
  EXPECT_NE(got->error.find("ftp"), std::string::npos) << got->error;
}

TEST_F(HttpDownloaderTest, CancelledOrOrphanedDownloadsDoNotCallBack) {
  HttpDownloader& http = HttpDownloader::For(engine_);
  int calls = 0;
  const HttpDownloader::Id id =
      http.Get({.url = server_.Url("/slow"), .timeoutMs = 2000}, [&](HttpResponse) { ++calls; });
  http.Cancel(id);
  // Cancelling takes effect at once, without waiting for a frame.
  EXPECT_EQ(http.pending(), 0u);

  GameObject& holder = engine_.CreateObject("Holder");
  Component& owner = holder.AddComponent<Component>();
  // This overload ties the download to a component; destroying its object before delivery must
  // silence the callback.
  http.Get(Ref<Component>(&owner), {.url = server_.Url("/body")}, [&](HttpResponse) { ++calls; });
  engine_.Destroy(holder);

  // A third download shows when the others would have arrived.
  bool third = false;
  http.Get({.url = server_.Url("/body")}, [&](HttpResponse) { third = true; });
  ASSERT_TRUE(FramesUntil([&] { return third; }));
  // One extra frame, so that a callback arriving just behind the third would still be counted.
  engine_.RunFrame(0.016f);
  EXPECT_EQ(calls, 0);
}

TEST(HttpDownloaderShutdown, AnEngineGoingAwayStopsItsDownloadsAtOnce) {
  TinyServer server;
  test::TempDir dir;
  const auto start = Clock::now();
  {
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    Engine engine(cfg);
    HttpDownloader::For(engine).Get({.url = server.Url("/slow"), .timeoutMs = 10000},
                                    [](HttpResponse) { FAIL() << "no callback after shutdown"; });
    // The frames go on at their own pace while the server holds the answer back.
    const auto framesStart = Clock::now();
    for (int i = 0; i < 5; ++i)
      engine.RunFrame(0.016f);
    EXPECT_LT(Clock::now() - framesStart, 500ms);
  }
  // Read after the scope has closed, so it includes the engine's destructor. Waiting out the
  // request instead could take up to its 10 s timeout.
  EXPECT_LT(Clock::now() - start, 2500ms);
}

}  // namespace
}  // namespace eng
