/*
 * Holds shared clips in a vector whose front is the oldest: pushes append up to the capacity, and
 * playing or popping erases the front.
 */
#include "characters/ClipQueue.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/InspectRef.h"

namespace orbel {

ClipQueue::ClipQueue(std::size_t capacity) : capacity_(capacity) {
  clips_.reserve(capacity);
}

void ClipQueue::Push(std::shared_ptr<eng::AudioClip> clip, const std::string& owner) {
  // With capacity 2 and two clips waiting, a third is dropped and the older ones stay.
  if (clips_.size() >= capacity_) {
    eng::log::Warning("{}: voice queue full ({} clips), dropping {}", owner, capacity_,
                      InspectAsset(clip));
    return;
  }
  clips_.push_back(std::move(clip));
}

void ClipQueue::PlayFront(eng::AudioSource* voice) {
  if (clips_.empty())
    return;
  // A null voice skips the sound, yet the clip is still removed below.
  if (voice != nullptr)
    voice->PlayOneShot(clips_.front());
  PopFront();
}

void ClipQueue::PopFront() {
  // Later clips each move down one index.
  if (!clips_.empty())
    clips_.erase(clips_.begin());
}

std::shared_ptr<eng::AudioClip> ClipQueue::at(int index) const {
  if (index < 0 || index >= size())
    return nullptr;
  return clips_[static_cast<std::size_t>(index)];
}

void ClipQueue::Inspect(eng::FieldSink& sink) const {
  sink.Field("audioInQueue", size());
  for (int i = 0; i < size(); ++i)
    sink.Field("audioQueue[" + std::to_string(i) + "]", InspectAsset(at(i)));
}

}  // namespace orbel
