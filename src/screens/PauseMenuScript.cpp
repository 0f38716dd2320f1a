#include "screens/PauseMenuScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/DesktopInput.h"
#include "input/InputManager.h"

namespace orbel {

void PauseMenuScript::Start() {
  if (keysLabel) {
    keysLabel->text = "Resume: " + KeysOf("Pause") +
                      "     Quit to the main menu: " + KeysOf("Quit") + " (while paused)";
  }
}

void PauseMenuScript::LateUpdate() {
  // A press reported last frame is let go now, as an on-screen button lets go of it.
  if (quitPressed_) {
    InputManager::Instance().SetButton("Quit", false);
    quitPressed_ = false;
  }
  const bool paused = gc && gc->pauseText && gc->pauseText->activeSelf();
  if (menu && menu->activeSelf() != paused)
    menu->SetActive(paused);
  if (!paused && howToPlay && howToPlay->activeSelf())
    howToPlay->SetActive(false);
}

void PauseMenuScript::Resume() {
  if (gc && gc->isGamePaused())
    gc->UnpauseGame();
}

void PauseMenuScript::ShowHowToPlay() {
  if (howToPlay)
    howToPlay->SetActive(true);
}

void PauseMenuScript::QuitToMenu() {
  InputManager::Instance().SetButton("Quit", true);
  quitPressed_ = true;
}

std::string PauseMenuScript::KeysOf(const std::string& action) const {
  const auto* desktop = engine().FindComponent<DesktopInput>(true);
  if (desktop == nullptr)
    return "?";
  std::string keys;
  for (const KeyBindings::Input& input : desktop->bindings().InputsOf(action)) {
    if (!keys.empty())
      keys += " / ";
    keys += KeyBindings::InputName(input);
  }
  return keys.empty() ? "unbound" : keys;
}

void PauseMenuScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("menu", InspectTarget(menu));
  sink.Reference("howToPlay", InspectTarget(howToPlay));
  sink.Reference("keysLabel", InspectTarget(keysLabel));
}

}  // namespace orbel
