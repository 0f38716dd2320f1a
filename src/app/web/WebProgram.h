#pragma once

#include <memory>
#include <string>

#include "app/LaunchQuery.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebStorage.h"

namespace eng {
class Engine;
class WebGameLoop;
}  // namespace eng

namespace orbel {

/// The game in a browser page, from the first animation frame to the page's end. It reads what
/// the address asks for, makes the canvas' WebGL 2 context, and brings in the stored files of
/// the data folder; only once they are there does it make the engine (so the stored settings
/// are read), set the game up as the desktop does (`GameSetup`) and start the scene. Then each
/// animation frame is one frame of the game.
///
/// Whatever stops it (a bad address, no WebGL 2, no game data, an unknown scene, a broken map,
/// the game quitting) is shown on the page instead of a frozen canvas.
class WebProgram {
 public:
  /// Where the page's package puts the game's data and where the stored files go.
  static constexpr const char* kAssetsDir = "/assets";
  static constexpr const char* kDataDir = "/data";

  /// `search` is the page address' query (location.search).
  explicit WebProgram(const std::string& search);
  ~WebProgram();
  WebProgram(const WebProgram&) = delete;
  WebProgram& operator=(const WebProgram&) = delete;

  /// One animation frame.
  void Frame();

  /// The state for the test hook (see TestStateReport); the text stays valid until the next
  /// call.
  const char* TestState();

 private:
  enum class Phase { kLoadingFiles, kRunning, kStopped };

  void StartGame();
  void Stop(const std::string& message);

  Phase phase_ = Phase::kLoadingFiles;
  LaunchQuery query_;
  eng::WebStorage storage_{kDataDir};
  eng::WebCanvas canvas_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::WebGameLoop> loop_;
  bool firstFrameShown_ = false;
  std::string state_;
};

}  // namespace orbel
