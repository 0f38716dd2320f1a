#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
}  // namespace eng

namespace orbel {

/// The main menu's start button: frees the pointer for the menu and starts the school.
class StartButton : public eng::Component, public eng::Inspectable {
 public:
  static constexpr const char* kSchoolScene = "School";

  /// Loads "School".
  void StartGame();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;

 private:
  eng::Ref<eng::Button> button;
};

}  // namespace orbel
