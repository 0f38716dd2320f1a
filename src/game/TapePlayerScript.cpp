/*
 * Play starts the sound and the teacher's deafness, Update holds the sound while game time stands
 * still, and both use references fetched once by whichever of Start or Play runs first.
 */
#include "game/TapePlayerScript.h"

#include "characters/OrbelScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/DataBase.h"
#include "game/InspectRef.h"

namespace orbel {

void TapePlayerScript::Start() {
  TakeReferences();
}

void TapePlayerScript::TakeReferences() {
  if (referencesTaken_)
    return;
  // Set before the lookup, so a registry missing at this moment is not tried again and orbel keeps
  // its current value.
  referencesTaken_ = true;
  if (const DataBase* registry = DataBase::instance)
    orbel = registry->orbel;
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
}

void TapePlayerScript::Play() {
  TakeReferences();
  if (sprite)
    sprite->sprite = closedSprite;
  if (audioDevice)
    audioDevice->Play();
  if (orbel)
    orbel->ActivateAntiHearing(kDeafSeconds);
}

void TapePlayerScript::Update() {
  if (!audioDevice)
    return;
  // Sound runs in real time, so a stopped game time has to hold it by hand.
  const float timeScale = engine().time().timeScale();
  // At scale 0 a playing sound is paused; above 0 it resumes only while antiHearingTime remains,
  // so once the deafness has run out a held sound stays held.
  if (audioDevice->isPlaying() && timeScale == 0.0f)
    audioDevice->Pause();
  else if (timeScale > 0.0f && orbel && orbel->antiHearingTime > 0.0f)
    audioDevice->UnPause();
}

void TapePlayerScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("closedSprite", closedSprite ? closedSprite->name : std::string());
  sink.Reference("sprite", InspectTarget(sprite));
  sink.Reference("orbel", InspectTarget(orbel));
  sink.Reference("audioDevice", InspectTarget(audioDevice));
}

}  // namespace orbel
