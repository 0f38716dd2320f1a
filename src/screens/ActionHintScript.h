#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}  // namespace eng

namespace orbel {

class GameControllerScript;

/// A hint at the bottom of the view while it rests on something "Action" takes from where the
/// player stands: "E / ACTION: take the notebook", with the key of the binding in use. Only
/// what the aim ray finds within the thing's own reach counts, so the hint never promises what
/// a press would not do.
class ActionHintScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  eng::Ref<eng::Text> label;

  /// The hint for the thing in view, or empty.
  std::string Hint();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  /// "E / ACTION".
  std::string key_;
};

}  // namespace orbel
