/*
 * Clears the drawable's colour and depth, using one stored colour; it creates no GL objects, so
 * Init cannot fail.
 */
#include "engine/platform/sdl/ClearFrameRenderer.h"

#include <epoxy/gl.h>

namespace eng {

bool ClearFrameRenderer::Init(std::string* /*error*/) {
  return true;
}

void ClearFrameRenderer::Draw(Engine& /*engine*/, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(colour_.r, colour_.g, colour_.b, colour_.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace eng
