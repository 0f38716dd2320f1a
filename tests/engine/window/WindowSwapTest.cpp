// The window's swap paces the program to the picture: on an offscreen surface nothing else
// does, and every frame the program ran ahead kept its draws alive in the driver (the window
// program grew by megabytes a frame).
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "support/TempDir.h"

namespace eng {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

/// A scene that is slow to draw and quick to update: many see-through layers over the whole
/// view, each blended, so a program that does not wait is soon frames ahead of the picture.
void BuildLayers(Engine& engine, int layers) {
  GameObject& cameraObject = engine.CreateObject("Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>();
  auto glass = Material::Make("glass", Texture::Solid(200, 220, 255), glm::vec4(1, 1, 1, 0.1f));
  glass->unlit = true;
  for (int i = 0; i < layers; ++i) {
    GameObject& o = engine.CreateObject("Layer");
    o.transform().SetPosition({0, 0, 2.0f + 0.01f * static_cast<float>(i)});
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.mesh = MeshKind::kQuad;
    mesh.size = {20, 20, 1};
    mesh.material = glass;
  }
}

TEST(WindowSwap, ReturnsOnlyOnceTheFrameBeforeIsDrawn) {
  SdlWindow window;
  OpenOffscreenWindow(window, kWidth, kHeight);
  if (::testing::Test::IsSkipped())
    return;
  GlRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  test::TempDir dir;
  EngineConfig config;
  config.dataDir = dir.path().string();
  {
    Engine engine(config);
    engine.render().SetScreenSize(kWidth, kHeight);
    BuildLayers(engine, 80);

    // A fence of the test's own after each frame's draws: once the next swap has returned, the
    // driver must have finished it.
    GLsync previous = nullptr;
    int behind = 0;
    constexpr int kFrames = 60;
    for (int frame = 0; frame < kFrames; ++frame) {
      engine.RunFrame(1.0f / 60.0f);
      renderer.Draw(engine, kWidth, kHeight);
      GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      window.SwapBuffers();
      if (previous != nullptr) {
        GLint status = 0;
        glGetSynciv(previous, GL_SYNC_STATUS, 1, nullptr, &status);
        if (status != GL_SIGNALED)
          ++behind;
        glDeleteSync(previous);
      }
      previous = drawn;
    }
    glDeleteSync(previous);
    EXPECT_EQ(renderer.lastFrame().instances, 80);
    EXPECT_EQ(behind, 0) << "of " << kFrames - 1
                         << " swaps, these returned before the frame before them was drawn";
  }
  renderer.Shutdown();
  window.Close();
}

}  // namespace
}  // namespace eng
