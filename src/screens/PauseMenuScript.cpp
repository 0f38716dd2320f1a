/*
 * Keeps the pause menu in step with the controller by polling: the pause label's active state is
 * read late in each frame, and the menu and its cover are switched to match, so nothing has to
 * notify this script of a pause. Resuming goes through the controller, quitting through the
 * virtual button. The line of key names is rebuilt at start and each time the menu goes from
 * hidden to shown.
 */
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
  ShowKeys();
}

void PauseMenuScript::ShowKeys() {
  if (keysLabel) {
    keysLabel->text = "Resume: " + KeysOf("Pause") + "     Quit: " + KeysOf("Quit");
  }
}

void PauseMenuScript::LateUpdate() {
  // A press reported last frame is let go now, as an on-screen button lets go of it.
  if (quitPressed_) {
    InputManager::Instance().SetButton("Quit", false);
    quitPressed_ = false;
  }
  // With gc or its label unset this counts as not paused, so the menu and its panels are hidden.
  const bool paused = gc && gc->pauseText && gc->pauseText->activeSelf();
  if (shade && shade->activeSelf() != paused)
    shade->SetActive(paused);
  if (menu && menu->activeSelf() != paused) {
    menu->SetActive(paused);
    if (paused)
      ShowKeys();
  }
  // A pause never opens the panels; they are only closed here, so the next pause starts with the
  // bare menu.
  if (!paused && howToPlay && howToPlay->activeSelf())
    howToPlay->SetActive(false);
  if (!paused && settings && settings->activeSelf())
    settings->SetActive(false);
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

bool PauseMenuScript::panelOpen() const {
  return (howToPlay && howToPlay->activeSelf()) || (settings && settings->activeSelf());
}

std::string PauseMenuScript::KeysOf(const std::string& action) const {
  const auto* desktop = engine().FindComponent<DesktopInput>(true);
  // "?" means no desktop controls were found, "unbound" that they exist but give no name for the
  // action.
  if (desktop == nullptr)
    return "?";
  const std::string keys = KeyBindings::NamesOf(desktop->bindings().InputsOf(action), " / ");
  return keys.empty() ? "unbound" : keys;
}

void PauseMenuScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("menu", InspectTarget(menu));
  sink.Reference("shade", InspectTarget(shade));
  sink.Reference("howToPlay", InspectTarget(howToPlay));
  sink.Reference("settings", InspectTarget(settings));
  sink.Reference("keysLabel", InspectTarget(keysLabel));
}

}  // namespace orbel
