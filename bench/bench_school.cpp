// The schools built from maps: what entering one costs (reading and checking the map,
// building it, baking its navigation) and what a frame costs with the whole cast out, for the
// real school beside the small sandbox; then how the frame grows with the cast and with the
// walls.
#include <benchmark/benchmark.h>

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/AILocationSelectorScript.h"
#include "characters/PrincipalScript.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameControllerScript.h"
#include "input/InputManager.h"
#include "scenes/AssetShelf.h"
#include "scenes/Prefabs.h"
#include "scenes/Sandbox.h"
#include "scenes/SchoolMap.h"
#include "scenes/SchoolScenes.h"
#include "scenes/Screens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// [microseconds] what a headless frame of the real school with the whole cast out may cost on
/// one core.
constexpr double kGoalMicroseconds = 100.0;
/// The cast as spoop mode lets it out; frames with fewer characters keep the first ones.
constexpr int kCast = 6;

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

  /// Enters the scene and lets the cast out (the teacher's touch off), the player walking a
  /// wide circle. Null when no school was built.
  orbel::GameControllerScript* Hunt(const char* scene) {
    engine->LoadSceneNow(scene);
    engine->RunFrame(kFrame);
    auto* gc = engine->FindComponent<orbel::GameControllerScript>(true);
    if (gc == nullptr)
      return nullptr;
    gc->debugMode = true;
    gc->ActivateSpoopMode();
    orbel::InputManager& input = orbel::InputManager::Instance();
    input.SetAxis("Vertical", 1.0f);
    input.SetAxis("Mouse X", 0.5f);  // [degrees per frame]
    return gc;
  }

 private:
  std::string dir_;

 public:
  std::unique_ptr<eng::Engine> engine;
};

/// Leaves the first `count` of the cast out and sends the rest back in; past the six, more
/// Principals join, each a whole character (agent, sight ray, trigger volume, voice) with a
/// wander marker of its own over the Principal's places, starting at one of them.
void CastOf(eng::Engine& engine, orbel::GameControllerScript& gc, int count) {
  const eng::Ref<eng::GameObject> cast[kCast] = {gc.orbel,      gc.principal, gc.playtime,
                                                 gc.gottaSweep, gc.bully,     gc.crafters};
  for (int i = count; i < kCast; ++i) {
    if (cast[i])
      cast[i]->SetActive(false);
  }
  const auto* principal =
      gc.principal ? gc.principal->GetComponent<orbel::PrincipalScript>() : nullptr;
  if (principal == nullptr || !principal->wanderer)
    return;
  std::vector<eng::Ref<eng::Transform>> places;
  for (const eng::Ref<eng::Transform>& place : principal->wanderer->newLocation) {
    if (place)
      places.push_back(place);
  }
  if (places.empty())
    return;
  const float speed = principal->gameObject().GetComponent<eng::NavMeshAgent>()->speed;
  orbel::AssetShelf shelf(engine);
  orbel::prefab::SchoolAssets assets(shelf);
  for (int i = kCast; i < count; ++i) {
    eng::GameObject& joined = engine.Instantiate([&](eng::Scene& scene) -> eng::GameObject& {
      const glm::vec3 at = places[static_cast<size_t>(i * 5) % places.size()]->position();
      orbel::PrincipalScript& extra =
          orbel::prefab::Principal(scene, glm::vec2(at.x, at.z), speed, assets);
      orbel::AILocationSelectorScript& marker =
          orbel::prefab::WanderMarker(scene, "Principal", places);
      extra.player = principal->player;
      extra.playerScript = principal->playerScript;
      extra.orbelScript = principal->orbelScript;
      extra.officeDoor = principal->officeDoor;
      extra.officePrincipalSpot = principal->officePrincipalSpot;
      extra.officePlayerSpot = principal->officePlayerSpot;
      extra.wanderTarget = marker.transform();
      extra.wanderer = marker;
      return extra.gameObject();
    });
    joined.SetActive(true);  // the cast waits inactive until spoop mode, long gone by now
  }
}

