#pragma once

// The OpenGL entry points of both builds, for every file of the GL renderer: epoxy's loader on
// the desktop (GL 3.3 core or GLES 3), emscripten's WebGL 2 in the browser, which is GLES 3.0.
// The renderer keeps to what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng {

/// True on desktop OpenGL, false on OpenGL ES and WebGL 2 (shaders then need the ES dialect).
/// Needs a current context.
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace eng
