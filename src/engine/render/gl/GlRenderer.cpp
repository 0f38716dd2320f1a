#include "engine/render/gl/GlRenderer.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/gl/GlApi.h"
#ifdef __EMSCRIPTEN__
#include "engine/render/stb/StbTextRasterizer.h"
#else
#include "engine/render/sdl/SdlTtfTextRasterizer.h"
#endif

namespace eng {

namespace {

/// [frames] how often textures of destroyed `Texture`s are looked for and freed.
constexpr long kSweepInterval = 300;

/// The build's own way to set text: SDL_ttf where SDL is, stb_truetype in the browser.
std::unique_ptr<TextRasterizer> MakeTextRasterizer() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<StbTextRasterizer>();
#else
  return std::make_unique<SdlTtfTextRasterizer>();
#endif
}

}  // namespace

void GlRenderer::SetTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
  textRasterizer_ = std::move(rasterizer);
}

bool GlRenderer::Init(std::string* error) {
  textures_.Init();
  if (!scene_.Init(error) || !ui_.Init(error)) {
    Shutdown();
    return false;
  }
  // Without fonts the picture is still worth having: text is then left out.
  std::string textError;
  textReady_ =
      text_.Init(textRasterizer_ ? std::move(textRasterizer_) : MakeTextRasterizer(), &textError);
  if (!textReady_)
    log::Warning("Text will not be drawn: {}", textError);
  ready_ = true;
  return true;
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
  lastFrame_ = {};
  if (!ready_)
    return;
  scene_.Draw(engine, textures_, width, height, lastFrame_);
  ui_.Draw(engine, textures_, text_, width, height, lastFrame_);
  glUseProgram(0);
  glBindSampler(0, 0);
  if (textReady_)
    text_.EndFrame();
  if (++frames_ % kSweepInterval == 0)
    textures_.Sweep();
}

void GlRenderer::Shutdown() {
  ui_.Destroy();
  scene_.Destroy();
  text_.Destroy();
  textures_.Destroy();
  ready_ = false;
  textReady_ = false;
}

}  // namespace eng
