#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}  // namespace eng

namespace orbel {

class DoorScript;

/// The detention countdown on screen: while the office door's detention lock runs, the text on
/// its own object counts the seconds left, rounded up; otherwise it is empty.
class DetentionTextScript : public eng::Component, public eng::Inspectable {
 public:
  /// The office door.
  eng::Ref<DoorScript> door;

  /// What the text shows with `lockTime` [seconds] left of the lock.
  static std::string Message(float lockTime);

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Text> text;
};

}  // namespace orbel
