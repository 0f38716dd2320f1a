#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// Playtime, who starts the jump-rope minigame on contact.
class PlaytimeScript : public eng::Component, public eng::Inspectable {
 public:
  /// [seconds] time before Playtime may start another minigame.
  float playCool = 0.0f;

  void Inspect(eng::FieldSink& sink) const override;
};

}  // namespace orbel
