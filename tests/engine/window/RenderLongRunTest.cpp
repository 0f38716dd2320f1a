// The GL renderer over hundreds of frames of a scene whose labels and pictures keep changing:
// what it holds in GL (textures, buffers, vertex arrays) stays bounded, so a long game does not
// grow.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WindowOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace eng {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

/// GL objects alive in the context, found by asking GL about every name up to one past the
/// highest handed out so far.
struct LiveGlObjects {
  int textures = 0;
  int buffers = 0;
  int vertexArrays = 0;

  static LiveGlObjects Count() {
    GLuint probe[3] = {0, 0, 0};
    glGenTextures(1, &probe[0]);
    glGenBuffers(1, &probe[1]);
    glGenVertexArrays(1, &probe[2]);
    // Names are not always handed out in order: look a little past the newest one.
    const GLuint last = std::max({probe[0], probe[1], probe[2]}) + 64;
    glDeleteTextures(1, &probe[0]);
    glDeleteBuffers(1, &probe[1]);
    glDeleteVertexArrays(1, &probe[2]);
    LiveGlObjects live;
    for (GLuint name = 1; name <= last; ++name) {
      live.textures += glIsTexture(name) == GL_TRUE ? 1 : 0;
      live.buffers += glIsBuffer(name) == GL_TRUE ? 1 : 0;
      live.vertexArrays += glIsVertexArray(name) == GL_TRUE ? 1 : 0;
    }
    return live;
  }
};

std::vector<std::uint8_t> Checker(int frame) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 16 * 16; ++i) {
    const auto v = static_cast<std::uint8_t>(((i + frame) % 2) * 255);
    rgba.insert(rgba.end(), {v, v, v, 255});
  }
  return rgba;
}

class RenderLongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenOffscreenWindow(window, kWidth, kHeight);
    if (IsSkipped())
      return;
    std::string error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    initialised = true;
    EngineConfig config;
    config.dataDir = dir.path().string();
    engine = std::make_unique<Engine>(config);
    engine->render().SetScreenSize(kWidth, kHeight);
  }

  void TearDown() override {
    engine.reset();
    if (initialised)
      renderer.Shutdown();
    window.Close();
  }

  /// A box in view, and a canvas with a label that never changes, one that changes every
  /// frame (a frame counter), one that changes now and then (a clock), a picture redrawn every
  /// frame and a picture replaced by a new one every few frames.
  void BuildScene() {
    GameObject& cameraObject = engine->CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    GameObject& box = engine->CreateObject("Box");
    box.transform().SetPosition({0, 0, 4});
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.material = Material::Make("box", Texture::Solid(120, 80, 60));

    canvas = &engine->CreateObject("Canvas");
    auto& c = canvas->AddComponent<Canvas>();
    c.scaleMode = CanvasScaleMode::kConstantPixelSize;
    canvas->AddComponent<RectTransform>();
    title = &Label("Title", {10, 200});
    title->text = "Notebooks";
    counter = &Label("Counter", {10, 160});
    clock = &Label("Clock", {10, 120});
    redrawn = &Picture("Redrawn", {200, 10});
    redrawn->texture = std::make_shared<Texture>(16, 16, Checker(0), "redrawn");
    replaced = &Picture("Replaced", {260, 10});
  }

  Text& Label(const std::string& name, glm::vec2 corner) {
    auto& text = Rectangle(name, corner, {200, 30}).AddComponent<Text>();
    text.fontSize = 20;
    text.color = glm::vec4(1.0f);
    return text;
  }
  RawImage& Picture(const std::string& name, glm::vec2 corner) {
    return Rectangle(name, corner, {40, 40}).AddComponent<RawImage>();
  }
  GameObject& Rectangle(const std::string& name, glm::vec2 corner, glm::vec2 size) {
    GameObject& o = engine->CreateObject(name);
    o.transform().SetParent(&canvas->transform());
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = glm::vec2(0.0f);
    r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    return o;
  }

  /// The frame `frame` as the window program runs it: the game's changes, update, draw, swap.
  void Frame(int frame) {
    counter->text = "Frame " + std::to_string(frame);
    clock->text = "0:" + std::to_string(frame / 7);
    redrawn->texture->SetPixels(16, 16, Checker(frame));
    if (frame % 3 == 0) {
      const auto shade = static_cast<std::uint8_t>(frame % 256);
      replaced->texture = Texture::Solid(shade, 100, 200, 255, "replaced");
    }
    engine->RunFrame(1.0f / 60.0f);
    renderer.Draw(*engine, kWidth, kHeight);
    window.SwapBuffers();
  }

  test::TempDir dir;
  SdlWindow window;
  GlRenderer renderer;
  bool initialised = false;
  std::unique_ptr<Engine> engine;
  GameObject* canvas = nullptr;
  Text* title = nullptr;
  Text* counter = nullptr;
  Text* clock = nullptr;
  RawImage* redrawn = nullptr;
  RawImage* replaced = nullptr;
};

TEST_F(RenderLongRun, GlObjectsAndCachesStayBoundedWhileLabelsAndPicturesChange) {
  BuildScene();
  // Two equally long stretches of the same churn: whatever the caches keep for a while is
  // there in both, while anything kept for good would pile up and make the second one higher.
  constexpr int kStretch = 360;
  LiveGlObjects peak[2];
  std::size_t peakStrings[2] = {0, 0};
  std::size_t peakTextures[2] = {0, 0};
  LiveGlObjects first;
  for (int frame = 0; frame < 2 * kStretch; ++frame) {
    Frame(frame);
    const int half = frame / kStretch;
    if (frame % 4 == 0) {
      const LiveGlObjects live = LiveGlObjects::Count();
      if (frame == 0)
        first = live;
      peak[half].textures = std::max(peak[half].textures, live.textures);
      peak[half].buffers = std::max(peak[half].buffers, live.buffers);
      peak[half].vertexArrays = std::max(peak[half].vertexArrays, live.vertexArrays);
    }
    peakStrings[half] = std::max(peakStrings[half], renderer.text().size());
    peakTextures[half] = std::max(peakTextures[half], renderer.textures().size());
  }
  // All of it was drawn: the box, the three labels and the two pictures.
  ASSERT_EQ(renderer.lastFrame().instances, 1);
  ASSERT_EQ(renderer.lastFrame().uiQuads, 5);
  EXPECT_GT(peakStrings[0], 3u) << "the changing labels made no new text";

  EXPECT_LE(peak[1].textures, peak[0].textures + 2);
  EXPECT_LE(peakStrings[1], peakStrings[0] + 2);
  EXPECT_LE(peakTextures[1], peakTextures[0] + 2);
  // Meshes and the UI reuse their buffers and vertex arrays: no frame adds any.
  EXPECT_EQ(peak[0].buffers, first.buffers);
  EXPECT_EQ(peak[1].buffers, first.buffers);
  EXPECT_EQ(peak[0].vertexArrays, first.vertexArrays);
  EXPECT_EQ(peak[1].vertexArrays, first.vertexArrays);
  // Once the churn stops, the caches let go of everything but what the still scene shows.
  for (int frame = 0; frame < kStretch; ++frame) {
    engine->RunFrame(1.0f / 60.0f);
    renderer.Draw(*engine, kWidth, kHeight);
    window.SwapBuffers();
  }
  EXPECT_EQ(renderer.text().size(), 3u);      // the three labels as they last read
  EXPECT_EQ(renderer.textures().size(), 3u);  // the box's, the two pictures' last ones
  EXPECT_LE(LiveGlObjects::Count().textures, first.textures + 2);
}

}  // namespace
}  // namespace eng
