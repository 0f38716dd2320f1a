#pragma once

#include <string>

namespace eng {

class Engine;

/// What draws a frame into the window or the page's canvas. The game loop owns one: the OpenGL
/// renderer, or a plain clear when there is none. Every call comes with the GL context current:
/// desktop GL 3.3 core, GLES 3.0 where only that is offered, or WebGL 2 in the browser (ask
/// `GlIsDesktop()` from render/gl/GlApi.h).
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;

  /// Once, before the first frame. False (with the reason in `error` when not null) makes the
  /// loop draw with `ClearFrameRenderer` instead.
  virtual bool Init(std::string* error) = 0;
  /// Draws the engine's state after its frame into the default framebuffer, which is `width` x
  /// `height` drawable pixels (origin bottom left). The loop reads screenshots and swaps after.
  virtual void Draw(Engine& engine, int width, int height) = 0;
  /// Once, before the context goes away: free GL objects here, not in the destructor.
  virtual void Shutdown() {}
};

}  // namespace eng
