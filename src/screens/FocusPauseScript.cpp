/*
 * Each frame the application's focus is compared with away_, so Leave and Return run once per
 * change instead of every frame. Leave silences the listener and may pause the game; Return puts
 * back only the sound.
 */
#include "screens/FocusPauseScript.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "player/PlayerScript.h"

namespace orbel {

void FocusPauseScript::Update() {
  const bool focused = engine().application().isFocused();
  if (!focused && !away_)
    Leave();
  else if (focused && away_)
    Return();
}

void FocusPauseScript::Leave() {
  away_ = true;
  eng::AudioSystem& audio = engine().audio();
  // Must be read before the next line overwrites it, or Return would restore true and leave the
  // sound off.
  soundWasPaused_ = audio.listenerPause();
  audio.SetListenerPause(true);
  // The quiz and a game over hold the time themselves.
  const bool caught = gc && gc->player && gc->player->gameOver;
  if (gc && !gc->isGamePaused() && !gc->isLearningActive() && !caught)
    gc->PauseGame();
}

void FocusPauseScript::Return() {
  away_ = false;
  engine().audio().SetListenerPause(soundWasPaused_);
}

// Once disabled, Update can no longer notice the return, so a held listener is released here.
void FocusPauseScript::OnDisable() {
  if (away_)
    Return();
}

void FocusPauseScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Field("away", away_);
}

}  // namespace orbel
