// orbel: command line, back end choice and the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/LoopbackRecording.h"
#include "bot/Autoplayer.h"
#include "bot/Monkey.h"
#include "bot/StateHash.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/HttpDownloader.h"
#include "engine/platform/sdl/SdlGameLoop.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"
#include "scenes/HeadlessDemo.h"
#include "screens/GameSettings.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 300;
  unsigned seed = 0;
  std::string scene;
  std::string script;
  std::string dataDir;
  std::string assetsDir;
  std::string logLevel = "info";
  eng::WindowOptions window;
  eng::LoopOptions loop;
  eng::OpenAlOptions sound;
  bool autoplay = false;
  bool monkey = false;
  std::string stateDump;
  float autoplayMistakes = 0.0f;
};

/// For telling two runs apart: the state the hash digests, as text.
void WriteStateDump(eng::Engine& engine, const std::string& path) {
  if (path.empty())
    return;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::cerr << "orbel: cannot write the state dump " << path << "\n";
    return;
  }
  const std::string dump = orbel::StateHash::Dump(engine);
  std::fwrite(dump.data(), 1, dump.size(), file);
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App cli{"Orbel: collect the notebooks, answer the quiz, get out of the school."};
  CLI::Option* headless =
      cli.add_flag("--headless", options.headless, "No window and no sound card; fixed frame time");
  CLI::Option* frames =
      cli.add_option("--frames", options.frames,
                     "Frames to run before quitting (headless default 300; windowed: until closed)")
          ->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "Seed for random draws (0 = from the clock)");
  cli.add_option("--script", options.script,
                 "Drive the headless game from this script file (see README, Scripts)")
      ->needs(headless)
      ->excludes(frames);
  cli.add_option("--scene", options.scene, "Start in the named scene");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences and game files");
  cli.add_option("--assets", options.assetsDir,
                 "Folder of the game's data (maps, pictures, sounds)");
  cli.add_option("--log-level", options.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  cli.add_flag("--fullscreen", options.window.fullscreen,
               "Start in desktop fullscreen (F11 toggles)")
      ->excludes(headless);
  bool noVsync = false;
  cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh")->excludes(headless);
  cli.add_option("--width", options.window.width, "Window width [pixels] (default 1280)")
      ->check(CLI::Range(1, 16384))
      ->excludes(headless);
  cli.add_option("--height", options.window.height, "Window height [pixels] (default 720)")
      ->check(CLI::Range(1, 16384))
      ->excludes(headless);
  cli.add_flag("--mouse-as-touch", options.window.mouseAsTouch,
               "Mouse clicks act as touches, to try the touch controls")
      ->excludes(headless);
  CLI::Option* screenshot =
      cli.add_option("--screenshot", options.loop.screenshotPath,
                     "Save frame N (see --at-frame) as this PNG file, then quit")
          ->excludes(headless);
  cli.add_option("--at-frame", options.loop.screenshotFrame,
                 "The frame --screenshot saves (default 60)")
      ->check(CLI::PositiveNumber)
      ->needs(screenshot);
  CLI::Option* autoplay = cli.add_flag(
      "--autoplay", options.autoplay,
      "A bot plays the school (headless: until won, lost or stuck, then one line of JSON)");
  cli.add_option("--autoplay-mistakes", options.autoplayMistakes,
                 "Share of quiz problems the bot answers wrong, 0 to 1 (default 0)")
      ->check(CLI::Range(0.0f, 1.0f))
      ->needs(autoplay);
  CLI::Option* monkey = cli.add_flag(
      "--monkey", options.monkey,
      "Headless: random input on every key, button, finger and stick (soak runs); one line of "
      "JSON at the end");
  monkey->needs(headless)->excludes(autoplay);
  cli.add_option("--state-dump", options.stateDump,
                 "With --autoplay or --monkey: write what the final hash is made of to this file")
      ->needs(headless);
  cli.add_option("--audio-out", options.sound.waveOutFile,
                 "Record the sound into this WAV file instead of playing it (headless: mixed "
                 "in game time, frame by frame)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "orbel: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  // The option is checked against the level names above, so the name is always one of them.
  eng::log::SetLevel(eng::log::LevelNamed(options.logLevel).value_or(eng::log::Level::kInfo));
  if (frames->count() > 0)
    options.loop.maxFrames = options.frames;
  if (options.autoplay && frames->count() == 0)
    options.frames = orbel::kAutoplayFrameLimit;

  eng::EngineConfig config;
  config.dataDir = options.dataDir;
  config.assetsDir = options.assetsDir;
  config.seed = options.seed;
  eng::Engine engine(config);
  orbel::GameSetup setup(engine);
  // Without its data the game has nothing to show; say where it looked before any window opens.
  if (const std::string missing = setup.MissingAssets(); !missing.empty()) {
    std::cerr << "orbel: " << missing << "\n";
    return 1;
  }
  // The player's settings from the last run; the command line's display flags win over them.
  const orbel::GameSettings& settings = setup.Prepare();
  options.window.fullscreen = options.window.fullscreen || settings.fullscreen;
  options.window.vsync = settings.vsync && !noVsync;

  // A script is read whole before anything runs, so a bad line costs no time; it may name the
  // scene it plays in.
  std::optional<orbel::Script> script;
  if (!options.script.empty()) {
    std::vector<std::string> errors;
    script = orbel::ScriptParser::ParseFile(options.script, errors);
    if (!script) {
      for (const std::string& error : errors)
        std::cerr << "orbel: " << error << "\n";
      return 2;
    }
    if (!script->scene.empty())
      options.scene = script->scene;
  }

  // A headless run can record its sound, mixed frame by frame in game time.
  if (options.headless && !options.sound.waveOutFile.empty()) {
    eng::OpenAlOptions loopback;
    loopback.loopback = true;
    std::string error;
    auto backend = eng::OpenAlAudioBackend::Open(loopback, &error);
    if (backend == nullptr) {
      std::cerr << "orbel: cannot record the sound: " << error << "\n";
      return 1;
    }
    eng::OpenAlAudioBackend& mixer = *backend;
    engine.audio().SetBackend(std::move(backend));
    auto& recording = engine.AddSystem<orbel::LoopbackRecording>(engine, mixer);
    if (!recording.Open(options.sound.waveOutFile.string(), &error)) {
      std::cerr << "orbel: cannot record the sound: " << error << "\n";
      return 1;
    }
  }
  const orbel::PlayMode mode = options.autoplay   ? orbel::PlayMode::kAutoplay
                               : options.headless ? orbel::PlayMode::kHeadless
                                                  : orbel::PlayMode::kWindow;
  const std::string start = orbel::GameSetup::StartScene(options.scene, mode);
  // A school whose map is bad cannot be played: say what is wrong with it before a window opens
  // for nothing.
  if (const std::string fault = setup.CheckMap(start); !fault.empty()) {
    std::cerr << "orbel: " << fault << "\n";
    return 1;
  }

  // The window opens before the scene loads, so the renderer sees the scene from its start.
  eng::SdlWindow window;
  if (!options.headless) {
    std::string error;
    if (!window.Open(options.window, &error)) {
      std::cerr << "orbel: cannot open the window: " << error << "\n"
                << "Run with --headless, or set SDL_VIDEODRIVER=offscreen to render without a "
                   "display.\n";
      return 1;
    }
    // Without a display SDL quietly falls back to its offscreen driver: fine for a screenshot
    // or a fixed run, but an interactive run would go on forever with nothing to see.
    const bool offscreenAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const bool endsByItself = !options.loop.screenshotPath.empty() || options.loop.maxFrames > 0;
    if (window.videoDriver() == "offscreen" && !offscreenAsked && !endsByItself) {
      std::cerr << "orbel: no display found, so the window could not be shown.\n"
                << "Run with --headless, or with --screenshot FILE (or --frames N) and "
                   "SDL_VIDEODRIVER=offscreen to render without a display.\n";
      return 1;
    }
    setup.PrepareForPlayer(options.sound);
    // Pictures decode from the first scene on, the start scene included.
    engine.render().SetImageDecoder(eng::SdlImageDecoder{});
  }
  // A headless bot or monkey run replays exactly from its seed: no download may arrive a frame
  // sooner or later on a faster machine or network.
  if (options.headless && (options.autoplay || options.monkey))
    eng::HttpDownloader::For(engine).SetOffline(true);
  orbel::Autoplayer* bot = nullptr;
  if (options.autoplay) {
    orbel::AutoplayOptions play;
    play.mistakes = options.autoplayMistakes;
    play.seed = engine.random().seed();
    // In the window the bot is a demo loop: after a game it starts the next from the menu.
    play.attract = !options.headless;
    bot = &setup.AddBot(play);
  }
  orbel::Monkey* mashing = nullptr;
  if (options.monkey)
    mashing = &setup.AddMonkey();
  if (!setup.Start(start)) {
    if (script) {
      std::cerr << "orbel: " << options.script << ": no scene named '" << start << "'\n";
      return 2;
    }
    std::cerr << "orbel: no scene named '" << start << "'\n\n" << cli.help();
    return 2;
  }

  if (!options.headless) {
    eng::SdlGameLoop loop(engine, window, options.window.mouseAsTouch);
    loop.SetRenderer(std::make_unique<eng::GlRenderer>());
    return loop.Run(options.loop);
  }
  if (script) {
    orbel::ScriptRunner runner(engine, std::cout);
    const int status = runner.Run(*script);
    std::cout.flush();
    if (status != 0) {
      std::cerr << "orbel: " << runner.failure() << "\n";
      return status;
    }
    std::cerr << "orbel: " << options.script << ": passed (" << runner.checksPassed() << " checks, "
              << runner.framesRun() << " frames)\n";
    return 0;
  }
  // Headless runs use a fixed frame time so that a seed replays exactly.
  constexpr float kHeadlessFrame = orbel::ScriptRunner::kFrameTime;
  if (bot != nullptr) {
    for (int frame = 0; frame < options.frames && !engine.application().quitRequested() &&
                        bot->result() == orbel::Autoplayer::Result::kPlaying;
         ++frame) {
      engine.RunFrame(kHeadlessFrame);
    }
    WriteStateDump(engine, options.stateDump);
    // The last line is the run's record, for scripts to read.
    std::cout << bot->ReportJson(orbel::StateHash::Of(engine)) << std::endl;
    return bot->result() == orbel::Autoplayer::Result::kWon ? 0 : 1;
  }
  if (mashing != nullptr) {
    for (int frame = 0;
         frame < options.frames && !engine.application().quitRequested() && !mashing->frozen();
         ++frame) {
      engine.RunFrame(kHeadlessFrame);
    }
    WriteStateDump(engine, options.stateDump);
    std::cout << mashing->ReportJson(orbel::StateHash::Of(engine),
                                     engine.application().quitRequested())
              << std::endl;
    return mashing->frozen() ? 1 : 0;
  }
  for (int frame = 0; frame < options.frames && !engine.application().quitRequested(); ++frame) {
    engine.RunFrame(kHeadlessFrame);
  }
  orbel::PrintHeadlessDemoReport(engine, std::cout);
  return 0;
}
