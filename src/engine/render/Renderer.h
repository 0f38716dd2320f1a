#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace eng {

class Camera;

/// Something drawn at its object's placement. Disable it (`SetEnabled(false)`) to hide it.
class Renderer : public Component {
 public:
  /// The look of the surface. Our materials are always shared: `sharedMaterial` is the same
  /// pointer, kept for code that says which one it means.
  std::shared_ptr<Material> material;

  const std::shared_ptr<Material>& sharedMaterial() const { return material; }
  void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

  /// The drawn shape's box in the object's own space [units], before its placement.
  virtual Bounds localBounds() const = 0;
  /// The world box around the drawn shape, from the object's current placement.
  Bounds bounds() const;

  /// Active, enabled and at least partly inside the main camera's view. Worked out from the
  /// current placements on every call, so it needs no drawing and holds headless too.
  bool isVisible() const;
  /// Active, enabled and at least partly inside this camera's view.
  bool IsVisibleFrom(const Camera& camera) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
