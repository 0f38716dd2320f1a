/*
 * Puts a listener in the audio system's list when enabled and removes it when disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

void AudioListener::OnEnable() {
  engine().audio().AddListener(*this);
}

void AudioListener::OnDisable() {
  engine().audio().RemoveListener(*this);
}

}  // namespace eng
