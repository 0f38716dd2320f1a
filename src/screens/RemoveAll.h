#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "screens/EditorButtonAttribute.h"

namespace orbel {

/// Scene authoring: strips an object and its active children down to their placements and
/// colliders (to turn a decorated model into plain collision, say).
class RemoveAll : public eng::Component, public eng::Inspectable {
 public:
  /// Destroys every component on the object and its active children except placements and
  /// colliders, this one included. They go at the end of the frame, as every destroy does.
  void Remove();

  /// The methods a scene editor offers as buttons.
  static const std::vector<EditorButton<RemoveAll>>& EditorButtons();

  void Inspect(eng::FieldSink& sink) const override;
};

}  // namespace orbel
