/*
 * Registers renderers with the render system while they are enabled and tests whether a camera
 * sees them. The test carries the local box into world space and checks it against the camera's
 * frustum.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Bounds Renderer::bounds() const {
  return localBounds().Transformed(transform().localToWorldMatrix());
}

bool Renderer::isVisible() const {
  const Camera* camera = engine().render().mainCamera();
  // Without a main camera nothing counts as visible.
  return camera != nullptr && IsVisibleFrom(*camera);
}

bool Renderer::IsVisibleFrom(const Camera& camera) const {
  return isActiveAndEnabled() && camera.IsVisible(bounds());
}

void Renderer::OnEnable() {
  engine().render().AddRenderer(*this);
}
void Renderer::OnDisable() {
  engine().render().RemoveRenderer(*this);
}

}  // namespace eng
