#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class GameObject;
class Text;
}  // namespace eng

namespace orbel {

class CaptionTable;

/// Subtitles: the caption of every sound that starts and has one ("Orbel: Problem one",
/// "[door slams]"), on a label at the bottom of the screen. A positioned sound says where it
/// is from the listener (the main camera's ears): "[door slams, left]", "right", "behind",
/// nothing when it is ahead; a positioned speaker likewise, "Principal (left): ...".
///
/// A line stays while its sound plays, at least `kMinSeconds` and at most `kMaxSeconds`; the
/// newest is at the bottom, at most `kMaxLines` show, and a line started again while shown
/// moves to the bottom rather than showing twice. It runs on real time, so captions come and
/// go during the frozen quiz too.
class CaptionsScript : public eng::Component, public eng::Inspectable {
 public:
  static constexpr float kMinSeconds = 1.5f;  ///< [seconds of real time]
  static constexpr float kMaxSeconds = 6.0f;  ///< [seconds of real time]
  static constexpr std::size_t kMaxLines = 3;
  /// [degrees] a sound within this angle of straight ahead (either side) is "ahead".
  static constexpr float kAheadHalfAngle = 45.0f;
  /// [degrees] a sound more than this angle off straight ahead is "behind".
  static constexpr float kBehindFromAngle = 135.0f;
  /// [units] a sound this close to the listener has no direction.
  static constexpr float kNoDirectionWithin = 0.5f;

  /// The label the lines are written to (scene-set).
  eng::Ref<eng::Text> label;
  /// The captions; when none is given, `captions.json` is read from the game's data folder
  /// when the component first wakes.
  std::shared_ptr<const CaptionTable> captions;
  /// Whether the label shows the lines (a setting); they are kept either way.
  bool show = true;
  /// [canvas units] height of a line on the label (a setting).
  int fontSize = 22;
  /// While this is shown (the pause menu's shade), no lines are shown.
  eng::Ref<eng::GameObject> coveredBy;

  /// The lines as shown, oldest first (also while `show` is off).
  std::vector<std::string> lines() const;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Line {
    std::string text;
    eng::Ref<eng::AudioSource> source;
    float length = 0.0f;  // [seconds] of its clip
    float age = 0.0f;     // [seconds of real time] since it (re)started
  };

  /// The line for a start, or empty when the sound has no caption.
  std::string LineFor(const eng::SoundStart& start) const;
  /// "left", "right", "behind" or empty (ahead, on top of the listener, or no listener).
  std::string DirectionOf(const glm::vec3& position) const;
  void Add(const eng::SoundStart& start);
  bool Expired(const Line& line) const;

  std::vector<eng::SoundStart> pending_;  // started since the last LateUpdate
  std::deque<Line> lines_;                // oldest first
};

}  // namespace orbel
