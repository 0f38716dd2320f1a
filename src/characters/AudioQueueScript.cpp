/*
 * Plays queued clips in order on one audio source, which Start looks up on the same object. Update
 * polls that source and, when it is silent, lets PlayQueue hand over the front clip.
 */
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
  // Without an audio source nothing is taken from the queue, so clips stay waiting.
  if (audioDevice && !audioDevice->isPlaying() && !audioQueue.empty())
    PlayQueue();
}

void AudioQueueScript::QueueAudio(std::shared_ptr<eng::AudioClip> sound) {
  audioQueue.Push(std::move(sound), gameObject().name());
}

void AudioQueueScript::PlayQueue() {
  audioQueue.PlayFront(audioDevice.get());
}

void AudioQueueScript::UnqueueAudio() {
  audioQueue.PopFront();
}

void AudioQueueScript::ClearAudioQueue() {
  audioQueue.Clear();
}

void AudioQueueScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("audioDevice", InspectTarget(audioDevice));
  audioQueue.Inspect(sink);
}

}  // namespace orbel
