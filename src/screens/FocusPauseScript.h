#pragma once

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace orbel {

class GameControllerScript;

/// Pauses the game when the window loses the focus or is minimised, as a player who switched
/// away expects, and holds the sound while it is away. The quiz and a game over are frozen
/// already and stay as they are; coming back leaves the pause menu open.
class FocusPauseScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Leave();
  void Return();

  bool away_ = false;
  /// The listener pause as it was when the window went away (an advert may hold it).
  bool soundWasPaused_ = false;
};

}  // namespace orbel
