// A run with downloads off: every request fails on the next frame, and none leaves the game.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/net/HttpDownloader.h"
#include "support/TempDir.h"
#include "support/TinyHttpServer.h"

namespace eng {
namespace {

TEST(HttpOfflineTest, EveryDownloadFailsOnTheNextFrameWithoutTouchingTheNetwork) {
  test::TempDir dir;
  EngineConfig config;
  config.dataDir = dir.path();
  Engine engine(config);
  test::TinyHttpServer server;
  server.Route("/body", "hello");
  HttpDownloader& http = HttpDownloader::For(engine);
  http.SetOffline(true);
  std::optional<HttpResponse> got;
  http.Get({.url = server.Url("/body")}, [&](HttpResponse r) { got = std::move(r); });
  EXPECT_FALSE(got.has_value()) << "never from inside Get";
  engine.RunFrame(0.016f);
  ASSERT_TRUE(got.has_value()) << "delivered at the next frame, whatever the network's speed";
  EXPECT_FALSE(got->ok);
  EXPECT_NE(got->error.find("offline"), std::string::npos) << got->error;
  EXPECT_EQ(server.requests(), 0);
}

}  // namespace
}  // namespace eng
