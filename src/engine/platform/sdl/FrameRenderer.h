#pragma once

#include <string>

namespace eng {

class Engine;

/// What draws a frame into the window. The loop owns one: the OpenGL renderer, or the plain
/// `ClearFrameRenderer` when there is none. Every call comes with the window's GL context
/// current (desktop GL 3.3 core, or GLES 3.0 where only that is offered: ask epoxy with
/// `epoxy_is_desktop_gl()` and `epoxy_gl_version()`).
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
