// orbel: command line, back end choice and the frame loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/HeadlessDemo.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 300;
  unsigned seed = 0;
  std::string scene;
  std::string dataDir;
  std::string logLevel = "info";
};

eng::log::Level ParseLevel(const std::string& name) {
  if (name == "warning") return eng::log::Level::kWarning;
  if (name == "error") return eng::log::Level::kError;
  if (name == "off") return eng::log::Level::kOff;
  return eng::log::Level::kInfo;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App cli{"Orbel: collect the notebooks, answer the quiz, get out of the school."};
  cli.add_flag("--headless", options.headless, "No window and no sound card; fixed frame time");
  cli.add_option("--frames", options.frames, "Headless: frames to run before quitting")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "Seed for random draws (0 = from the clock)");
  cli.add_option("--scene", options.scene, "Start in the named scene");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences and game files");
  cli.add_option("--log-level", options.logLevel, "info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "orbel: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  eng::log::SetLevel(ParseLevel(options.logLevel));

  eng::EngineConfig config;
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  eng::Engine engine(config);

  orbel::RegisterHeadlessDemo(engine.scenes());
  const std::string start = options.scene.empty() ? orbel::kHeadlessDemoScene : options.scene;
  if (!engine.LoadSceneNow(start)) {
    std::cerr << "orbel: no scene named '" << start << "'\n\n" << cli.help();
    return 2;
  }

  if (!options.headless) {
    eng::log::Warning("The window back end is not built yet; running headless");
  }
  // Headless runs use a fixed frame time so that a seed replays exactly.
  constexpr float kHeadlessFrame = 1.0f / 60.0f;
  for (int frame = 0; frame < options.frames && !engine.application().quitRequested(); ++frame) {
    engine.RunFrame(kHeadlessFrame);
  }
  orbel::PrintHeadlessDemoReport(engine, std::cout);
  return 0;
}
