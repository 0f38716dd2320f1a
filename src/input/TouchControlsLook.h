#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Graphic;
class RectTransform;
}  // namespace eng

namespace orbel {

/// How big and how solid the on-screen controls are drawn, as the player set them. Sits on the
/// controls' root: every control directly under it grows around its own centre and moves out
/// from its corner alike, so larger buttons never run into each other; targets that must lie
/// over the HUD (`fixedChildren`) keep their place and size. Opacity scales every picture and
/// caption under the root.
class TouchControlsLook : public eng::Component, public eng::Inspectable {
 public:
  /// [times] 1 is the controls as laid out.
  float size = 1.0f;
  /// [0..1] 1 is the controls as laid out.
  float opacity = 1.0f;
  /// Names of the root's children that keep their layout (the item bar's targets, the swipe
  /// zone, which already covers what the buttons leave free).
  std::vector<std::string> fixedChildren = {"ItemBarControls", "LookZone"};

  /// Sets both and lays the controls out again.
  void SetLook(float newSize, float newOpacity);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;

 private:
  struct Placed {
    eng::Ref<eng::RectTransform> rect;
    glm::vec2 position{0.0f};
  };
  struct Tinted {
    eng::Ref<eng::Graphic> graphic;
    float alpha = 1.0f;
  };

  /// Takes the layout as built, once, so that every change starts from it.
  void Remember();
  void Lay();

  std::vector<Placed> placed_;
  std::vector<Tinted> tinted_;
  bool remembered_ = false;
};

}  // namespace orbel
