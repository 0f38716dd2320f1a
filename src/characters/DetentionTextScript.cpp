#include "characters/DetentionTextScript.h"

#include <algorithm>
#include <cmath>

#include "doors/DoorScript.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"

namespace orbel {

void DetentionTextScript::Start() {
  text = gameObject().GetComponent<eng::Text>();
}

void DetentionTextScript::Update() {
  if (text)
    text->text = Message(door ? door->lockTime : 0.0f);
}

std::string DetentionTextScript::Message(float lockTime) {
  if (!(lockTime > 0.0f))
    return std::string();
  // Rounded up: 14.2 seconds left still reads 15, and the last fraction of a second reads 1.
  // The cap only keeps an absurd scene value from overflowing the conversion.
  const double rounded = std::min(std::ceil(static_cast<double>(lockTime)), 1e15);
  const long long seconds = static_cast<long long>(rounded);
  return "You have detention! \n" + std::to_string(seconds) + " seconds remain!";
}

void DetentionTextScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("door", InspectTarget(door));
}

}  // namespace orbel
