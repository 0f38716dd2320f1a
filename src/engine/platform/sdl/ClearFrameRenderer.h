#pragma once

#include <glm/glm.hpp>

#include "engine/platform/FrameRenderer.h"

namespace eng {

/// The fallback renderer: fills the window with one colour, so the window works (and
/// screenshots can be taken) before anything draws the scenes.
class ClearFrameRenderer : public FrameRenderer {
 public:
  /// A dark blue-grey, far from both black and white so a blank read-back stands out.
  static constexpr glm::vec4 kDefaultColour{0.08f, 0.09f, 0.12f, 1.0f};

  explicit ClearFrameRenderer(glm::vec4 colour = kDefaultColour) : colour_(colour) {}

  bool Init(std::string* error) override;
  void Draw(Engine& engine, int width, int height) override;

  /// RGBA in [0, 1].
  glm::vec4 colour() const { return colour_; }
  void SetColour(glm::vec4 colour) { colour_ = colour; }

 private:
  glm::vec4 colour_;
};

}  // namespace eng
