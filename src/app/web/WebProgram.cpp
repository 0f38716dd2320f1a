#include "app/web/WebProgram.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/GameSetup.h"
#include "app/TestStateReport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/web/WebGameLoop.h"
#include "engine/platform/web/WebPage.h"
#include "engine/render/gl/GlRenderer.h"

namespace orbel {

WebProgram::WebProgram(const std::string& search) {
  std::string error;
  std::optional<LaunchQuery> query = LaunchQuery::Parse(search, &error);
  if (!query) {
    Stop("The game cannot start from this address:\n" + error);
    return;
  }
  query_ = std::move(*query);
  eng::log::SetLevel(query_.logLevel);
  for (const std::string& name : query_.ignored)
    eng::log::Info("The address' '{}' is not the game's; left alone", name);

  if (!canvas_.Open(&error)) {
    Stop("The game needs WebGL 2, which this browser does not offer here: " + error);
    return;
  }
  // The engine reads the stored settings when it is made, so it waits for the files.
  storage_.BeginLoad();
}

WebProgram::~WebProgram() = default;

void WebProgram::Frame() {
  switch (phase_) {
    case Phase::kLoadingFiles:
      if (storage_.loaded())
        StartGame();
      break;
    case Phase::kRunning:
      loop_->RunFrame(emscripten_performance_now());
      if (!firstFrameShown_) {
        firstFrameShown_ = true;
        eng::WebPage::MarkFirstFrame();
      }
      if (engine_->application().quitRequested())
        Stop("The game has ended. Reload the page to play again.");
      break;
    case Phase::kStopped:
      // Nothing more to run: the page keeps its message and answers the test hook.
      emscripten_cancel_main_loop();
      break;
  }
}

void WebProgram::StartGame() {
  if (const std::string error = storage_.loadError(); !error.empty())
    eng::log::Warning("Settings and saved files will not be kept: {}", error);

  eng::EngineConfig config;
  config.dataDir = kDataDir;
  config.assetsDir = kAssetsDir;
  config.seed = query_.seed;
  engine_ = std::make_unique<eng::Engine>(config);
  GameSetup setup(*engine_);
  if (const std::string missing = setup.MissingAssets(); !missing.empty()) {
    Stop("The game's data did not come with the page: " + missing);
    return;
  }
  const GameSettings& settings = setup.Prepare();
  // Fullscreen is granted only in a gesture; the loop asks at the first one.
  engine_->devices().screen().fullScreen = settings.fullscreen;

  const std::string start = GameSetup::StartScene(query_.scene, PlayMode::kWindow);
  if (!setup.HasScene(start)) {
    Stop("There is no scene named '" + start +
         "'. Leave 'scene' out of the address to start "
         "at the beginning.");
    return;
  }
  if (const std::string fault = setup.CheckMap(start); !fault.empty()) {
    Stop(fault);
    return;
  }
  setup.PrepareForPlayer(eng::OpenAlOptions{});

  // The loop (and its renderer) comes before the scene, so the renderer sees it from its start.
  loop_ = std::make_unique<eng::WebGameLoop>(*engine_, canvas_, &storage_);
  std::string error;
  if (!loop_->SetRenderer(std::make_unique<eng::GlRenderer>(), &error)) {
    Stop("The game cannot draw here: " + error);
    return;
  }
  if (!setup.Start(start)) {
    Stop("The scene '" + start + "' could not be started.");
    return;
  }
  phase_ = Phase::kRunning;
}

void WebProgram::Stop(const std::string& message) {
  eng::WebPage::ShowMessage(message);
  // A game that ran goes quiet: one last frame puts the pause on its sound. The
  // canvas keeps its last picture; the page stays for the message and the test hook.
  if (phase_ == Phase::kRunning) {
    engine_->audio().SetListenerPause(true);
    loop_->RunFrame(emscripten_performance_now());
  }
  phase_ = Phase::kStopped;
}

const char* WebProgram::TestState() {
  PageFacts page;
  const bool running = phase_ == Phase::kRunning && loop_ != nullptr;
  page.hidden = running ? loop_->pageHidden() : eng::WebPage::Hidden();
  page.focused = running ? loop_->pageFocused() : !page.hidden;
  page.audioUnlocked = eng::OpenAlAudioBackend::OutputRunning();
  page.fullscreen = canvas_.isOpen() && canvas_.fullscreen();
  eng::WebPage::CanvasOffset(&page.cssLeft, &page.cssTop);
  const eng::CanvasSize& size = canvas_.size();
  page.cssWidth = size.cssWidth;
  page.cssHeight = size.cssHeight;
  page.pixelRatio = size.pixelRatio;
  page.drawingHeight = size.height;
  if (loop_) {
    page.frameMs = loop_->timings().meanWorkMs();
    page.engineMs = loop_->timings().meanEngineMs();
    page.drawMs = loop_->timings().meanDrawMs();
    page.fps = loop_->timings().framesPerSecond(emscripten_performance_now());
  }
  state_ = TestStateReport::Json(running ? engine_.get() : nullptr, page);
  return state_.c_str();
}

}  // namespace orbel
