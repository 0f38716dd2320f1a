// Frame cost of a headless scene the size of a school wing: 500 objects, 50 colliders,
// 8 navigation agents walking between random points.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"

namespace {

/// A stand-in for game logic: a little work every frame and physics step.
class Busy final : public eng::Component {
 public:
  float accumulated = 0.0f;

 protected:
  void Update() override { accumulated += engine().time().deltaTime(); }
  void FixedUpdate() override { accumulated -= engine().time().deltaTime() * 0.5f; }
};

/// Sends its agent to a new random point whenever it gets close to the last one.
class Roamer final : public eng::Component {
 protected:
  void Start() override { agent_ = gameObject().GetComponent<eng::NavMeshAgent>(); }
  void FixedUpdate() override {
    if (agent_ != nullptr && (!agent_->hasPath() || agent_->remainingDistance() < 1.0f)) {
      auto& random = engine().random();
      agent_->SetDestination({random.Range(-45.0f, 45.0f), 0.0f, random.Range(-45.0f, 45.0f)});
    }
  }

 private:
  eng::NavMeshAgent* agent_ = nullptr;
};

std::unique_ptr<eng::Engine> MakeSchoolWing() {
  eng::log::SetLevel(eng::log::Level::kError);
  eng::EngineConfig config;
  config.seed = 42;
  config.dataDir = "/tmp/orbel-bench";
  auto engine = std::make_unique<eng::Engine>(config);
  engine->scenes().Register("Wing", [](eng::Scene& scene) {
    auto& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<eng::BoxCollider>().SetSize({100, 1, 100});
    // 40 walls in a grid of rooms, 9 triggers.
    for (int i = 0; i < 40; ++i) {
      auto& wall = scene.CreateObject("Wall");
      const float x = -40.0f + 20.0f * static_cast<float>(i % 5);
      const float z = -40.0f + 10.0f * static_cast<float>(i / 5);
      wall.transform().SetPosition({x, 2.5f, z});
      wall.AddComponent<eng::BoxCollider>().SetSize({10, 5, 0.5f});
    }
    for (int i = 0; i < 9; ++i) {
      auto& zone = scene.CreateObject("Zone");
      zone.transform().SetPosition({-30.0f + 7.5f * static_cast<float>(i), 1, 5});
      auto& box = zone.AddComponent<eng::BoxCollider>();
      box.SetSize({4, 2, 4});
      box.SetTrigger(true);
    }
    for (int i = 0; i < 8; ++i) {
      auto& walker = scene.CreateObject("Walker");
      walker.transform().SetPosition({-20.0f + 5.0f * static_cast<float>(i), 0, -5});
      walker.AddComponent<eng::CapsuleCollider>().SetTrigger(true);
      auto& agent = walker.AddComponent<eng::NavMeshAgent>();
      agent.speed = 8.0f;
      agent.radius = 0.5f;
      walker.AddComponent<Roamer>();
    }
    // The rest: props and markers with a little logic, 500 objects in all.
    const int rest = 500 - 1 - 40 - 9 - 8;
    for (int i = 0; i < rest; ++i) {
      auto& prop = scene.CreateObject("Prop");
      prop.transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
      prop.AddComponent<Busy>();
    }
  });
  engine->LoadSceneNow("Wing");
  engine->nav().Bake();
  for (int i = 0; i < 10; ++i)
    engine->RunFrame(1.0f / 60.0f);
  return engine;
}

void BM_FrameOfSchoolWing(benchmark::State& state) {
  auto engine = MakeSchoolWing();
  for (auto _ : state)
    engine->RunFrame(1.0f / 60.0f);
  state.SetLabel("500 objects, 50 colliders, 8 agents, 60 fps frames");
}
BENCHMARK(BM_FrameOfSchoolWing)->Unit(benchmark::kMicrosecond);

}  // namespace
