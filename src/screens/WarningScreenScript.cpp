/*
 * Polls the devices on each update and loads the next scene once a key is down.
 */
#include "screens/WarningScreenScript.h"

#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"

namespace orbel {

void WarningScreenScript::Update() {
  if (engine().devices().anyKeyDown())
    engine().scenes().LoadScene(kNextScene);
}

void WarningScreenScript::Inspect(eng::FieldSink& /*sink*/) const {}

}  // namespace orbel
