#pragma once

namespace eng {

/// What the GL renderer did in its last frame, for tests and the benchmark.
struct GlFrameStats {
  int cameras = 0;
  /// Instanced draws of boxes, quads and sprites (one per material batch).
  int sceneDraws = 0;
  /// Boxes, quads and sprites drawn.
  int instances = 0;
  /// Draws of the UI pass (one per run of graphics sharing a texture).
  int uiDraws = 0;
  /// UI rectangles drawn (text blocks, images, the caret).
  int uiQuads = 0;
};

}  // namespace eng
