#include "characters/AudioQueueScript.h"

#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/InspectRef.h"

namespace orbel {

void AudioQueueScript::Start() {
  audioDevice = gameObject().GetComponent<eng::AudioSource>();
}

void AudioQueueScript::Update() {
  if (audioDevice && !audioDevice->isPlaying() && audioInQueue > 0)
    PlayQueue();
}

void AudioQueueScript::QueueAudio(std::shared_ptr<eng::AudioClip> sound) {
  if (audioInQueue >= kCapacity) {
    eng::log::Warning("{}: voice queue full ({} clips), dropping {}", gameObject().name(),
                      kCapacity, InspectAsset(sound));
    return;
  }
  audioQueue[static_cast<std::size_t>(audioInQueue)] = std::move(sound);
  ++audioInQueue;
}

void AudioQueueScript::PlayQueue() {
  if (audioInQueue <= 0)
    return;
  if (audioDevice)
    audioDevice->PlayOneShot(audioQueue[0]);
  UnqueueAudio();
}

void AudioQueueScript::UnqueueAudio() {
  if (audioInQueue <= 0)
    return;
  for (int i = 1; i < audioInQueue; ++i)
    audioQueue[static_cast<std::size_t>(i - 1)] = audioQueue[static_cast<std::size_t>(i)];
  --audioInQueue;
  // The vacated slot would otherwise keep its clip alive.
  audioQueue[static_cast<std::size_t>(audioInQueue)].reset();
}

void AudioQueueScript::ClearAudioQueue() {
  audioInQueue = 0;
}

std::shared_ptr<eng::AudioClip> AudioQueueScript::queuedClipForTest(int index) const {
  if (index < 0 || index >= audioInQueue)
    return nullptr;
  return audioQueue[static_cast<std::size_t>(index)];
}

void AudioQueueScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("audioDevice", InspectTarget(audioDevice));
  sink.Field("audioInQueue", audioInQueue);
  for (int i = 0; i < audioInQueue; ++i)
    sink.Field("audioQueue[" + std::to_string(i) + "]",
               InspectAsset(audioQueue[static_cast<std::size_t>(i)]));
}

}  // namespace orbel
