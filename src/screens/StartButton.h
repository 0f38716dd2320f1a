#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace orbel {

/// The main menu's start button: frees the pointer for the menu and starts the school, unless
/// the school cannot be built; then the menu says why and stays.
class StartButton : public eng::Component, public eng::Inspectable {
 public:
  static constexpr const char* kSchoolScene = "School";
  /// The line above the fault on `problemLabel`.
  static constexpr const char* kProblemHeading = "The school's map has a fault:";

  /// Run before the school loads: the fault that keeps it from loading, or empty. None set:
  /// the school always loads (scene-set).
  std::function<std::string()> precheck;
  /// Shown (its object activated) with the fault when `precheck` finds one (scene-set).
  eng::Ref<eng::Text> problemLabel;

  /// Loads "School", or shows the fault `precheck` finds.
  void StartGame();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;

 private:
  eng::Ref<eng::Button> button;
};

}  // namespace orbel
