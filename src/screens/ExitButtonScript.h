#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}  // namespace eng

namespace orbel {

/// The main menu's exit button: quits the application.
class ExitButtonScript : public eng::Component, public eng::Inspectable {
 public:
  void ExitGame();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;

 private:
  eng::Ref<eng::Button> button;
};

}  // namespace orbel
