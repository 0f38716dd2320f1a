/*
 * Simulates playback by moving each voice's position through the length of its clip. Play, Pause,
 * Resume and Stop set a voice's state, and Update advances the playing ones and stops those that
 * reach their end. Calls on an id that is gone do nothing and State reports it as stopped, so a
 * one-shot erased by MakeRoom looks finished to its source, which then drops it. A stopped voice
 * keeps its slot until it is destroyed or replaced.
 */
#include "engine/audio/ClockAudioBackend.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceReplacement.h"
#include "engine/core/Log.h"

namespace eng {

VoiceId ClockAudioBackend::CreateVoice(std::shared_ptr<const AudioClip> clip, VoiceKind kind) {
  if (!clip)
    return kNoVoice;
  if (voices_.size() >= kMaxVoices && !MakeRoom())
    return kNoVoice;
  // Ids count on instead of reusing freed ones, so until they wrap, a source still holding a
  // replaced voice's id cannot reach a newer sound with it.
  VoiceId id = nextId_;
  while (id == kNoVoice || voices_.contains(id))
    ++id;  // after four billion voices the ids wrap around
  nextId_ = id + 1;
  Voice voice;
  voice.kind = kind;
  // Computed before the move below empties `clip`. For example, 66150 frames at 44100 Hz last 1.5
  // s.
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
    // A restart takes a new number as well, so a replayed voice counts as the newest when MakeRoom
    // compares ages.
    v->startOrder = nextStartOrder_++;
  }
}

void ClockAudioBackend::Pause(VoiceId voice) {
  // A stopped voice is left stopped, otherwise a later Resume would set it playing.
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
  // Written as a negation so that NaN is turned away too; added to a position, it would stay
  // there.
  if (!(unscaledDeltaTime > 0.0f))
    return;
  const double dt = unscaledDeltaTime;
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::kPlaying)
      continue;
    if (globalPause_ && !v.ignoreGlobalPause)
      continue;  // held where it is
    v.position += dt;
    // The remainder keeps a loop's overshoot: in a 1.5 s clip, 1.4 s plus a 0.2 s frame gives 0.1
    // s, not 0.
    if (v.loop) {
      // An empty looping clip stays at 0 and never ends, like any loop.
      if (v.length > 0.0)
        v.position = std::fmod(v.position, v.length);
      else
        v.position = 0.0;
    } else if (v.position >= v.length - kEndTolerance) {
      // With a 1.5 s clip, 1.49995 s already ends it, being past 1.4999 s. The voice stays in the
      // map, so its owner still has to destroy it.
      v.state = VoiceState::kStopped;
      v.position = 0.0;
    }
  }
}

bool ClockAudioBackend::MakeRoom() {
  std::vector<VoiceCandidate> candidates;
  candidates.reserve(voices_.size());
  // Gain is judged from the last listener position sent. Global volume is left out, as it scales
  // every voice alike and cannot change which is quietest.
  for (const auto& [id, v] : voices_) {
    candidates.push_back({id, v.kind, v.state == VoiceState::kStopped,
                          HeardGain(v.volume, v.spatial, listenerPosition_), v.startOrder});
  }
  const VoiceId replaced = ChooseVoiceToReplace(candidates);
  if (replaced == kNoVoice) {
    if (!warnedFull_) {
      log::Warning(
          "Clock audio: all {} voices are in use by clips, which are never cut; more "
          "sounds stay silent",
          kMaxVoices);
      warnedFull_ = true;
    }
    return false;
  }
  // Logged once per back end, since a full set of voices can lead here with each new sound.
  if (!warnedReplacing_) {
    log::Warning(
        "Clock audio: all {} voices are in use; from now on the quietest, else the "
        "oldest, one-shot makes way for each new sound",
        kMaxVoices);
    warnedReplacing_ = true;
  }
  voices_.erase(replaced);
  return true;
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
