#include "engine/audio/ClockAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

VoiceId ClockAudioBackend::CreateVoice(std::shared_ptr<const AudioClip> clip) {
  if (!clip)
    return kNoVoice;
  VoiceId id = nextId_++;
  if (nextId_ == kNoVoice)
    nextId_ = 1;  // wrapped after four billion voices
  Voice voice;
  voice.length = static_cast<double>(clip->frameCount()) / clip->frequency();
  voice.clip = std::move(clip);
  voices_[id] = std::move(voice);
  return id;
}

void ClockAudioBackend::DestroyVoice(VoiceId voice) {
  voices_.erase(voice);
}

void ClockAudioBackend::Play(VoiceId voice) {
  if (Voice* v = FindMutable(voice)) {
    v->state = VoiceState::kPlaying;
    v->position = 0.0;
  }
}

void ClockAudioBackend::Pause(VoiceId voice) {
  if (Voice* v = FindMutable(voice); v != nullptr && v->state == VoiceState::kPlaying) {
    v->state = VoiceState::kPaused;
  }
}

void ClockAudioBackend::Resume(VoiceId voice) {
  if (Voice* v = FindMutable(voice); v != nullptr && v->state == VoiceState::kPaused) {
    v->state = VoiceState::kPlaying;
  }
}

void ClockAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = FindMutable(voice)) {
    v->state = VoiceState::kStopped;
    v->position = 0.0;
  }
}

void ClockAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = FindMutable(voice))
    v->volume = volume;
}

void ClockAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = FindMutable(voice))
    v->loop = loop;
}

void ClockAudioBackend::SetSpatial(VoiceId voice, const VoiceSpatial& spatial) {
  if (Voice* v = FindMutable(voice))
    v->spatial = spatial;
}

void ClockAudioBackend::SetIgnoreGlobalPause(VoiceId voice, bool ignore) {
  if (Voice* v = FindMutable(voice))
    v->ignoreGlobalPause = ignore;
}

VoiceState ClockAudioBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v != nullptr ? v->state : VoiceState::kStopped;
}

float ClockAudioBackend::PlaybackPosition(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v != nullptr ? static_cast<float>(v->position) : 0.0f;
}

void ClockAudioBackend::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                    const glm::vec3& up) {
  listenerPosition_ = position;
  listenerForward_ = forward;
  listenerUp_ = up;
}

void ClockAudioBackend::Update(float unscaledDeltaTime) {
  if (!(unscaledDeltaTime > 0.0f))
    return;
  const double dt = unscaledDeltaTime;
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::kPlaying)
      continue;
    if (globalPause_ && !v.ignoreGlobalPause)
      continue;  // held where it is
    v.position += dt;
    if (v.loop) {
      // An empty looping clip stays at 0 and never ends, like any loop.
      if (v.length > 0.0)
        v.position = std::fmod(v.position, v.length);
      else
        v.position = 0.0;
    } else if (v.position >= v.length - kEndTolerance) {
      v.state = VoiceState::kStopped;
      v.position = 0.0;
    }
  }
}

const ClockAudioBackend::Voice* ClockAudioBackend::Find(VoiceId voice) const {
  const auto it = voices_.find(voice);
  return it != voices_.end() ? &it->second : nullptr;
}

ClockAudioBackend::Voice* ClockAudioBackend::FindMutable(VoiceId voice) {
  const auto it = voices_.find(voice);
  return it != voices_.end() ? &it->second : nullptr;
}

}  // namespace eng
