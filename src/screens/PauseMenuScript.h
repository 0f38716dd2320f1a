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
/// with Resume, Settings, How to Play and Quit to the main menu, and the key or pad button that
/// does the same, read from the bindings in use each time the menu shows (the settings may
/// have changed them). Its panels close when the game goes on. Quit presses the virtual "Quit", as
/// the on-screen QUIT button does, so the controller leaves the way it always does.
class PauseMenuScript : public eng::Component, public eng::Inspectable {
 public:
  eng::Ref<GameControllerScript> gc;
  /// The menu's panel, shown and hidden with the pause.
  eng::Ref<eng::GameObject> menu;
  /// The dark cover between the school and the menu, shown with it.
  eng::Ref<eng::GameObject> shade;
  /// The instructions panel How to Play opens over the menu.
  eng::Ref<eng::GameObject> howToPlay;
  /// The settings panel Settings opens over the menu.
  eng::Ref<eng::GameObject> settings;
  /// The line under the buttons that names their keys.
  eng::Ref<eng::Text> keysLabel;

  void Resume();
  void ShowHowToPlay();
  void QuitToMenu();
  /// Settings or How to Play is open over the menu.
  bool panelOpen() const;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  /// "Escape / GamepadStart" for an action, from the desktop controls' bindings.
  std::string KeysOf(const std::string& action) const;
  void ShowKeys();

  bool quitPressed_ = false;
};

}  // namespace orbel
