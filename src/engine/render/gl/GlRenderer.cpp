#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

/// [frames] how often textures of destroyed `Texture`s are looked for and freed.
constexpr long kSweepInterval = 300;

}  // namespace

bool GlRenderer::Init(std::string* error) {
  textures_.Init();
  if (!scene_.Init(error) || !ui_.Init(error)) {
    Shutdown();
    return false;
  }
  // Without fonts the picture is still worth having: text is then left out.
  std::string textError;
  textReady_ = text_.Init(&textError);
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
