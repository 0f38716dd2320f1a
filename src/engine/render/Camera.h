#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"
#include "engine/render/Ray.h"

namespace eng {

/// A perspective view from its object's placement, looking along the object's forward (+Z).
/// The picture fills the whole screen; its aspect is the screen's (`RenderSystem`).
///
/// Matrices for the GL renderer. Our world is left-handed (+X right, +Y up, +Z forward) and
/// OpenGL's eye space is right-handed, looking down -Z. `viewMatrix()` is the inverse of the
/// camera's placement (position and rotation, scale ignored) followed by a mirror of Z, so eye
/// space is GL's: +X right, +Y up, the camera looking down -Z. `projectionMatrix()` is the usual
/// GL perspective (right-handed, depth -1..1 in NDC). `projectionMatrix() * viewMatrix() * p`
/// is therefore GL clip space with +X to the right of the screen and +Y up: no mirrored picture,
/// no further flips in the shaders. The mirror lives in the view matrix only, so triangles keep
/// the winding they show to someone standing in our world: the renderer builds its boxes and
/// quads counter-clockwise as seen from the side that should be drawn and culls with GL's
/// default front face (GL_CCW). In our coordinates such a triangle a, b, c has
/// cross(b - a, c - a) pointing into the surface (a left-handed world), so its outward normal
/// is cross(c - a, b - a).
class Camera : public Component {
 public:
  /// [degrees, (0, 180)] vertical field of view.
  float fieldOfView = 60.0f;
  /// [units, > 0] nearest distance drawn.
  float nearClipPlane = 0.3f;
  /// [units, > nearClipPlane] farthest distance drawn.
  float farClipPlane = 1000.0f;
  /// [0..1 RGBA] what the screen is cleared to before this camera draws.
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// Draw order among cameras: lower depth draws first, higher on top.
  float depth = 0.0f;

  /// Width over height of the screen.
  float aspect() const;
  /// [pixels] size of the picture (the screen's).
  int pixelWidth() const;
  int pixelHeight() const;

  glm::vec3 forward() const;

  /// World point to screen: x, y in pixels from the bottom-left corner (y up), z the distance
  /// in front of the camera along its forward [units]; z is negative for points behind, whose
  /// x and y are then mirrored and mean nothing on screen.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The ray from the camera through a screen point [pixels, bottom-left origin]. It starts on
  /// the near plane and points away from the camera; the screen centre gives `forward()`.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  /// Screen point [pixels] with z the distance in front of the camera [units] to world.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  /// World to GL eye space (see the class comment).
  glm::mat4 viewMatrix() const;
  /// GL eye space to GL clip space.
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  /// The view's bounding planes in world space, from the current placement.
  Frustum frustum() const;
  /// True when the box is at least partly inside the view.
  bool IsVisible(const Bounds& worldBounds) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
