#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
}  // namespace eng

namespace orbel {

/// Turns a picture to lie parallel to the screen: after every other component's frame step it
/// faces along the main camera's forward direction, with the camera's up as its up. Disabled,
/// the picture stays as it is.
class Billboard : public eng::Component, public eng::Inspectable {
 public:
  /// The camera it turns to; null until the "Main Camera" object has been found.
  eng::Camera* cameraForTest() const { return m_Camera.get(); }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  eng::Ref<eng::Camera> m_Camera;
};

}  // namespace orbel
