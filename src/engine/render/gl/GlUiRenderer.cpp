/*
 * Draws the UI over the frame as textured, coloured triangles in screen pixels. Draw sets the GL
 * state once, then walks the graphics in the order they were collected and turns each into
 * rectangles or a fan appended to one shared vertex list. The list is sent to GL whenever the
 * texture changes and once more at the end, so neighbours with the same texture share a draw call.
 * Since depth testing is off, that order alone decides what covers what. The current texture,
 * vertex list and stats pointer are state shared by the helpers, valid only inside Draw.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlTextCache.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Positions are pixels from the bottom-left corner with y up, mapped to clip space: on a screen
// 800 wide, x = 0 gives -1, 400 gives 0 and 800 gives 1.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

/// [seconds] the caret is shown for this long, then hidden for as long.
constexpr double kCaretBlinkHalfPeriod = 0.53;
constexpr float kPi = 3.14159265358979f;

/// The point where a ray from the rectangle's centre at `angle` (clockwise from up) leaves it.
glm::vec2 RimPoint(const Rect& r, float angle) {
  const glm::vec2 c = r.center();
  // Sine for x and cosine for y make angle 0 point up and a quarter turn point right.
  const glm::vec2 dir{std::sin(angle), std::cos(angle)};
  const float hw = 0.5f * r.width;
  const float hh = 0.5f * r.height;
  // Distance along the ray to the nearest side. An axis the ray runs parallel to is skipped to
  // avoid dividing by zero; a unit vector cannot be near zero on both axes, so the start value
  // never survives. For a 200x100 rectangle and a ray to the right, t is 100.
  float t = 1e9f;
  if (std::abs(dir.x) > 1e-6f)
    t = std::min(t, hw / std::abs(dir.x));
  if (std::abs(dir.y) > 1e-6f)
    t = std::min(t, hh / std::abs(dir.y));
  return c + dir * t;
}

}  // namespace

glm::vec2 GlUiRenderer::UvMap::At(glm::vec2 p) const {
  // The fraction is taken within the map's own rectangle, not the shape being drawn, so a partly
  // filled image shows part of the picture instead of squeezing it. The lower bound keeps an empty
  // rectangle from dividing by zero.
  const glm::vec2 f = (p - rect.min()) / glm::max(rect.size(), glm::vec2(1e-6f));
  const glm::vec2 bottomLeft = glm::mix(glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.w), f);
  // Textures were uploaded top row first: flip v into GL's coordinates.
  return {bottomLeft.x, 1.0f - bottomLeft.y};
}

bool GlUiRenderer::Init(std::string* error) {
  if (!program_.Build("ui", kVertexShader, kFragmentShader, error))
    return false;
  uScreen_ = program_.Uniform("uScreen");
  uTexture_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The attribute locations and component counts below must match both the shader's layout lines
  // and Vertex. The vertex array remembers them together with the buffer bound at this moment.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void GlUiRenderer::Destroy() {
  if (vao_ != 0)
    glDeleteVertexArrays(1, &vao_);
  if (buffer_ != 0)
    glDeleteBuffers(1, &buffer_);
  if (sampler_ != 0)
    glDeleteSamplers(1, &sampler_);
  vao_ = buffer_ = sampler_ = 0;
  program_.Destroy();
}

void GlUiRenderer::Draw(Engine& engine, GlTextureCache& textures, GlTextCache& text, int width,
                        int height, GlFrameStats& stats) {
  const std::vector<Graphic*> graphics = engine.ui().CollectGraphics();
  if (graphics.empty())
    return;
  stats_ = &stats;

  // Controls tint the graphic they point at, which need not sit on their own object.
  std::unordered_map<const Graphic*, glm::vec4> tints;
  for (Selectable* selectable : engine.FindComponents<Selectable>()) {
    if (Graphic* target = selectable->targetGraphic.get()) {
      // If several controls point at the same graphic, the last one visited sets its tint; the
      // tints are not multiplied together.
      tints[target] = selectable->currentTint();
    }
  }
  const InputField* focused = engine.ui().focusedInputField();
  const Text* caretText = focused ? focused->textComponent.get() : nullptr;
  // One cycle lasts 1.06 seconds: at 1.2 the remainder is 0.14 and the caret shows, at 0.7 it is
  // hidden.
  const bool caretOn =
      std::fmod(engine.time().unscaledTime(), 2.0 * kCaretBlinkHalfPeriod) < kCaretBlinkHalfPeriod;

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses a factor of one for the source so an opaque target stays opaque: 0.5 drawn over 1
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  // The cached textures set no filter of their own, and GL's default expects mipmaps, which text
  // and most UI pictures lack. Without this sampler they would count as incomplete.
  glBindSampler(0, sampler_);
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array, and Flush uploads through it, so it
  // is bound separately.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  vertices_.clear();
  texture_ = 0;
  // Kept for the caret, because DrawText is not given the texture cache.
  white_ = textures.white().id;

  for (const Graphic* graphic : graphics) {
    glm::vec4 color = graphic->color;
    if (auto it = tints.find(graphic); it != tints.end())
      color *= it->second;
    if (auto* image = dynamic_cast<const Image*>(graphic)) {
      if (color.a > 0.0f)
        DrawImage(*image, color, textures);
    } else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
      if (color.a <= 0.0f)
        continue;
      UseTexture(textures.Get(raw->texture, TextureSampling::kUi).id);
      const glm::vec4 r = raw->uvRect;
      const Rect rect = graphic->rectTransform()->worldRect();
      // uvRect holds an offset and a size, while the map wants two opposite corners.
      AddRect(rect, {rect, {r.x, r.y, r.x + r.z, r.y + r.w}}, color);
    } else if (auto* label = dynamic_cast<const Text*>(graphic)) {
      // The caret is drawn even when the text itself is fully transparent or empty.
      const bool caret = label == caretText && caretOn;
      if (color.a > 0.0f || caret) {
        DrawText(*label, color, text, caret, caret ? focused->caretPosition() : 0);
      }
    } else if (color.a > 0.0f) {
      UseTexture(textures.white().id);
      const Rect rect = graphic->rectTransform()->worldRect();
      AddRect(rect, {rect, {0, 0, 1, 1}}, color);
    }
  }
  // The last batch is still queued and must go out while the program, buffer and stats pointer are
  // in place.
  Flush();
  glBindVertexArray(0);
  // Clearing the depth buffer obeys this mask, so leaving it off would make a later depth clear do
  // nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  stats_ = nullptr;
}

void GlUiRenderer::DrawImage(const Image& image, const glm::vec4& color, GlTextureCache& textures) {
  Rect rect = image.rectTransform()->worldRect();
  const Sprite* sprite = image.sprite.get();
  glm::vec4 uv{0, 0, 1, 1};
  if (sprite != nullptr && sprite->texture && sprite->texture->width() > 0 &&
      sprite->texture->height() > 0) {
    UseTexture(textures.Get(sprite->texture, TextureSampling::kUi).id);
    const float tw = static_cast<float>(sprite->texture->width());
    const float th = static_cast<float>(sprite->texture->height());
    const glm::vec4 r = sprite->rect;
    // The sprite's rectangle is in pixels from the picture's top-left, the map in fractions from
    // the bottom-left. In a 64x64 texture, the rectangle (0, 0, 16, 16) becomes (0, 0.75, 0.25,
    // 1).
    uv = {r.x / tw, 1.0f - (r.y + r.w) / th, (r.x + r.z) / tw, 1.0f - r.y / th};
    if (image.preserveAspect && r.z > 0.0f && r.w > 0.0f && rect.height > 0.0f) {
      const float spriteAspect = r.z / r.w;
      // Shrinks the longer direction and centres the result: a square sprite in a 200x100
      // rectangle gets width 100 and moves 50 to the right.
      if (rect.width / rect.height > spriteAspect) {
        const float w = rect.height * spriteAspect;
        rect.x += 0.5f * (rect.width - w);
        rect.width = w;
      } else {
        const float h = rect.width / spriteAspect;
        rect.y += 0.5f * (rect.height - h);
        rect.height = h;
      }
    }
  } else {
    UseTexture(textures.white().id);
  }
  // Built after the aspect correction and from the whole rectangle, so the partial shapes below
  // keep the picture in place.
  const UvMap map{rect, uv};
  if (image.type != ImageType::kFilled) {
    AddRect(rect, map, color);
    return;
  }
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f)
    return;
  Rect shown = rect;
  switch (image.fillMethod) {
    case FillMethod::kHorizontal:
      // With a fill of 0.25 and a width of 200, 50 pixels show, starting at the left edge or, for
      // origin 1, 150 further right.
      shown.width = rect.width * fill;
      if (image.fillOrigin == 1)
        shown.x = rect.x + rect.width - shown.width;
      AddRect(shown, map, color);
      return;
    case FillMethod::kVertical:
      shown.height = rect.height * fill;
      if (image.fillOrigin == 1)
        shown.y = rect.y + rect.height - shown.height;
      AddRect(shown, map, color);
      return;
    case FillMethod::kRadial360:
      break;
  }
  // A full turn is just the rectangle, so the fan is needed only for less.
  if (fill >= 1.0f) {
    AddRect(rect, map, color);
    return;
  }
  // A fan from the centre, clockwise from the origin side (0 top, 1 right, 2 bottom, 3 left),
  // through every corner it passes so the edges stay straight.
  const float start = static_cast<float>(std::clamp(image.fillOrigin, 0, 3)) * 0.5f * kPi;
  const float sweep = fill * 2.0f * kPi;
  std::vector<float> angles{start, start + sweep};
  for (const glm::vec2 corner :
       {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, -1), glm::vec2(-1, 1)}) {
    // Swapping the usual atan2 arguments measures clockwise from up, as RimPoint expects. Scaling
    // by the size aims at the real corner: in a 200x100 rectangle the top-right one lies at about
    // 63 degrees, not 45.
    float a = std::atan2(corner.x * rect.width, corner.y * rect.height);
    // atan2 gives at most half a turn either way, so corners behind the start are moved on by full
    // turns. Starting from the right in a square, the top-right corner moves from 45 to 405
    // degrees and is passed only when the fill exceeds 0.875.
    while (a < start)
      a += 2.0f * kPi;
    if (a < start + sweep)
      angles.push_back(a);
  }
  // Corners were added in a fixed order, but the fan joins neighbouring points. A quarter fill of
  // a square from the top gives 0, 45 and 90 degrees, hence two triangles.
  std::sort(angles.begin(), angles.end());
  std::vector<glm::vec2> rim;
  rim.reserve(angles.size());
  for (float a : angles)
    rim.push_back(RimPoint(rect, a));
  AddFan(rect.center(), rim, map, color);
}

void GlUiRenderer::DrawText(const Text& text, const glm::vec4& color, GlTextCache& cache,
                            bool caret, int caretPosition) {
  const RectTransform* rt = text.rectTransform();
  const Rect rect = rt->worldRect();
  const float scale = std::max(rt->worldScale().y, 0.01f);
  // The text is set at its final screen size instead of being stretched: size 16 at scale 1.5 is
  // rendered at 24.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
  // The alignment value counts along rows of three, so 5 means column 2 and row 1: right, middle.
  const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
  const TextLineAlign lineAlign = column == 0   ? TextLineAlign::kLeft
                                  : column == 1 ? TextLineAlign::kCenter
                                                : TextLineAlign::kRight;
  // At least 1, because 0 would turn off wrapping to the width.
  const int wrap = std::max(1, static_cast<int>(std::floor(rect.width)));
  const GlTextCache::Rendered* rendered =
      cache.Get(text.text, text.font, text.fontStyle, pixelSize, wrap, lineAlign);
  const float w = rendered ? static_cast<float>(rendered->width) : 0.0f;
  // Without a texture, as for an empty field, one line's height still places the caret where the
  // text would begin.
  const float h = rendered
                      ? static_cast<float>(rendered->height)
                      : static_cast<float>(cache.LineHeight(text.font, text.fontStyle, pixelSize));
  // Whole pixels, so glyphs land on the screen's pixel grid exactly as they were set.
  const float x = std::round(column == 0   ? rect.x
                             : column == 1 ? rect.x + 0.5f * (rect.width - w)
                                           : rect.x + rect.width - w);
  const float y = std::round(row == 0   ? rect.y + rect.height - h
                             : row == 1 ? rect.y + 0.5f * (rect.height - h)
                                        : rect.y);
  if (rendered != nullptr && color.a > 0.0f) {
    UseTexture(rendered->id);
    const Rect block{x, y, w, h};
    AddRect(block, {block, {0, 0, 1, 1}}, color);
  }
  if (caret) {
    const float lineHeight =
        static_cast<float>(cache.LineHeight(text.font, text.fontStyle, pixelSize));
    const float advance = static_cast<float>(
        cache.MeasurePrefix(text.text, caretPosition, text.font, text.fontStyle, pixelSize));
    const float caretWidth = std::max(1.0f, std::round(scale));
    // With y up, y + h is the top of the block, so the bar stands on its first line. Its x is held
    // to the block's width, so a prefix measuring wider than the wrapped text cannot push it past
    // the right edge.
    const Rect bar{std::min(x + advance, x + std::max(w, 0.0f)), y + h - lineHeight, caretWidth,
                   lineHeight};
    glm::vec4 caretColor = color;
    // Keeps the caret visible when the text colour is faint or clear.
    caretColor.a = std::max(caretColor.a, 0.9f);
    UseTexture(white_);
    AddRect(bar, {bar, {0, 0, 1, 1}}, caretColor);
  }
}

void GlUiRenderer::UseTexture(unsigned texture) {
  if (texture == texture_)
    return;
  // Queued vertices belong to the old texture, so they must be drawn before the switch. Callers
  // therefore choose the texture before adding shapes.
  Flush();
  texture_ = texture;
}

void GlUiRenderer::AddRect(const Rect& rect, const UvMap& map, const glm::vec4& color) {
  if (rect.width <= 0.0f || rect.height <= 0.0f)
    return;
  const glm::vec2 a = rect.min();
  const glm::vec2 b{rect.x + rect.width, rect.y};
  const glm::vec2 c = rect.max();
  const glm::vec2 d{rect.x, rect.y + rect.height};
  // Two triangles sharing the diagonal from a to c. Every corner takes its texture coordinate from
  // the map, which may cover a larger area than this rectangle.
  for (const glm::vec2& p : {a, b, c, a, c, d})
    vertices_.push_back({p, map.At(p), color});
  if (stats_)
    ++stats_->uiQuads;
}

void GlUiRenderer::AddFan(glm::vec2 centre, const std::vector<glm::vec2>& rim, const UvMap& map,
                          const glm::vec4& color) {
  // Writing the test as i + 1 avoids unsigned wraparound for an empty rim; n points give n - 1
  // triangles.
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    for (const glm::vec2& p : {centre, rim[i], rim[i + 1]}) {
      vertices_.push_back({p, map.At(p), color});
    }
  }
  // The whole fan counts as one quad, however many triangles it has.
  if (stats_)
    ++stats_->uiQuads;
}

void GlUiRenderer::Flush() {
  if (vertices_.empty())
    return;
  // Bound here and not in UseTexture, because a cache lookup made while vertices are queued may
  // upload and leave another texture bound.
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Specifying the whole store again lets the driver hand out fresh memory instead of waiting for
  // the previous batch to finish drawing.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  vertices_.clear();
  if (stats_)
    ++stats_->uiDraws;
}

}  // namespace eng
