#pragma once

#include <string>

#include "engine/platform/sdl/FrameRenderer.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlSceneRenderer.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiRenderer.h"

namespace eng {

/// The window build's renderer: the cameras' view of the scene (`GlSceneRenderer`), then the UI
/// on top (`GlUiRenderer`), from what `RenderSystem` and `EventSystem` hold after the frame.
/// Works on desktop GL 3.3 core and on GLES 3.0. Hand it to `SdlGameLoop::SetRenderer`.
class GlRenderer : public FrameRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer() override = default;

  bool Init(std::string* error) override;
  void Draw(Engine& engine, int width, int height) override;
  void Shutdown() override;

  /// What the last `Draw` did.
  const GlFrameStats& lastFrame() const { return lastFrame_; }
  GlTextureCache& textures() { return textures_; }
  GlTextCache& text() { return text_; }

 private:
  GlTextureCache textures_;
  GlTextCache text_;
  GlSceneRenderer scene_;
  GlUiRenderer ui_;
  GlFrameStats lastFrame_;
  bool ready_ = false;
  bool textReady_ = false;
  long frames_ = 0;
};

}  // namespace eng
