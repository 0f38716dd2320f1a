#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/ui/Rect.h"

namespace eng {

class Engine;
class GlTextCache;
class GlTextureCache;
class Graphic;
class Image;
class RawImage;
class Text;

/// Draws the UI over the 3D picture: `EventSystem::CollectGraphics()` in order, in screen
/// pixels. Images (sprite regions, fills, kept aspect), raw images, plain rectangles and text,
/// tinted by their colour and by the state of the control they belong to; the focused input
/// field's caret blinks. Consecutive graphics with the same texture share one draw.
class GlUiRenderer {
 public:
  GlUiRenderer() = default;
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  bool Init(std::string* error);
  void Destroy();
  void Draw(Engine& engine, GlTextureCache& textures, GlTextCache& text, int width, int height,
            GlFrameStats& stats);

 private:
  struct Vertex {
    glm::vec2 position;  // [pixels] bottom-left origin
    glm::vec2 uv;        // GL texture coordinates (v = 0 is the top row)
    glm::vec4 color;
  };
  /// Maps screen positions inside `rect` to texture coordinates inside `uv` (x0, y0, x1, y1 in
  /// bottom-left texture coordinates).
  struct UvMap {
    Rect rect;
    glm::vec4 uv;
    glm::vec2 At(glm::vec2 p) const;
  };

  void UseTexture(unsigned texture);
  void AddRect(const Rect& rect, const UvMap& map, const glm::vec4& color);
  void AddFan(glm::vec2 centre, const std::vector<glm::vec2>& rim, const UvMap& map,
              const glm::vec4& color);
  void Flush();
  void DrawImage(const Image& image, const glm::vec4& color, GlTextureCache& textures);
  void DrawText(const Text& text, const glm::vec4& color, GlTextCache& cache, bool caret,
                int caretPosition);

  GlProgram program_;
  int uScreen_ = -1;
  int uTexture_ = -1;
  unsigned vao_ = 0;
  unsigned buffer_ = 0;
  unsigned sampler_ = 0;
  unsigned texture_ = 0;  // of the vertices waiting in vertices_
  unsigned white_ = 0;
  std::vector<Vertex> vertices_;
  GlFrameStats* stats_ = nullptr;
};

}  // namespace eng
