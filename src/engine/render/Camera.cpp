#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

// Keeps the divide by depth finite for a point exactly in the camera's plane.
constexpr float kMinDepth = 1e-6f;

}  // namespace

float Camera::aspect() const {
  const RenderSystem& render = engine().render();
  return static_cast<float>(render.screenWidth()) / static_cast<float>(render.screenHeight());
}

int Camera::pixelWidth() const {
  return engine().render().screenWidth();
}
int Camera::pixelHeight() const {
  return engine().render().screenHeight();
}

glm::vec3 Camera::forward() const {
  return transform().forward();
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::mat4 placement =
      glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Mirror Z: our forward (+Z) becomes GL's view direction (-Z).
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
  // For this projection clip.w is the distance along forward.
  const float depthAlong = clip.w;
  float w = depthAlong;
  if (std::abs(w) < kMinDepth)
    w = w < 0.0f ? -kMinDepth : kMinDepth;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), depthAlong};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  // Camera-local point (our axes: +Z forward) at depth screen.z.
  const glm::vec3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const Transform& t = transform();
  // The point at depth 1 gives the direction; the near plane is that direction's depth scaled.
  const glm::vec3 alongDepth = ScreenToWorldPoint({screen, 1.0f}) - t.position();
  return {t.position() + alongDepth * nearClipPlane, glm::normalize(alongDepth)};
}

Frustum Camera::frustum() const {
  return Frustum::FromViewProjection(viewProjectionMatrix());
}

bool Camera::IsVisible(const Bounds& worldBounds) const {
  return frustum().Intersects(worldBounds);
}

void Camera::OnEnable() {
  engine().render().AddCamera(*this);
}
void Camera::OnDisable() {
  engine().render().RemoveCamera(*this);
}

}  // namespace eng
