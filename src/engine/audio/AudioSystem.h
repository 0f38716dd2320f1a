#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace eng {

class AudioListener;
class AudioSource;
class Engine;
class Component;

/// A clip that began to play on a source: its main clip (`Play`, `playOnAwake`) or a one-shot.
struct SoundStart {
  std::shared_ptr<AudioClip> clip;
  /// The source playing it; reads null once the source is destroyed.
  Ref<AudioSource> source;
  /// [units] world position of the source's object at the start.
  glm::vec3 position{0.0f};
  /// True when the source sounds from its position (`spatialBlend` above 0).
  bool positional = false;
  bool oneShot = false;
};

/// Called with each start, from inside the `Play` or `PlayOneShot` that made it.
using SoundStartHandler = std::function<void(const SoundStart&)>;

/// Sound for the engine: owns the audio back end, the clip cache, the listener's global
/// pause and volume, and the player's volumes (master and per `SoundCategory`). It starts on
/// the silent `ClockAudioBackend`; a program with a sound device installs its own back end with
/// `SetBackend` at start-up.
///
/// Loudness is a product: the back end's global volume is `listenerVolume * masterVolume`, and
/// each voice's volume is its source's `volume`, times its one-shot scale, times the category
/// volume of the clip it plays. The listener volume belongs to the game (an advert mutes it and
/// restores it), master and category volumes to the player's settings, so neither undoes the
/// other.
///
/// At the end of every frame (`EndFrame`, after destroys and scene loads) it sends the
/// listener's placement and each source's settings and position to the back end, advances the
/// back end by the frame's unscaled time, then frees the voices of one-shots that ended.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }
  /// Replaces the back end (null is refused). Global pause, listener, master and category
  /// volumes and listener placement carry over; one-shots in flight end; a main clip that was
  /// playing or paused starts again from its beginning on the new back end (paused if it was).
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  /// The clip of the sound file at `path`, loaded once: the same path gives the same clip.
  /// A file that fails to load gives null, with its error logged once; asking again gives null
  /// without a new log line until `ClearClipCache`.
  std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& path);
  /// Forgets loaded clips and failures (clips still held by sources live on).
  void ClearClipCache() { clips_.clear(); }

  /// The listener pause: holds every sound whose source does not ignore it, and lets them go on
  /// where they were when cleared. Held sounds still count as playing.
  bool listenerPause() const { return listenerPause_; }
  void SetListenerPause(bool paused);
  /// [0..1] volume of all sound, set by the game (an advert silences the game and restores
  /// it); clamped. It leaves `masterVolume` alone.
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  /// [0..1] the player's volume of all sound, on top of the listener volume; clamped.
  /// Default 1.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  /// [0..1] the player's volume of one kind of sound; clamped. Default 1. Sounds already
  /// playing take a change at the end of the frame; a sound started afterwards is at it from
  /// its first sample.
  float categoryVolume(SoundCategory category) const;
  void SetCategoryVolume(SoundCategory category, float volume);
  /// The listener in use (the one enabled last), or null when there is none; then the back end
  /// keeps the last placement it was given.
  AudioListener* listener() const;

  /// Lets game code learn which clips start, e.g. to caption them: `handler` is called for
  /// every start (see `SoundStart`) while `owner` lives and is active and enabled. A start that
  /// joins a copy begun moments before (`AudioSource::kRestartWindow`) is not a new start; a
  /// restart of a playing clip is. Handlers added or removed during a call take effect from the
  /// next start. Call it from `OnEnable` and `RemoveSoundStartHandlers` from `OnDisable`.
  void AddSoundStartHandler(Ref<Component> owner, SoundStartHandler handler);
  /// Removes every handler `owner` added.
  void RemoveSoundStartHandlers(const Component& owner);

  void EndFrame() override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);
  void SendListener();
  void SendGlobalVolume();
  /// Calls the handlers with a start (from `AudioSource`).
  void ReportStart(const SoundStart& start);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;          // sources that have made voices; they unregister
  std::vector<Ref<AudioListener>> listeners_;  // in enable order
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;  // null: failed
  struct StartHandler {
    Ref<Component> owner;
    SoundStartHandler handler;
  };
  std::vector<StartHandler> startHandlers_;  // an empty owner: removed, erased when not calling
  int reportingStarts_ = 0;                  // nesting depth of ReportStart
  bool listenerPause_ = false;
  float listenerVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  std::array<float, 3> categoryVolumes_{1.0f, 1.0f, 1.0f};  // by SoundCategory
};

}  // namespace eng
