#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "screens/EditorButtonAttribute.h"

namespace orbel {

/// Scene authoring: switches every renderer on the object and its active children on or off
/// at once (to look behind walls while placing things, say).
class RenderersEnables : public eng::Component, public eng::Inspectable {
 public:
  void Enable();
  void Disable();

  /// The methods a scene editor offers as buttons.
  static const std::vector<EditorButton<RenderersEnables>>& EditorButtons();

  void Inspect(eng::FieldSink& sink) const override;

 private:
  void SetAll(bool on);
};

}  // namespace orbel
