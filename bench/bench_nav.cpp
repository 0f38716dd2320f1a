// Navigation costs: baking a school-sized floor or loading its stored bake, and one crowd step
// of the characters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"

namespace {

constexpr float kHalf = 150.0f;  // a 300 x 300 floor

/// A 300 x 300 floor with 40 walls 30 long, 1 thick and 10 high, in rows that alternate
/// between running along x and along z, so paths have to turn.
std::unique_ptr<eng::Engine> MakeSchool() {
  eng::log::SetLevel(eng::log::Level::kError);
  eng::EngineConfig config;
  config.seed = 7;
  config.dataDir = "/tmp/orbel-bench";
  auto engine = std::make_unique<eng::Engine>(config);
  auto& floor = engine->CreateObject("Floor");
  floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<eng::BoxCollider>().SetSize({2.0f * kHalf, 1.0f, 2.0f * kHalf});
  for (int i = 0; i < 40; ++i) {
    const int row = i / 8;
    const int column = i % 8;
    auto& wall = engine->CreateObject("Wall");
    wall.transform().SetPosition({-kHalf + 37.5f * (static_cast<float>(column) + 0.5f), 5.0f,
                                  -kHalf + 60.0f * (static_cast<float>(row) + 0.5f)});
    wall.transform().SetEulerAngles({0.0f, row % 2 == 0 ? 0.0f : 90.0f, 0.0f});
    wall.AddComponent<eng::BoxCollider>().SetSize({30.0f, 10.0f, 1.0f});
  }
  return engine;
}

void BM_BakeSchoolFloor(benchmark::State& state) {
  auto engine = MakeSchool();
  eng::NavBakeSettings settings;
  settings.partition = static_cast<eng::NavBakeSettings::Partition>(state.range(0));
  for (auto _ : state) {
    if (!engine->nav().Bake(settings))
      state.SkipWithError("bake failed");
  }
  state.counters["polygons"] = static_cast<double>(engine->nav().polygonCount());
  static const char* const kNames[] = {"watershed", "monotone", "layers"};
  state.SetLabel(std::string("300x300 floor, 40 walls, cs 0.3, ") + kNames[state.range(0)]);
}
BENCHMARK(BM_BakeSchoolFloor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

/// What a start pays instead of the bake when the bake was stored ahead of time: gathering the
/// boxes, their digest, reading and checking the file, and the mesh, query and crowd.
void BM_LoadStoredSchoolFloor(benchmark::State& state) {
  auto engine = MakeSchool();
  const std::filesystem::path stored =
      std::filesystem::temp_directory_path() / "orbel-bench-nav-floor.nav";
  if (!engine->nav().WriteBake({}, stored)) {
    state.SkipWithError("bake failed");
    return;
  }
  for (auto _ : state) {
    if (!engine->nav().Bake({}, stored) ||
        engine->nav().meshOrigin() != eng::NavMeshOrigin::kStored) {
      state.SkipWithError("the stored bake was not loaded");
    }
  }
  std::error_code ignored;
  std::filesystem::remove(stored, ignored);
  state.counters["polygons"] = static_cast<double>(engine->nav().polygonCount());
  state.SetLabel("300x300 floor, 40 walls, cs 0.3, watershed, stored");
}
BENCHMARK(BM_LoadStoredSchoolFloor)->Unit(benchmark::kMillisecond);

/// One navigation step (crowd update, arrivals, transforms) with `range(0)` agents walking
/// between random points of the floor.
void BM_CrowdStep(benchmark::State& state) {
  auto engine = MakeSchool();
  engine->nav().Bake();
  auto& random = engine->random();
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    auto& walker = engine->CreateObject("Walker");
    walker.transform().SetPosition({-20.0f + 5.0f * static_cast<float>(i), 0.0f, -15.0f});
    agents.push_back(&walker.AddComponent<eng::NavMeshAgent>());
    agents.back()->speed = 8.0f;
  }
  auto retarget = [&] {
    for (eng::NavMeshAgent* agent : agents) {
      if (!agent->hasPath()) {
        agent->SetDestination({random.Range(-140.0f, 140.0f), 0.0f, random.Range(-140.0f, 140.0f)});
      }
    }
  };
  for (int i = 0; i < 50; ++i) {
    retarget();
    engine->nav().FixedStep();
  }
  for (auto _ : state) {
    retarget();
    engine->nav().FixedStep();
  }
  int walking = 0;
  for (const eng::NavMeshAgent* agent : agents)
    walking += glm::length(agent->velocity()) > 1.0f;
  state.counters["walking"] = walking;  // a stuck crowd would be cheap and wrong
  state.SetLabel("agents walking a 300x300 floor with 40 walls");
}
BENCHMARK(BM_CrowdStep)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
