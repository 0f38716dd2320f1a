#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr Uint32 kRequiredSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
/// [nanoseconds] the longest a swap waits for the frame before it; a driver that never finishes
/// (a lost GPU) then slows the game down instead of stopping it.
constexpr GLuint64 kFrameWaitLimit = 1'000'000'000;

struct GlAttempt {
  const char* name;
  int profile;
  int major;
  int minor;
  bool gles;
};

// Desktop GL first; GLES for drivers (some EGL-only ones) that offer nothing else.
constexpr GlAttempt kGlAttempts[] = {
    {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
    {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
};

void SetError(std::string* error, std::string message) {
  if (error != nullptr)
    *error = std::move(message);
}

// SDL's X11 fullscreen only asks the window manager (_NET_WM_STATE); with none running the
// window keeps its size while SDL takes it for the display's, and GL then draws a picture
// larger than the window. Xlib is reached through SDL's loader so the engine needs no X
// headers or link; SDL has loaded the library already on X.
bool HasX11WindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;  // not X: the system's own fullscreen is trusted
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (x11 == nullptr)
    return true;
  using InternAtom = unsigned long (*)(Display*, const char*, int);
  using GetWindowProperty =
      int (*)(Display*, unsigned long, unsigned long, long, long, int, unsigned long,
              unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
  auto getProperty =
      reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
  auto xFree = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
  bool found = true;
  if (internAtom != nullptr && getProperty != nullptr && xFree != nullptr) {
    Display* display = info.info.x11.display;
    // A running EWMH window manager names its check window on the root window.
    const unsigned long check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", 0);
    const unsigned long root = DefaultRootWindow(display);
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    const int status = getProperty(display, root, check, 0, 1, 0, 33 /* XA_WINDOW */, &type,
                                   &format, &items, &after, &data);
    found = status == 0 /* Success */ && items > 0;
    if (data != nullptr)
      xFree(data);
  }
  SDL_UnloadObject(x11);
  return found;
}

}  // namespace

SdlWindow::~SdlWindow() {
  Close();
}

bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
  Close();
  // Set before SDL starts: both are read when the mouse is set up.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, options.mouseAsTouch ? "1" : "0");
  if (SDL_InitSubSystem(kRequiredSubsystems) != 0) {
    SetError(error, std::string("SDL could not start its video: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  // Controllers are optional: without them the keyboard and mouse still work.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!controllersStarted_)
    log::Warning("SDL game controllers are unavailable: {}", SDL_GetError());

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden)
    flags |= SDL_WINDOW_HIDDEN;
  const int width = std::max(1, options.width);
  const int height = std::max(1, options.height);

  std::string failures;
  std::vector<GlAttempt> attempts(std::begin(kGlAttempts), std::end(kGlAttempts));
  if (options.preferGles)
    std::stable_partition(attempts.begin(), attempts.end(),
                          [](const GlAttempt& a) { return a.gles; });
  for (const GlAttempt& attempt : attempts) {
    // The pixel format is chosen with the window (EGL picks its config then), so every
    // attempt makes its own window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
      failures += std::string("\n  ") + attempt.name + ": no window: " + SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
      failures += std::string("\n  ") + attempt.name + ": no context: " + SDL_GetError();
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      continue;
    }
    gles_ = attempt.gles;
    break;
  }
  if (window_ == nullptr) {
    SetError(error, "no OpenGL window could be made:" + failures);
    Close();
    return false;
  }

  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  glVersion_ = version != nullptr ? version : "unknown";
  log::Info("Window {}x{} on SDL video driver '{}', {} {}", width, height,
            SDL_GetCurrentVideoDriver(), gles_ ? "OpenGL ES" : "OpenGL", glVersion_);

  // Made fullscreen once it exists, the way F11 does it, so that it also covers the display
  // where no window manager would honour a fullscreen window.
  if (options.fullscreen)
    SetFullscreen(true);
  if (!SetVsync(options.vsync) && options.vsync)
    log::Info("Vsync is not available here ({}); frames are not paced", SDL_GetError());
  // Typed text reaches the game (and its input fields) all the time on desktop.
  SDL_StartTextInput();
  return true;
}

void SdlWindow::Close() {
  if (context_ != nullptr) {
    if (previousFrame_ != nullptr)
      glDeleteSync(static_cast<GLsync>(previousFrame_));
    previousFrame_ = nullptr;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (sdlStarted_) {
    if (controllersStarted_)
      SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersStarted_ = false;
    SDL_QuitSubSystem(kRequiredSubsystems);
    sdlStarted_ = false;
  }
  glVersion_.clear();
  coveringDisplay_ = false;
}

glm::ivec2 SdlWindow::drawableSize() const {
  glm::ivec2 size(0);
  if (window_ != nullptr)
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlWindow::windowSize() const {
  glm::ivec2 size(0);
  if (window_ != nullptr)
    SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

std::string SdlWindow::videoDriver() const {
  const char* driver = window_ != nullptr ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver != nullptr ? driver : "";
}

bool SdlWindow::fullscreen() const {
  return window_ != nullptr &&
         (coveringDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool SdlWindow::SetFullscreen(bool on) {
  if (window_ == nullptr)
    return false;
  if (coveringDisplay_ && !on) {
    coveringDisplay_ = false;
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    return true;
  }
  if (on && !fullscreen() && !HasX11WindowManager(window_)) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
      log::Warning("Fullscreen on failed: {}", SDL_GetError());
      return false;
    }
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    coveringDisplay_ = true;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    return true;
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warning("Fullscreen {} failed: {}", on ? "on" : "off", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlWindow::SetVsync(bool on) {
  if (window_ == nullptr)
    return false;
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
    return false;
  vsync_ = on;
  return true;
}

void SdlWindow::SwapBuffers() {
  if (window_ == nullptr)
    return;
  SDL_GL_SwapWindow(window_);
  // The wait is for the frame before this one, not this one: GL draws this frame while the
  // game runs its next update, as it would behind a display's double buffer.
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (previousFrame_ != nullptr) {
    auto previous = static_cast<GLsync>(previousFrame_);
    glClientWaitSync(previous, 0, kFrameWaitLimit);
    glDeleteSync(previous);
  }
  previousFrame_ = drawn;
}

std::vector<std::uint8_t> SdlWindow::ReadPixels(int* width, int* height) const {
  const glm::ivec2 size = drawableSize();
  *width = size.x;
  *height = size.y;
  std::vector<std::uint8_t> pixels;
  if (size.x <= 0 || size.y <= 0)
    return pixels;
  const size_t row = static_cast<size_t>(size.x) * 4;
  pixels.resize(row * static_cast<size_t>(size.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

  // GL's rows run bottom to top; image files run top to bottom.
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* top = pixels.data() + row * static_cast<size_t>(y);
    std::uint8_t* bottom = pixels.data() + row * static_cast<size_t>(size.y - 1 - y);
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  for (size_t i = 3; i < pixels.size(); i += 4)
    pixels[i] = 255;
  return pixels;
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string* error) const {
  if (window_ == nullptr) {
    SetError(error, "screenshot '" + path + "': the window is not open");
    return false;
  }
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels = ReadPixels(&width, &height);
  if (pixels.empty()) {
    SetError(error, "screenshot '" + path + "': the window has no drawable area");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    SetError(error, std::string("screenshot '") + path + "': " + SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!saved) {
    SetError(error, std::string("screenshot '") + path + "' could not be saved: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng
