// The bot plays whole schools: it must win them on fixed seeds, and the same seed must play
// the same game, frame for frame.
#include <string>

#include <gtest/gtest.h>

#include "bot/Autoplayer.h"
#include "bot/StateHash.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"
#include "support/TempDir.h"

namespace orbel::test {
namespace {

struct Played {
  Autoplayer::Result result = Autoplayer::Result::kPlaying;
  std::int64_t frames = 0;
  int caught = 0;
  int notebooks = 0;
  std::string hash;
};

/// One game from the start of `scene` to its end, at the headless frame time.
Played Play(const std::string& scene, unsigned seed, float mistakes = 0.0f) {
  eng::test::TempDir dir;
  eng::EngineConfig config;
  config.dataDir = dir.path().string();
  config.seed = seed;
  eng::Engine engine(config);
  RegisterScreens(engine.scenes());
  RegisterSandbox(engine.scenes());
  AutoplayOptions options;
  options.mistakes = mistakes;
  options.seed = seed;
  auto& bot = engine.AddSystem<Autoplayer>(engine, options);
  EXPECT_TRUE(engine.LoadSceneNow(scene));
  for (int frame = 0; frame < kAutoplayFrameLimit && bot.result() == Autoplayer::Result::kPlaying &&
                      !engine.application().quitRequested();
       ++frame)
    engine.RunFrame(1.0f / 60.0f);
  return {bot.result(), bot.frames(), bot.caught(), bot.notebooks(), StateHash::Of(engine)};
}

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::log::SetLevel(eng::log::Level::kError); }
  void TearDown() override { eng::log::SetLevel(eng::log::Level::kInfo); }
};

TEST_F(AutoplayTest, WinsTheSandboxAndTheSchool) {
  for (const char* scene : {"Sandbox", "School"}) {
    const Played game = Play(scene, 11);
    EXPECT_EQ(game.result, Autoplayer::Result::kWon) << scene;
    EXPECT_EQ(game.notebooks, 7) << scene;
  }
}

TEST_F(AutoplayTest, WinsWithEveryAnswerWrong) {
  // Every quiz angers the teacher: the hunt is on from the first notebook.
  const Played game = Play("Sandbox", 1, 1.0f);
  EXPECT_EQ(game.result, Autoplayer::Result::kWon);
  EXPECT_GT(game.caught, 0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
  const Played first = Play("Sandbox", 3, 0.3f);
  const Played again = Play("Sandbox", 3, 0.3f);
  EXPECT_EQ(first.frames, again.frames);
  EXPECT_EQ(first.caught, again.caught);
  EXPECT_EQ(first.hash, again.hash);
  const Played other = Play("Sandbox", 4, 0.3f);
  EXPECT_NE(first.hash, other.hash) << "the hash sees what differs";
}

TEST_F(AutoplayTest, TheReportIsOneLineOfJson) {
  eng::test::TempDir dir;
  eng::EngineConfig config;
  config.dataDir = dir.path().string();
  eng::Engine engine(config);
  Autoplayer bot(engine, {});
  EXPECT_EQ(bot.ReportJson("00ff"),
            R"({"result":"playing","frames":0,"caught":0,"notebooks":0,"hash":"00ff"})");
}

}  // namespace
}  // namespace orbel::test
