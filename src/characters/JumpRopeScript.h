#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class AudioClip;
class Text;
}  // namespace eng

namespace orbel {

class CameraScript;
class PlayerScript;
class PlaytimeScript;

/// The jump-rope minigame, on the jump-rope screen that the player opens on touching Playtime.
/// The rope swings one pass at a time; when it reaches the player the camera's jump must be
/// above `kClearance`. Five good jumps in a row free the player; a miss starts the count again.
///
/// Opening the screen starts a fresh game; the voice lines are Playtime's, said on its source.
class JumpRopeScript : public eng::Component, public eng::Inspectable {
 public:
  /// Good jumps in a row that end the minigame.
  static constexpr int kJumpsToWin = 5;
  /// [units] the jump must be higher than this when the rope arrives.
  static constexpr float kClearance = 0.2f;
  /// [seconds] from opening to the first swing.
  static constexpr float kOpeningDelay = 1.0f;
  /// [seconds] from the start of a swing to the rope reaching the player.
  static constexpr float kSwingTime = 1.0f;
  /// [seconds] before the next swing after a good jump.
  static constexpr float kDelayAfterJump = 0.5f;
  /// [seconds] before the next swing after a miss.
  static constexpr float kDelayAfterMiss = 2.0f;

  /// Shows the count of good jumps followed by "/5".
  eng::Ref<eng::Text> jumpCount;
  /// The rope; its trigger "ActivateJumpRope" starts one swing.
  eng::Ref<eng::Animator> rope;
  /// The player's camera; its `jumpHeight` is the player's jump.
  eng::Ref<CameraScript> cs;
  eng::Ref<PlayerScript> ps;
  /// Source of the voice lines and of the audio source they are said on.
  eng::Ref<PlaytimeScript> playtime;
  /// [0, 5] good jumps in a row so far.
  int jumps = 0;
  /// [seconds] before the next swing starts.
  float jumpDelay = 0.0f;
  /// [seconds] left before the swinging rope reaches the player.
  float ropePosition = 0.0f;
  /// The current swing has been judged.
  bool ropeHit = false;
  /// A swing is under way.
  bool jumpStarted = false;

  /// Judges the swing that has just reached the player.
  void RopeHit();
  /// A missed jump: the count starts again.
  void Fail();
  /// A good jump: counted aloud; the fifth ends the minigame.
  void Success();

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowCount();
  /// Says `clip` once on Playtime's source, after stopping what it says when `interrupt`.
  void Say(const std::shared_ptr<eng::AudioClip>& clip, bool interrupt);
};

}  // namespace orbel
