#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/KeyCode.h"

namespace eng {
class Engine;
}

namespace orbel {

/// Random input for soak runs: keys, mouse buttons, motion and wheel, taps and drags of two
/// fingers, typed digits, the gamepad's buttons and sticks and the odd resize, all through the
/// headless device source, as a player mashing everything would. What it finds is what the
/// game does with any input at all: a crash, a sanitizer report, or a freeze with no way out.
///
/// A freeze: the game's time held still (paused, a quiz, a menu's wait) for `kFrozenSeconds`
/// of real time while every key is being pressed. Menus, whose time runs, never count.
class Monkey : public eng::EngineSystem {
 public:
  static constexpr double kFrozenSeconds = 120.0;

  Monkey(eng::Engine& engine, unsigned seed);

  bool frozen() const { return frozen_; }
  std::int64_t frames() const { return frames_; }
  /// The scenes it has been in, in order, each once.
  const std::vector<std::string>& scenesSeen() const { return scenesSeen_; }
  /// One line of JSON: "done", "quit" (the game closed itself) or "frozen", the frames, the
  /// scenes seen and the given hash.
  std::string ReportJson(const std::string& hash, bool quit) const;

  void BeginFrame() override;

 private:
  void PressSomething();

  eng::Engine& engine_;
  std::mt19937 random_;
  std::int64_t frames_ = 0;
  std::vector<eng::KeyCode> held_;
  std::vector<int> fingers_;
  double frozenSince_ = -1.0;
  bool frozen_ = false;
  std::vector<std::string> scenesSeen_;
};

}  // namespace orbel
