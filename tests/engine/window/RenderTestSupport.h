#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"

namespace eng::test {

/// A hidden offscreen window with the GL renderer and an engine whose screen matches it. Tests
/// build objects, call `Frame()` and read the picture with `At` (pixels from the bottom left,
/// like the UI). Skips when no GL context can be made.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    // SDL reads this when video starts: render without a display, also on desktops.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    if (!window.Open(options, &error))
      GTEST_SKIP() << "No GL context here: " << error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    initialised = true;
    engine.render().SetScreenSize(kWidth, kHeight);
    engine.render().settings().flickerAmount = 0.0f;
  }

  void TearDown() override {
    if (initialised)
      renderer.Shutdown();
    window.Close();
  }

  /// A camera at `position` looking along `forward`, clearing to `clear`.
  Camera& MakeCamera(glm::vec3 position = glm::vec3(0.0f), glm::vec3 forward = glm::vec3(0, 0, 1),
                     glm::vec4 clear = glm::vec4(0, 0, 0, 1)) {
    GameObject& o = engine.CreateObject("Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(position);
    o.transform().LookAt(position + forward);
    auto& camera = o.AddComponent<Camera>();
    camera.clearColor = clear;
    return camera;
  }

  MeshRenderer& MakeMesh(MeshKind kind, glm::vec3 position, glm::vec3 size,
                         std::shared_ptr<Material> material) {
    GameObject& o = engine.CreateObject("Mesh");
    o.transform().SetPosition(position);
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.mesh = kind;
    mesh.size = size;
    mesh.material = std::move(material);
    return mesh;
  }

  static std::shared_ptr<Material> Unlit(glm::vec4 color,
                                         std::shared_ptr<Texture> texture = nullptr) {
    auto m = Material::Make("unlit", std::move(texture), color);
    m->unlit = true;
    return m;
  }

  /// Runs an engine frame, draws it and reads the picture back.
  void Frame(float dt = 1.0f / 60.0f) {
    engine.RunFrame(dt);
    const glm::ivec2 size = window.drawableSize();
    renderer.Draw(engine, size.x, size.y);
    pixels = window.ReadPixels(&readWidth, &readHeight);
  }

  /// RGB of the pixel `x`, `y` from the bottom left of the last frame.
  glm::ivec3 At(int x, int y) const {
    const int row = readHeight - 1 - y;
    const size_t i = static_cast<size_t>((row * readWidth + x) * 4);
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  glm::ivec3 Centre() const { return At(readWidth / 2, readHeight / 2); }

  /// Pixels in the rectangle [x0, x1) x [y0, y1) whose colour differs from `background` by
  /// more than `tolerance` in some channel.
  int CountDifferent(int x0, int y0, int x1, int y1, glm::ivec3 background,
                     int tolerance = 24) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const glm::ivec3 d = glm::abs(At(x, y) - background);
        if (d.x > tolerance || d.y > tolerance || d.z > tolerance)
          ++count;
      }
    }
    return count;
  }

  Engine engine;
  SdlWindow window;
  GlRenderer renderer;
  bool initialised = false;
  std::vector<std::uint8_t> pixels;
  int readWidth = 0;
  int readHeight = 0;
};

/// Channels within `tolerance` of each other.
inline ::testing::AssertionResult Near(glm::ivec3 actual, glm::ivec3 expected, int tolerance = 3) {
  const glm::ivec3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
         << expected.x << ", " << expected.y << ", " << expected.z << ") within " << tolerance;
}

}  // namespace eng::test
