#pragma once

#include <array>
#include <memory>

#include "characters/ClipQueue.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace orbel {

/// A character's voice lines, said one after the other on the audio source of its own object:
/// each clip starts in the first frame after the previous one has finished.
class AudioQueueScript : public eng::Component, public eng::Inspectable {
 public:
  /// Clips the queue can hold at once.
  static constexpr int kCapacity = 100;

  /// Appends `sound`. A full queue drops it (with a warning): nothing queues that many.
  void QueueAudio(std::shared_ptr<eng::AudioClip> sound);
  /// Plays the oldest clip as a one-shot (the source's own clip is left alone) and removes it.
  void PlayQueue();
  /// Removes the oldest clip.
  void UnqueueAudio();
  /// Drops every waiting clip; a clip already playing goes on to its end.
  void ClearAudioQueue();

  // Read-only views of the private state, for tests and tools.
  int audioInQueueForTest() const { return audioQueue.size(); }
  /// The waiting clip at `index` (0 is the oldest), or null past the end of the queue.
  std::shared_ptr<eng::AudioClip> queuedClipForTest(int index) const {
    return audioQueue.at(index);
  }
  eng::AudioSource* audioDeviceForTest() const { return audioDevice.get(); }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::AudioSource> audioDevice;
  ClipQueue audioQueue{kCapacity};
};

}  // namespace orbel