/// Adds `copies` more of every resting solid box (the walls, floors and ceilings), each copy of
/// the school standing beside the last along +X: the frame meets as many more walls as a
/// school that much bigger would put in its broadphase and across its unlimited rays.
void MoreWalls(eng::Engine& engine, int copies) {
  std::vector<const eng::BoxCollider*> walls;
  float minX = 0.0f;
  float maxX = 0.0f;
  for (const eng::Collider* c : engine.physics().colliders()) {
    const auto* box = dynamic_cast<const eng::BoxCollider*>(c);
    if (box == nullptr || box->isTrigger() || box->attachedRigidbody() != nullptr)
      continue;
    const eng::Collider::Bounds b = box->worldBounds();
    minX = walls.empty() ? b.min.x : std::min(minX, b.min.x);
    maxX = walls.empty() ? b.max.x : std::max(maxX, b.max.x);
    walls.push_back(box);
  }
  const float stride = maxX - minX + 10.0f;  // [units] a gap between schools
  for (int k = 1; k <= copies; ++k) {
    for (const eng::BoxCollider* wall : walls) {
      const eng::Transform& from = wall->transform();
      eng::GameObject& copy = engine.CreateObject(from.gameObject().name());
      copy.SetLayer(from.gameObject().layer());
      copy.transform().SetPosition(from.position() +
                                   glm::vec3(stride * static_cast<float>(k), 0.0f, 0.0f));
      copy.transform().SetRotation(from.rotation());
      copy.transform().SetLocalScale(from.lossyScale());
      auto& box = copy.AddComponent<eng::BoxCollider>();
      box.SetSize(wall->size());
      box.SetCenter(wall->center());
    }
  }
}

void CountScene(benchmark::State& state, eng::Engine& engine, int characters) {
  state.counters["characters"] = characters;
  state.counters["colliders"] = static_cast<double>(engine.physics().colliders().size());
}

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

/// A frame with all six characters out and the player walking a wide circle. The real
/// school's figure carries the goal beside it (goal_us).
void BM_SchoolFrameHunted(benchmark::State& state) {
  Game game;
  if (game.Hunt(SceneOf(state)) == nullptr) {
    state.SkipWithError("no school was built");
    return;
  }
  game.engine->RunFrame(kFrame);
  for (auto _ : state)
    game.engine->RunFrame(kFrame);
  CountScene(state, *game.engine, kCast);
  if (state.range(0) == 0)
    state.counters["goal_us"] = kGoalMicroseconds;
}
BENCHMARK(BM_SchoolFrameHunted)->Arg(0)->Arg(1)->ArgName("sandbox")->Unit(benchmark::kMicrosecond);

/// The real school's frame with 1 to 10 characters out: each adds about what it costs itself
/// (its agent, sight ray and trigger volume), so the figure should grow in a straight line.
void BM_SchoolFrameCharacters(benchmark::State& state) {
  Game game;
  orbel::GameControllerScript* gc = game.Hunt(orbel::kSchoolScene);
  if (gc == nullptr) {
    state.SkipWithError("no school was built");
    return;
  }
  const int characters = static_cast<int>(state.range(0));
  CastOf(*game.engine, *gc, characters);
  game.engine->RunFrame(kFrame);
  for (auto _ : state)
    game.engine->RunFrame(kFrame);
  CountScene(state, *game.engine, characters);
}
BENCHMARK(BM_SchoolFrameCharacters)
    ->DenseRange(1, 10)
    ->ArgName("characters")
    ->Unit(benchmark::kMicrosecond);

/// The real school's frame with the cast out and its walls doubled and doubled again: only
/// what is moved, what moves and what a ray first meets is worked on, so the figure should grow
/// far more slowly than the walls.
void BM_SchoolFrameWalls(benchmark::State& state) {
  Game game;
  if (game.Hunt(orbel::kSchoolScene) == nullptr) {
    state.SkipWithError("no school was built");
    return;
  }
  MoreWalls(*game.engine, static_cast<int>(state.range(0)) - 1);
  game.engine->RunFrame(kFrame);
  for (auto _ : state)
    game.engine->RunFrame(kFrame);
  CountScene(state, *game.engine, kCast);
}
BENCHMARK(BM_SchoolFrameWalls)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("walls_x")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
