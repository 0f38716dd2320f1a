#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "input/InputManager.h"
#include "support/TempDir.h"

namespace orbel::test {

/// An engine over a scratch data folder that is removed afterwards.
class InputWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  InputWorld() : engine(Config(dir_)) {}

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(kDt);
  }

  /// Objects of the loaded scene with this name, whether active or not.
  int CountNamed(std::string_view name) {
    int count = 0;
    for (const auto& o : engine.activeScene().objects()) {
      if (o->name() == name)
        ++count;
    }
    return count;
  }

 private:
  using TempDir = eng::test::TempDir;

  static eng::EngineConfig Config(const TempDir& dir) {
    eng::EngineConfig cfg;
    cfg.dataDir = dir.path();
    cfg.seed = 1;
    return cfg;
  }

  TempDir dir_;  // made before the engine, removed after it

 public:
  eng::Engine engine;
};

}  // namespace orbel::test
