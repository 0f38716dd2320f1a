#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
struct Sprite;
}  // namespace eng

namespace orbel {

class GameControllerScript;

/// The gate of one school exit, closed by moving 10 units down and opened by moving back up.
class EntranceScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  /// Shown on the gate when it closes in finale mode.
  std::shared_ptr<eng::Sprite> map;
  eng::Ref<eng::SpriteRenderer> wall;

  void Lower();
  void Raise();

  void Inspect(eng::FieldSink& sink) const override;
};

}  // namespace orbel
