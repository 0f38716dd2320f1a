// The renderer as the browser build runs it, tried on the desktop: a GLES 3.0 context (WebGL 2
// is GLES 3.0, so the shaders take their "300 es" form), text set by stb_truetype and pictures
// decoded by stb_image. The school must look as it does on desktop GL with SDL_ttf and
// SDL_image, give or take the glyphs' edges.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "engine/render/stb/StbImageDecoder.h"
#include "engine/render/stb/StbTextRasterizer.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"

namespace eng::test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

struct Picture {
  bool made = false;
  bool gles = false;
  std::string skipped;  // why no picture was made
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

/// The school's first frames, on a GLES context or desktop GL, with the web build's text and
/// pictures (stb) or the desktop's (SDL_ttf, SDL_image).
Picture DrawSchool(bool gles, bool stbLibraries) {
  Picture picture;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlWindow window;
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.hidden = true;
  options.vsync = false;
  options.preferGles = gles;
  std::string error;
  if (!window.Open(options, &error)) {
    picture.skipped = "no GL window here: " + error;
    return picture;
  }
  picture.gles = window.gles();
  GlRenderer renderer;
  if (stbLibraries)
    renderer.SetTextRasterizer(std::make_unique<StbTextRasterizer>());
  if (!renderer.Init(&error)) {
    picture.skipped = "the renderer did not start: " + error;
    return picture;
  }
  {
    Engine engine;
    engine.render().SetScreenSize(kWidth, kHeight);
    if (stbLibraries)
      engine.render().SetImageDecoder(StbImageDecoder{});
    else
      engine.render().SetImageDecoder(SdlImageDecoder{});
    orbel::RegisterScreens(engine.scenes());
    orbel::RegisterSandbox(engine.scenes());
    if (engine.LoadSceneNow(orbel::kSchoolScene)) {
      engine.render().settings().flickerAmount = 0.0f;
      for (int i = 0; i < 3; ++i) {
        engine.RunFrame(1.0f / 60.0f);
        const glm::ivec2 size = window.drawableSize();
        renderer.Draw(engine, size.x, size.y);
      }
      picture.rgba = window.ReadPixels(&picture.width, &picture.height);
      picture.made = true;
    } else {
      picture.skipped = "the school did not load";
    }
  }
  renderer.Shutdown();
  window.Close();
  return picture;
}

/// How two pictures of one size differ: the share of pixels off by more than 8 levels in some
/// channel, and the mean difference per channel.
struct Difference {
  double differing = 0.0;
  double mean = 0.0;
};

Difference Compare(const Picture& a, const Picture& b) {
  long differing = 0;
  double total = 0.0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]});
      worst = std::max(worst, d);
      total += d;
    }
    differing += worst > 8;
  }
  const double pixels = static_cast<double>(a.rgba.size() / 4);
  return {static_cast<double>(differing) / pixels, total / (3.0 * pixels)};
}

TEST(RenderWebPathTest, TheSchoolOnGlesLooksAsOnDesktopGlAndSoWithTheWebBuildsLibraries) {
  const Picture desktop = DrawSchool(false, false);
  if (!desktop.made)
    GTEST_SKIP() << desktop.skipped;
  const Picture gles = DrawSchool(true, false);
  ASSERT_TRUE(gles.made) << gles.skipped;
  if (!gles.gles)
    GTEST_SKIP() << "no OpenGL ES context here";
  const Picture web = DrawSchool(true, true);
  ASSERT_TRUE(web.made) << web.skipped;
  ASSERT_FALSE(desktop.gles);
  ASSERT_TRUE(web.gles);
  for (const Picture* p : {&gles, &web}) {
    ASSERT_EQ(p->width, desktop.width);
    ASSERT_EQ(p->height, desktop.height);
  }

  // The shaders in their ES form draw the same picture, to the rounding of a level.
  const Difference shaders = Compare(gles, desktop);
  EXPECT_LT(shaders.differing, 0.001);
  EXPECT_LT(shaders.mean, 0.1);
  // stb_image gives the same pixels and stb_truetype nearly the same glyphs: what differs is
  // the edges of letters, a small part of the screen.
  const Difference libraries = Compare(web, gles);
  EXPECT_LT(libraries.differing, 0.05);
  EXPECT_LT(libraries.mean, 3.0);

  // And it is a picture of the school, not equally blank screens.
  long lit = 0;
  for (std::size_t i = 0; i < web.rgba.size(); i += 4)
    lit += web.rgba[i] + web.rgba[i + 1] + web.rgba[i + 2] > 60;
  EXPECT_GT(static_cast<double>(lit) / static_cast<double>(web.rgba.size() / 4), 0.2);
}

}  // namespace
}  // namespace eng::test
