#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

/// [0..1] the player's volume for the kind of sound `clip` is; every voice playing it is
/// scaled by it, so a settings slider is heard on sounds already under way.
float CategoryVolume(const AudioSystem* system, const std::shared_ptr<AudioClip>& clip) {
  return system != nullptr && clip ? system->categoryVolume(clip->category()) : 1.0f;
}

}  // namespace

AudioSource::~AudioSource() {
  if (system_ == nullptr)
    return;
  ReleaseVoices();
  system_->Unregister(*this);
}

AudioBackend* AudioSource::Backend() {
  if (system_ == nullptr) {
    system_ = &engine().audio();
    system_->Register(*this);
  }
  return &system_->backend();
}

// `volumeScale` is the voice's share of `volume`: the one-shot scale times the category
// volume of its clip. Called before every `Play`, so a voice starts at the volume it keeps.
void AudioSource::ApplySettings(AudioBackend& backend, VoiceId voice, float volumeScale,
                                bool loops) const {
  VoiceSpatial spatial;
  spatial.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
  spatial.position = transform().position();
  spatial.minDistance = std::max(minDistance, 1e-3f);
  spatial.maxDistance = std::max(maxDistance, spatial.minDistance);
  backend.SetVolume(voice, std::clamp(volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f));
  backend.SetLoop(voice, loops);
  backend.SetSpatial(voice, spatial);
  backend.SetIgnoreGlobalPause(voice, ignoreListenerPause);
}

void AudioSource::ReportStart(const std::shared_ptr<AudioClip>& started, bool oneShot) {
  if (system_ == nullptr)
    return;
  SoundStart start;
  start.clip = started;
  start.source = this;
  start.position = transform().position();
  start.positional = spatialBlend > 0.0f;
  start.oneShot = oneShot;
  system_->ReportStart(start);
}

void AudioSource::Play() {
  if (!clip)
    return;
  if (!isActiveAndEnabled()) {
    log::Warning("Audio source on '{}' cannot play '{}': it is disabled or its object inactive",
                 gameObject().name(), clip->name());
    return;
  }
  AudioBackend& backend = *Backend();
  if (!MainVoiceCurrent()) {
    if (mainVoice_ != kNoVoice)
      backend.DestroyVoice(mainVoice_);
    mainVoice_ = backend.CreateVoice(clip, VoiceKind::kClip);
    voiceClip_ = mainVoice_ != kNoVoice ? clip : nullptr;
    if (mainVoice_ == kNoVoice) {
      log::Warning("Audio source on '{}': the {} audio back end has no voice for '{}'",
                   gameObject().name(), backend.name(), clip->name());
      return;
    }
  }
  ApplySettings(backend, mainVoice_, CategoryVolume(system_, voiceClip_), loop);
  backend.Play(mainVoice_);
  if (paused_) {
    paused_ = false;
    for (const OneShot& shot : oneShots_)
      backend.Resume(shot.voice);
  }
  ReportStart(clip, false);
}

void AudioSource::Stop() {
  paused_ = false;
  if (system_ == nullptr)
    return;
  AudioBackend& backend = system_->backend();
  if (mainVoice_ != kNoVoice)
    backend.Stop(mainVoice_);
  for (const OneShot& shot : oneShots_)
    backend.DestroyVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Pausing a silent source holds nothing, so later plays are not held either.
  if (system_ == nullptr || !isPlaying())
    return;
  AudioBackend& backend = system_->backend();
  paused_ = true;
  if (mainVoice_ != kNoVoice)
    backend.Pause(mainVoice_);
  for (const OneShot& shot : oneShots_)
    backend.Pause(shot.voice);
}

