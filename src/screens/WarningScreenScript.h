#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"

namespace orbel {

/// The launch warning: any key, button or screen tap goes on to "MainMenu". It reads the
/// devices directly, because the virtual input manager is not set up before the game.
class WarningScreenScript : public eng::Component, public eng::Inspectable {
 public:
  static constexpr const char* kNextScene = "MainMenu";

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Update() override;
};

}  // namespace orbel
