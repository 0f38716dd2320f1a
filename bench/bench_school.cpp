// The schools built from maps: what entering one costs (reading and checking the map,
// building it, baking its navigation) and what a frame costs with the whole cast out, for the
// real school beside the small sandbox.
#include <benchmark/benchmark.h>

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameControllerScript.h"
#include "input/InputManager.h"
#include "scenes/Sandbox.h"
#include "scenes/SchoolMap.h"
#include "scenes/SchoolScenes.h"
#include "scenes/Screens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const char* SceneOf(const benchmark::State& state) {
  return state.range(0) == 0 ? orbel::kSchoolScene : orbel::kSandboxScene;
}

/// A headless engine over a scratch data folder, with every scene registered.
class Game {
 public:
  Game() {
    eng::log::SetLevel(eng::log::Level::kError);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbel-bench-school-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    eng::EngineConfig config;
    config.seed = 5;
    config.dataDir = dir_;
    engine = std::make_unique<eng::Engine>(config);
    orbel::RegisterScreens(engine->scenes());
    orbel::RegisterSandbox(engine->scenes());
  }
  ~Game() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::string dir_;

 public:
  std::unique_ptr<eng::Engine> engine;
};

/// Reading and checking the map alone.
void BM_MapLoad(benchmark::State& state) {
  Game game;
  const std::string file = (std::filesystem::path(game.engine->assets().root()) /
                            (state.range(0) == 0 ? orbel::kSchoolMap : orbel::kSandboxMap))
                               .string();
  for (auto _ : state) {
    orbel::map::MapResult result = orbel::map::LoadMap(file);
    if (!result.ok())
      state.SkipWithError(result.Message().c_str());
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_MapLoad)->Arg(0)->Arg(1)->ArgName("sandbox")->Unit(benchmark::kMillisecond);

/// Entering the school: map, build and navigation bake.
void BM_SchoolLoad(benchmark::State& state) {
  Game game;
  for (auto _ : state)
    game.engine->LoadSceneNow(SceneOf(state));
}
BENCHMARK(BM_SchoolLoad)->Arg(0)->Arg(1)->ArgName("sandbox")->Unit(benchmark::kMillisecond);

/// A frame with all six characters out (the teacher's touch off) and the player walking a wide
/// circle.
void BM_SchoolFrameHunted(benchmark::State& state) {
  Game game;
  game.engine->LoadSceneNow(SceneOf(state));
  game.engine->RunFrame(kFrame);
  auto* gc = game.engine->FindComponent<orbel::GameControllerScript>(true);
  if (gc == nullptr) {
    state.SkipWithError("no school was built");
    return;
  }
  gc->debugMode = true;
  gc->ActivateSpoopMode();
  orbel::InputManager& input = orbel::InputManager::Instance();
  input.SetAxis("Vertical", 1.0f);
  input.SetAxis("Mouse X", 0.5f);  // [degrees per frame]
  for (auto _ : state)
    game.engine->RunFrame(kFrame);
}
BENCHMARK(BM_SchoolFrameHunted)->Arg(0)->Arg(1)->ArgName("sandbox")->Unit(benchmark::kMicrosecond);

}  // namespace
