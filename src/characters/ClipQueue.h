#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Inspect.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace orbel {

/// Voice clips waiting their turn, oldest first, up to a fixed number: the store behind a
/// character's voice queue and the quiz's own.
class ClipQueue {
 public:
  explicit ClipQueue(std::size_t capacity);

  /// Appends `clip`, or drops it with a warning naming `owner` when the queue is full (nothing
  /// queues that many).
  void Push(std::shared_ptr<eng::AudioClip> clip, const std::string& owner);
  /// Plays the oldest clip as a one-shot on `voice` (when there is one) and removes it.
  void PlayFront(eng::AudioSource* voice);
  /// Removes the oldest clip.
  void PopFront();
  void Clear() { clips_.clear(); }

  int size() const { return static_cast<int>(clips_.size()); }
  bool empty() const { return clips_.empty(); }
  std::size_t capacity() const { return capacity_; }
  /// The waiting clip at `index` (0 is the oldest), or null past the end.
  std::shared_ptr<eng::AudioClip> at(int index) const;

  /// Lists `audioInQueue` and `audioQueue[i]` (the clips' names).
  void Inspect(eng::FieldSink& sink) const;

 private:
  std::size_t capacity_;
  std::vector<std::shared_ptr<eng::AudioClip>> clips_;
};

}  // namespace orbel
