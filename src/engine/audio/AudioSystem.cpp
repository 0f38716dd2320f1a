/*
 * Connects sources and listeners to a single audio back end. Sources are held as raw pointers from
 * their first use until they unregister in their destructor, while listeners and handler owners
 * are held by Ref, and those that read null are skipped. Listener pause and global volume go to
 * the back end at once; a changed category volume reaches voices already playing in EndFrame,
 * which pushes settings, advances time and then collects ended one-shots.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backend_(std::make_unique<ClockAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  // Sources outliving the system (not the engine's order) must not call back into it.
  for (AudioSource* source : sources_)
    source->system_ = nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    log::Error("Audio back end not replaced: no back end was given");
    return;
  }
  // Set before any source moves over, so a carried clip does not start at the wrong volume or run
  // on through a listener pause.
  backend->SetGlobalVolume(listenerVolume_ * masterVolume_);
  backend->SetGlobalPause(listenerPause_);
  for (AudioSource* source : sources_)
    source->MoveToBackend(*backend_, *backend);
  log::Info("Audio back end: {} (was {})", backend->name(), backend_->name());
  // The old back end must last until here: the sources read their voices' states from it and the
  // log its name. SendListener writes through backend_, so it comes after.
  backend_ = std::move(backend);
  SendListener();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::filesystem::path& path) {
  // The key is normalized as text only: "a/../b.wav" and "b.wav" share an entry, but a relative
  // and an absolute path to one file get two.
  const std::string key = path.lexically_normal().string();
  if (const auto it = clips_.find(key); it != clips_.end())
    return it->second;
  AudioClip::LoadResult loaded = AudioClip::Load(path);
  if (!loaded)
    log::Error("Audio clip not loaded: {}", loaded.error);
  clips_.emplace(key, loaded.clip);
  return loaded.clip;
}

void AudioSystem::SetListenerPause(bool paused) {
  listenerPause_ = paused;
  backend_->SetGlobalPause(paused);
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  SendGlobalVolume();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  SendGlobalVolume();
}

float AudioSystem::categoryVolume(SoundCategory category) const {
  // A category outside the three entries makes at() throw instead of reading past the array.
  return categoryVolumes_.at(static_cast<std::size_t>(category));
}

void AudioSystem::SetCategoryVolume(SoundCategory category, float volume) {
  // Voices take it in `AudioSource::Sync` at the end of the frame, with their other settings.
  categoryVolumes_.at(static_cast<std::size_t>(category)) = std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioSystem::listener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (AudioListener* l = it->get(); l != nullptr && l->isActiveAndEnabled())
      return l;
  }
  return nullptr;
}

void AudioSystem::EndFrame() {
  SendListener();
  for (AudioSource* source : sources_)
    source->Sync(*backend_);
  // Runs between the two passes, so voices advance under this frame's settings, and a one-shot
  // that ends here gives its voice back in the same frame.
  backend_->Update(engine_.time().unscaledDeltaTime());
  for (AudioSource* source : sources_)
    source->FreeFinishedOneShots(*backend_);
}

void AudioSystem::AddSoundStartHandler(Ref<Component> owner, SoundStartHandler handler) {
  if (!owner || !handler)
    return;
  startHandlers_.push_back({std::move(owner), std::move(handler)});
}

void AudioSystem::RemoveSoundStartHandlers(const Component& owner) {
  // Owners are only cleared at first, because erasing during a ReportStart would shift the entries
  // its loop is indexing. The outermost ReportStart erases them when it finishes.
  for (StartHandler& h : startHandlers_) {
    if (h.owner.get() == &owner)
      h.owner.reset();
  }
  if (reportingStarts_ == 0)
    std::erase_if(startHandlers_, [](const StartHandler& h) { return !h.owner; });
}

void AudioSystem::ReportStart(const SoundStart& start) {
  ++reportingStarts_;
  // By index and up to the count at entry: a handler may add handlers (or start sounds).
  const std::size_t count = startHandlers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* owner = startHandlers_[i].owner.get();
    if (owner == nullptr || !owner->isActiveAndEnabled())
      continue;
    const SoundStartHandler handler = startHandlers_[i].handler;  // survives a reallocation
    handler(start);
  }
  // A handler that plays a sound re-enters at depth 2; that inner call comes back to 1 and erases
  // nothing, so the outer loop's indices stay valid.
  if (--reportingStarts_ == 0)
    std::erase_if(startHandlers_, [](const StartHandler& h) { return !h.owner; });
}

void AudioSystem::Register(AudioSource& source) {
  sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first prevents duplicates and moves a listener enabled again to the end, where
  // listener() looks first.
  RemoveListener(listener);
  listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  std::erase_if(listeners_,
                [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

void AudioSystem::SendGlobalVolume() {
  backend_->SetGlobalVolume(listenerVolume_ * masterVolume_);
}

void AudioSystem::SendListener() {
  if (AudioListener* l = listener()) {
    const Transform& t = l->transform();
    backend_->SetListener(t.position(), t.forward(), t.up());
  }
}

}  // namespace eng
