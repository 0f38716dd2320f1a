/*
 * Turns sound starts reported by the audio system into short-lived caption lines on a label. While
 * enabled, a handler only queues the starts; the late update ages and drops old lines, adds the
 * queued ones and then rewrites the label. The caption table supplies the words, and the
 * listener's position and axes supply the direction added to them.
 */
#include "screens/CaptionsScript.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/InspectRef.h"
#include "screens/CaptionTable.h"

namespace orbel {

std::vector<std::string> CaptionsScript::lines() const {
  std::vector<std::string> shown;
  for (const Line& line : lines_)
    shown.push_back(line.text);
  return shown;
}

void CaptionsScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("label", InspectTarget(label));
  sink.Field("show", show);
  sink.Field("fontSize", fontSize);
  sink.Reference("coveredBy", InspectTarget(coveredBy));
  std::string text;
  for (const Line& line : lines_)
    text += (text.empty() ? "" : "\n") + line.text;
  sink.Field("text", text);
}

void CaptionsScript::Awake() {
  // A table assigned before waking is kept, and the file is then not read.
  if (captions)
    return;
  const std::string path = engine().assets().Path(CaptionTable::kFileName);
  if (path.empty()) {
    eng::log::Warning("Captions: no game data folder, so no captions");
    captions = std::make_shared<const CaptionTable>();
    return;
  }
  captions = std::make_shared<const CaptionTable>(CaptionTable::Load(path));
}

void CaptionsScript::OnEnable() {
  engine().audio().AddSoundStartHandler(
      this, [this](const eng::SoundStart& start) { pending_.push_back(start); });
}

void CaptionsScript::OnDisable() {
  engine().audio().RemoveSoundStartHandlers(*this);
  // Starts still queued are dropped, so they don't appear late when the component is enabled
  // again.
  pending_.clear();
}

void CaptionsScript::LateUpdate() {
  // 1. Lines age on real time and go when their sound has had its time.
  const float dt = engine().time().unscaledDeltaTime();
  // Aging comes before adding, so a new line is first shown at age zero.
  for (Line& line : lines_)
    line.age += dt;
  std::erase_if(lines_, [this](const Line& line) { return Expired(line); });

  // 2. Sounds started since the last frame, in the order they started.
  std::vector<eng::SoundStart> started;
  // Swapping empties the queue before the loop, so a start reported meanwhile waits for the next
  // frame.
  started.swap(pending_);
  for (const eng::SoundStart& start : started)
    Add(start);

  // 3. The label.
  if (!label)
    return;
  std::string text;
  // A pause menu is not talked over.
  if (show && !(coveredBy && coveredBy->activeInHierarchy())) {
    for (const Line& line : lines_)
      text += (text.empty() ? "" : "\n") + line.text;
  }
  label->text = std::move(text);
  label->fontSize = fontSize;
}

void CaptionsScript::Add(const eng::SoundStart& start) {
  std::string text = LineFor(start);
  // Also covers a start without a clip, which is why the clip can be used unchecked below.
  if (text.empty())
    return;
  // Shown already: it moves to the bottom with its time started over, not shown twice.
  std::erase_if(lines_, [&](const Line& line) { return line.text == text; });
  lines_.push_back({std::move(text), start.source, start.clip->length(), 0.0f});
  while (lines_.size() > kMaxLines)
    lines_.pop_front();
}

// The limits are tested before the sound itself: a 0.4 second clip keeps its line for 1.5 seconds,
// and a 10 second one loses it at 6.
bool CaptionsScript::Expired(const Line& line) const {
  if (line.age >= kMaxSeconds)
    return true;
  if (line.age < kMinSeconds)
    return false;
  // Past the least time: as long as the sound plays, which a stopped or destroyed source
  // cuts short.
  return line.age >= line.length || !line.source || !line.source->isPlaying();
}

std::string CaptionsScript::LineFor(const eng::SoundStart& start) const {
  if (!captions || !start.clip)
    return {};
  const Caption* caption = captions->Find(start.clip->name());
  if (caption == nullptr)
    return {};
  // A sound without a position never gets a direction.
  const std::string direction = start.positional ? DirectionOf(start.position) : std::string();
  if (caption->isSpeech()) {
    const std::string who =
        direction.empty() ? caption->speaker : caption->speaker + " (" + direction + ")";
    return who + ": " + caption->text;
  }
  return "[" + caption->text + (direction.empty() ? "" : ", " + direction) + "]";
}

std::string CaptionsScript::DirectionOf(const glm::vec3& position) const {
  // Heard from the listener; without one, from the main camera it usually sits on.
  const eng::Transform* ears = nullptr;
  if (const eng::AudioListener* listener = engine().audio().listener())
    ears = &listener->transform();
  else if (const eng::Camera* camera = engine().render().mainCamera())
    ears = &camera->transform();
  if (ears == nullptr)
    return {};

  const glm::vec3 toSound = position - ears->position();
  // Projecting on the right and forward axes leaves out height, so a sound straight above a level
  // listener has no direction however far up it is.
  const float across = glm::dot(toSound, ears->right());
  const float along = glm::dot(toSound, ears->forward());
  if (std::hypot(across, along) < kNoDirectionWithin)
    return {};
  // Zero is straight ahead and 180 straight behind. With across 3 and along 1 the angle is about
  // 72, giving "right"; with across 3 and along -4 it is about 143, giving "behind".
  const float angle = std::abs(glm::degrees(std::atan2(across, along)));
  if (angle <= kAheadHalfAngle)
    return {};
  if (angle >= kBehindFromAngle)
    return "behind";
  return across > 0.0f ? "right" : "left";
}

}  // namespace orbel
