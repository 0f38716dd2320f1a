#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlSceneRenderer.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlUiRenderer.h"

namespace eng {

/// The window build's renderer: the cameras' view of the scene (`GlSceneRenderer`), then the UI
/// on top (`GlUiRenderer`), from what `RenderSystem` and `EventSystem` hold after the frame.
/// Works on desktop GL 3.3 core, GLES 3.0 and WebGL 2. Hand it to the game loop's `SetRenderer`.
/// Text is set by SDL_ttf on the desktop and by stb_truetype in the browser.
class GlRenderer : public FrameRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer() override = default;

  /// Sets text with `rasterizer` instead of the build's own; call before `Init`.
  void SetTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer);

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
  std::unique_ptr<TextRasterizer> textRasterizer_;  // until Init hands it to `text_`
  GlFrameStats lastFrame_;
  bool ready_ = false;
  bool textReady_ = false;
  long frames_ = 0;
};

}  // namespace eng
