#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace orbel {

/// The instructions panel's back button: hides the panel again.
class BackButtonScript : public eng::Component, public eng::Inspectable {
 public:
  /// The panel this button acts on (scene-set).
  eng::Ref<eng::GameObject> screen;

  void CloseScreen();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;

 private:
  eng::Ref<eng::Button> button;
};

}  // namespace orbel
