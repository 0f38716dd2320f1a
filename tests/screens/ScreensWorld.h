#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"
#include "support/TempDir.h"

namespace orbel::test {

/// An engine over a scratch data folder with the game's scene list registered the way the
/// program does it: the screens first, then the sandbox school. The game's data comes from
/// `assetsDir`, or from where the program would look when it is empty.
class ScreensWorld {
 public:
  /// Exact in binary, so countdowns end on a known frame.
  static constexpr float kDt = 0.125f;

  explicit ScreensWorld(const std::string& assetsDir = {}) : engine(Config(dir_, assetsDir)) {
    RegisterScreens(engine.scenes());
    RegisterSandbox(engine.scenes());
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(dt);
  }

  /// Loads a scene now and runs its first frame (its `Start` calls).
  void Open(const std::string& name) {
    ASSERT_TRUE(engine.LoadSceneNow(name)) << name;
    Frames(1);
  }

  eng::HeadlessDeviceSource& source() { return *engine.devices().headless(); }
  std::string sceneName() { return engine.activeScene().name(); }
  bool quit() { return engine.application().quitRequested(); }

  eng::GameObject& Object(const std::string& name) {
    eng::GameObject* o = engine.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  /// The text of the label on the named object (empty when there is none).
  std::string TextOf(const std::string& name) {
    eng::GameObject* o = engine.Find(name);
    const eng::Text* text = o != nullptr ? o->GetComponent<eng::Text>() : nullptr;
    return text != nullptr ? text->text : std::string();
  }
  /// A finger pressed and lifted on the middle of the named widget, a frame each.
  void Tap(const std::string& name) {
    const glm::vec2 p = Object(name).GetComponent<eng::RectTransform>()->worldRect().center();
    source().BeginTouch(0, p);
    Frames(1);
    source().EndTouch(0);
    Frames(1);
  }

  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  static eng::EngineConfig Config(const eng::test::TempDir& dir, const std::string& assetsDir) {
    eng::EngineConfig config;
    config.dataDir = dir.path().string();
    config.assetsDir = assetsDir;
    config.seed = 11;
    return config;
  }

  eng::test::TempDir dir_;  // made before the engine, removed after it

 public:
  eng::Engine engine;
};

}  // namespace orbel::test
