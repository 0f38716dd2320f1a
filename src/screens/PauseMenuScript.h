#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace orbel {

class GameControllerScript;

/// The pause menu: shown while the controller's pause is on (its "PAUSED" label is active),
/// with Resume, How to Play and Quit to the main menu, each with the key or pad button that does
/// the same, read from the bindings in use. Quit presses the virtual "Quit", as the on-screen
/// QUIT button does, so the controller leaves the way it always does.
class PauseMenuScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  /// The menu's panel, shown and hidden with the pause.
  eng::Ref<eng::GameObject> menu;
  /// The instructions panel How to Play opens over the menu.
  eng::Ref<eng::GameObject> howToPlay;
  /// The line under the buttons that names their keys.
  eng::Ref<eng::Text> keysLabel;

  void Resume();
  void ShowHowToPlay();
  void QuitToMenu();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  /// "Escape / GamepadStart" for an action, from the desktop controls' bindings.
  std::string KeysOf(const std::string& action) const;

  bool quitPressed_ = false;
};

}  // namespace orbel
