// Frames per second of the GL renderer on whatever GL the machine has (Mesa's llvmpipe on a
// machine without a GPU): the visual demo scene, a school of 2000 textured boxes with a quad
// and a label, and the game's school with its pictures, all at 1280 x 720. Each frame is the
// engine's frame, the draw and the swap, as in the window program; the swap waits for the
// frame before it, so the count is of frames drawn, not merely queued. Renders offscreen unless
// SDL_VIDEODRIVER says otherwise.
//
//   build-*/bench_render --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// and read the median's "fps" counter.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"
#include "scenes/VisualDemo.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// A scratch folder for the engine's preferences and files, so a run leaves the player's
/// own alone.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbel-bench-render-XXXXXX").string();
    path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path.empty())
      std::filesystem::remove_all(path, ignored);
  }
  eng::EngineConfig Config() const {
    eng::EngineConfig config;
    config.dataDir = path;
    return config;
  }
};

/// A hidden 1280 x 720 window with the renderer, for one benchmark run.
struct Stage {
  ScratchDir dir;
  eng::Engine engine{dir.Config()};
  eng::SdlWindow window;
  eng::GlRenderer renderer;
  bool ready = false;

  explicit Stage(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::log::SetLevel(eng::log::Level::kWarning);
    eng::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, &error) || !renderer.Init(&error)) {
      state.SkipWithError(("no GL: " + error).c_str());
      return;
    }
    engine.render().SetScreenSize(kWidth, kHeight);
    ready = true;
  }
  ~Stage() {
    if (ready)
      renderer.Shutdown();
  }

  void Frame() {
    engine.RunFrame(1.0f / 60.0f);
    renderer.Draw(engine, kWidth, kHeight);
    window.SwapBuffers();
  }

  void Run(benchmark::State& state) {
    if (!ready)
      return;
    for (int i = 0; i < 5; ++i)
      Frame();  // uploads and first-use costs out of the way
    for (auto _ : state)
      Frame();
    glFinish();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.lastFrame().sceneDraws + renderer.lastFrame().uiDraws;
    state.counters["instances"] = renderer.lastFrame().instances;
  }
};

void BM_VisualDemoFrame(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready)
    return;
  orbel::RegisterVisualDemo(stage.engine.scenes());
  stage.engine.LoadSceneNow(orbel::kVisualDemoScene);
  stage.Run(state);
}
BENCHMARK(BM_VisualDemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoxesFrame(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready)
    return;
  eng::Engine& engine = stage.engine;
  auto& cameraObject = engine.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 0, -40});
  cameraObject.AddComponent<eng::Camera>();

  // A school of boxes in four materials, all in view.
  std::shared_ptr<eng::Material> materials[4];
  for (int m = 0; m < 4; ++m) {
    const auto shade = static_cast<std::uint8_t>(80 + 40 * m);
    materials[m] = eng::Material::Make("box", eng::Texture::Solid(shade, 120, 200 - shade));
  }
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& o = engine.CreateObject("Box");
    o.transform().SetPosition({static_cast<float>(i % 50) - 25.0f,
                               static_cast<float>((i / 50) % 40) * 0.8f - 16.0f,
                               static_cast<float>(i / 2000) * 2.0f});
    o.transform().SetEulerAngles(
        {static_cast<float>(i * 7 % 360), static_cast<float>(i * 13 % 360), 0});
    auto& mesh = o.AddComponent<eng::MeshRenderer>();
    mesh.size = glm::vec3(0.6f);
    mesh.material = materials[i % 4];
  }
  auto& quad = engine.CreateObject("Quad");
  quad.transform().SetPosition({0, 0, 5});
  auto& quadMesh = quad.AddComponent<eng::MeshRenderer>();
  quadMesh.mesh = eng::MeshKind::kQuad;
  quadMesh.size = {60, 40, 1};
  quadMesh.material = eng::Material::Make("back", eng::Texture::Solid(40, 40, 60));

  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  canvas.AddComponent<eng::RectTransform>();
  auto& label = engine.CreateObject("Label");
  label.transform().SetParent(&canvas.transform());
  auto& rect = label.AddComponent<eng::RectTransform>();
  rect.sizeDelta = {600, 60};
  auto& text = label.AddComponent<eng::Text>();
  text.text = "2000 boxes";
  text.fontSize = 40;
  text.color = glm::vec4(1.0f);
  stage.Run(state);
}
BENCHMARK(BM_BoxesFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The game's school as the window program draws it at its start: decoded pictures on walls,
/// floors and the cast, fog and the flickering light.
void BM_SchoolFrame(benchmark::State& state) {
  Stage stage(state);
  if (!stage.ready)
    return;
  eng::Engine& engine = stage.engine;
  engine.render().SetImageDecoder(eng::SdlImageDecoder{});
  orbel::RegisterScreens(engine.scenes());
  orbel::RegisterSandbox(engine.scenes());
  if (!engine.LoadSceneNow(orbel::kSchoolScene)) {
    state.SkipWithError("the school did not load (assets not found?)");
    return;
  }
  stage.Run(state);
  state.counters["textures"] = static_cast<double>(stage.renderer.textures().size());
  state.counters["goal_fps"] = 60;  // at 1280x720 on two cores
}
BENCHMARK(BM_SchoolFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
