#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace eng {

class Image;
class SpriteRenderer;

/// Plays an `AnimatorController` on its object: keeps the parameter values, follows the
/// transitions and puts the current clip frame on the object's `SpriteRenderer` or UI `Image`.
///
/// Each `Update` it first plays the current clip on by the frame time, then fires the first
/// transition whose conditions hold (one per frame; the triggers it tested are cleared), then
/// shows the frame. A trigger that no transition uses stays set until one does or
/// `ResetTrigger`. Parameter or state names the controller does not have are ignored with one
/// warning per name.
class Animator : public Component {
 public:
  enum class UpdateMode {
    kNormal,        ///< scaled game time: stands still while the time scale is 0
    kUnscaledTime,  ///< real time: keeps playing while the game is paused
  };

  /// May be shared; set it before the object wakes or at any time later (the animator then
  /// starts over in the default state with default parameter values).
  std::shared_ptr<const AnimatorController> controller;
  UpdateMode updateMode = UpdateMode::kNormal;
  /// [>= 0] multiplies the playback rate of every state.
  float speed = 1.0f;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  /// Jumps to a state, its clip from the first frame, whatever the transitions say.
  void Play(std::string_view stateName);
  /// Name of the playing state; empty without a controller or states.
  std::string_view currentStateName() const;
  bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
  /// [seconds] clip time of the playing state since it was entered (rate and speeds applied).
  float stateTime() const { return stateTime_; }
  /// Index of the clip frame on show, or -1 when the state's clip is empty.
  int currentFrame() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // A transition with its names looked up once, when the controller is bound.
  struct BoundCondition {
    int parameter;  // -1: unknown name, never holds
    AnimatorController::Condition::Mode mode;
    float threshold;
  };
  struct BoundTransition {
    int from;  // -1 any state
    int to;
    bool hasExitTime;
    bool canTransitionToSelf;
    std::vector<BoundCondition> conditions;
  };

  void Bind();
  void Advance(float deltaTime);
  bool Holds(const BoundTransition& transition) const;
  void Enter(int state);
  void ShowFrame();
  const AnimatorController::State* currentState() const;
  /// Index of the named parameter if it has `type`; otherwise warns once and gives -1.
  int Lookup(std::string_view name, AnimatorController::ParameterType type) const;
  float ValueOf(int parameter) const;
  void WarnOnce(const std::string& key, const std::string& message) const;

  const AnimatorController* bound_ = nullptr;
  std::shared_ptr<const AnimatorController> keepAlive_;
  std::vector<float> values_;  // one per controller parameter; triggers are 0 or 1
  std::vector<BoundTransition> transitions_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  Ref<SpriteRenderer> spriteRenderer_;
  Ref<Image> image_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace eng
