// Frame cost of the sandbox school: the player walking through it, alone and hunted, and the
// quiz opening, being answered and closing, over and over.
#include <benchmark/benchmark.h>

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/GameControllerScript.h"
#include "input/InputManager.h"
#include "quiz/MathGameScript.h"
#include "scenes/Sandbox.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The sandbox loaded in a headless engine over a scratch data folder.
class Sandbox {
 public:
  Sandbox() {
    eng::log::SetLevel(eng::log::Level::kError);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbel-bench-sandbox-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    eng::EngineConfig config;
    config.seed = 5;
    config.dataDir = dir_;
    engine = std::make_unique<eng::Engine>(config);
    orbel::RegisterSandbox(engine->scenes());
    engine->LoadSceneNow(orbel::kSandboxScene);
    engine->RunFrame(kFrame);
    gc = engine->FindComponent<orbel::GameControllerScript>(true);
    quiz = engine->FindComponent<orbel::MathGameScript>(true);
  }
  ~Sandbox() {
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  eng::GameObject* Find(const std::string& name) const {
    for (const auto& o : engine->activeScene().objects()) {
      if (o->name() == name)
        return o.get();
    }
    return nullptr;
  }

  /// Answers the open problem with its solution.
  void AnswerRight() {
    engine->ui().Click(*Find("PlayerAnswer"));
    engine->ui().TypeText(orbel::MathGameScript::FormatNumber(quiz->solutionForTest()));
    engine->ui().Click(*Find("SubmitButton"));
  }

 private:
  std::string dir_;

 public:
  std::unique_ptr<eng::Engine> engine;
  orbel::GameControllerScript* gc = nullptr;
  orbel::MathGameScript* quiz = nullptr;
};

/// The player walks a wide circle through the hall and the rooms, bumping along walls.
void Walk(benchmark::State& state, bool hunted) {
  Sandbox sandbox;
  orbel::InputManager& input = orbel::InputManager::Instance();
  if (hunted) {
    // Spoop mode: the teacher hunts (its touch switched off) and the cast is out.
    sandbox.gc->debugMode = true;
    sandbox.gc->ActivateSpoopMode();
  }
  input.SetAxis("Vertical", 1.0f);
  input.SetAxis("Mouse X", 0.5f);  // [degrees per frame]
  int frames = 0;
  for (auto _ : state) {
    sandbox.engine->RunFrame(kFrame);
    ++frames;
  }
  state.counters["frames"] = frames;
}

void BM_SandboxWalking(benchmark::State& state) {
  Walk(state, false);
}
BENCHMARK(BM_SandboxWalking)->Unit(benchmark::kMicrosecond);

void BM_SandboxWalkingHunted(benchmark::State& state) {
  Walk(state, true);
}
BENCHMARK(BM_SandboxWalkingHunted)->Unit(benchmark::kMicrosecond);

/// One iteration is one frame of a cycle: the quiz opens, its three problems are answered on
/// the next three frames, and it closes two seconds later; the next cycle opens it again.
void BM_SandboxQuizOpenAndClose(benchmark::State& state) {
  Sandbox sandbox;
  eng::GameObject& quizObject = sandbox.quiz->gameObject();
  int step = 0;
  int cycles = 0;
  for (auto _ : state) {
    if (!quizObject.activeSelf()) {
      quizObject.SetActive(true);
      step = 0;
      ++cycles;
    } else if (step >= 1 && step <= 3) {
      sandbox.AnswerRight();
    }
    ++step;
    sandbox.engine->RunFrame(kFrame);
  }
  state.counters["quizzes"] = cycles;
}
BENCHMARK(BM_SandboxQuizOpenAndClose)->Unit(benchmark::kMicrosecond);

/// Building the whole scene, navigation bake included: the cost of entering the sandbox.
void BM_SandboxLoad(benchmark::State& state) {
  Sandbox sandbox;
  for (auto _ : state)
    sandbox.engine->LoadSceneNow(orbel::kSandboxScene);
}
BENCHMARK(BM_SandboxLoad)->Unit(benchmark::kMillisecond);

}  // namespace