void AudioSource::UnPause() {
  if (!paused_)
    return;
  paused_ = false;
  if (system_ == nullptr)
    return;
  AudioBackend& backend = system_->backend();
  if (mainVoice_ != kNoVoice)
    backend.Resume(mainVoice_);
  for (const OneShot& shot : oneShots_)
    backend.Resume(shot.voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    log::Warning("Audio source on '{}': PlayOneShot without a clip", gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    log::Warning("Audio source on '{}' cannot play '{}': it is disabled or its object inactive",
                 gameObject().name(), oneShotClip->name());
    return;
  }
  AudioBackend& backend = *Backend();
  FreeFinishedOneShots(backend);  // so copies that ended, or made way, are not counted
  const double now = engine().time().unscaledTime();

  // Copies of this clip already playing here; `oneShots_` is in start order.
  auto sameClip = [&](const OneShot& shot) { return shot.clip == oneShotClip; };
  const auto oldest = std::find_if(oneShots_.begin(), oneShots_.end(), sameClip);
  const auto newest = std::find_if(oneShots_.rbegin(), oneShots_.rend(), sameClip);
  const bool thin = backend.thinsRepeatedStarts();
  if (thin && newest != oneShots_.rend() && now - newest->startedAt < kRestartWindow) {
    // Started again at once: the sound under way is this one.
    newest->volumeScale = std::max(newest->volumeScale, volumeScale);
    ApplySettings(backend, newest->voice,
                  newest->volumeScale * CategoryVolume(system_, oneShotClip), false);
    return;
  }
  OneShot shot{kNoVoice, volumeScale, oneShotClip, now};
  if (thin && static_cast<std::size_t>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                                     sameClip)) >= kMaxCopiesOfAClip) {
    // Enough copies: the oldest starts over as the newest.
    shot.voice = oldest->voice;
    oneShots_.erase(oldest);
  } else {
    shot.voice = backend.CreateVoice(oneShotClip, VoiceKind::kOneShot);
    if (shot.voice == kNoVoice)
      return;  // the back end says why, once: a clip started every frame must not flood the log
  }
  ApplySettings(backend, shot.voice, volumeScale * CategoryVolume(system_, oneShotClip), false);
  backend.Play(shot.voice);
  // A paused source keeps new one-shots waiting for UnPause with the rest.
  if (paused_)
    backend.Pause(shot.voice);
  oneShots_.push_back(std::move(shot));
  ReportStart(oneShotClip, true);
}

bool AudioSource::isPlaying() const {
  if (system_ == nullptr)
    return false;
  const AudioBackend& backend = system_->backend();
  if (MainVoiceCurrent() && backend.State(mainVoice_) == VoiceState::kPlaying)
    return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& shot) {
    return backend.State(shot.voice) == VoiceState::kPlaying;
  });
}

float AudioSource::time() const {
  if (system_ == nullptr || !MainVoiceCurrent())
    return 0.0f;
  return system_->backend().PlaybackPosition(mainVoice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake)
    Play();
}

void AudioSource::OnDisable() {
  ReleaseVoices();
}

void AudioSource::ReleaseVoices() {
  paused_ = false;
  if (system_ == nullptr)
    return;
  AudioBackend& backend = system_->backend();
  if (mainVoice_ != kNoVoice)
    backend.DestroyVoice(mainVoice_);
  mainVoice_ = kNoVoice;
  voiceClip_.reset();
  for (const OneShot& shot : oneShots_)
    backend.DestroyVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::Sync(AudioBackend& backend) {
  // A clip replaced through the field silences the old one.
  if (mainVoice_ != kNoVoice && voiceClip_ != clip) {
    backend.DestroyVoice(mainVoice_);
    mainVoice_ = kNoVoice;
    voiceClip_.reset();
  }
  // Field changes, category volumes and the object's movement reach the voices.
  if (mainVoice_ != kNoVoice)
    ApplySettings(backend, mainVoice_, CategoryVolume(system_, voiceClip_), loop);
  for (const OneShot& shot : oneShots_)
    ApplySettings(backend, shot.voice, shot.volumeScale * CategoryVolume(system_, shot.clip),
                  false);
}

void AudioSource::FreeFinishedOneShots(AudioBackend& backend) {
  std::erase_if(oneShots_, [&](const OneShot& shot) {
    if (backend.State(shot.voice) != VoiceState::kStopped)
      return false;
    backend.DestroyVoice(shot.voice);
    return true;
  });
}

void AudioSource::MoveToBackend(AudioBackend& from, AudioBackend& to) {
  // One-shots are short and simply end; the main clip starts over on the new back end, so
  // music begun before the switch keeps going.
  const VoiceState mainState = MainVoiceCurrent() ? from.State(mainVoice_) : VoiceState::kStopped;
  if (mainVoice_ != kNoVoice)
    from.DestroyVoice(mainVoice_);
  for (const OneShot& shot : oneShots_)
    from.DestroyVoice(shot.voice);
  oneShots_.clear();
  mainVoice_ = kNoVoice;
  voiceClip_.reset();
  if (mainState == VoiceState::kStopped || !clip)
    return;
  mainVoice_ = to.CreateVoice(clip, VoiceKind::kClip);
  if (mainVoice_ == kNoVoice)
    return;
  voiceClip_ = clip;
  ApplySettings(to, mainVoice_, CategoryVolume(system_, voiceClip_), loop);
  to.Play(mainVoice_);
  if (mainState == VoiceState::kPaused)
    to.Pause(mainVoice_);
}

}  // namespace eng
