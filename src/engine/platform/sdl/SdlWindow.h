#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/sdl/WindowOptions.h"

struct SDL_Window;

namespace eng {

/// The game's SDL window with its OpenGL context (3.3 core, or GLES 3.0 where only that is
/// offered; epoxy loads the functions). Opening initialises SDL's video, events and game
/// controller parts; closing (or destruction) gives them back.
class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Opens the window and makes its context current. False when there is no display or no
  /// usable GL, with the reason in `error` (when not null); the window is then closed.
  bool Open(const WindowOptions& options, std::string* error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  SDL_Window* handle() const { return window_; }
  /// [drawable pixels] what GL draws into; larger than `windowSize()` on high-DPI displays.
  glm::ivec2 drawableSize() const;
  /// [window pixels] the size SDL's mouse coordinates use.
  glm::ivec2 windowSize() const;

  bool fullscreen() const;
  /// Desktop fullscreen on or off; false if the system refused. On X with no window manager
  /// (nobody to honour SDL's fullscreen request, as under Xvfb) the window is instead moved and
  /// sized to cover its display itself, and given back its place when leaving.
  bool SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

  /// Vsync on or off; false if the driver cannot (the old setting then stays).
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }

  /// True when the context is GLES rather than desktop GL.
  bool gles() const { return gles_; }
  /// SDL's video driver: "x11", "wayland", "offscreen" (no display, renders all the same)...
  std::string videoDriver() const;
  /// The driver's version string, e.g. "4.5 (Core Profile) Mesa 22.3.6".
  const std::string& glVersion() const { return glVersion_; }

  /// Shows the frame drawn since the last swap, then waits until GL has finished drawing the
  /// frame before it, so the program is never more than one frame ahead of the picture. A
  /// display's swap holds a program back by itself; an offscreen surface (and some windows with
  /// vsync off) does not, and each frame queued ahead keeps its triangles and uploads alive in
  /// the driver: with Mesa's llvmpipe that is megabytes a frame for as long as the run lasts.
  void SwapBuffers();

  /// Reads the back buffer (after drawing, before the swap) as RGBA8 rows top to bottom, with
  /// alpha forced opaque since the screen ignores it.
  std::vector<std::uint8_t> ReadPixels(int* width, int* height) const;
  /// Saves what `ReadPixels` gives as a PNG file. False with the reason in `error`.
  bool SaveScreenshot(const std::string& path, std::string* error) const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;        // SDL_GLContext
  void* previousFrame_ = nullptr;  // GLsync set after the last swap's frame
  bool sdlStarted_ = false;
  bool controllersStarted_ = false;
  bool vsync_ = false;
  bool gles_ = false;
  /// Fullscreen made by sizing the window over its display (no window manager to ask).
  bool coveringDisplay_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  ///< [window pixels]
  std::string glVersion_;
};

}  // namespace eng
