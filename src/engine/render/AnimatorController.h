#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/SpriteClip.h"

namespace eng {

/// A small state machine of sprite clips, shared by every `Animator` that plays it. It holds
/// the parameters the game may set, the states and the transitions between them.
///
///   auto controller = std::make_shared<AnimatorController>();
///   controller->AddParameter("slap", AnimatorController::ParameterType::kTrigger);
///   controller->AddState("idle", idleClip);
///   controller->AddState("slap", slapClip);
///   controller->AddTransition({.to = "slap", .conditions = {Condition::Trigger("slap")}});
///   controller->AddTransition({.from = "slap", .to = "idle", .hasExitTime = true});
class AnimatorController {
 public:
  enum class ParameterType { kTrigger, kBool, kFloat, kInt };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::kTrigger;
    /// Starting value: 0 or 1 for bools, the number for floats and ints; triggers start clear.
    float defaultValue = 0.0f;
  };

  /// One test on a parameter; a transition fires when all of its conditions hold.
  struct Condition {
    enum class Mode {
      kIf,        ///< trigger set, or bool true
      kIfNot,     ///< bool false
      kGreater,   ///< float or int above `threshold`
      kLess,      ///< float or int below `threshold`
      kEquals,    ///< int equal to `threshold`
      kNotEqual,  ///< int other than `threshold`
    };
    std::string parameter;
    Mode mode = Mode::kIf;
    float threshold = 0.0f;

    static Condition Trigger(std::string name) { return {std::move(name), Mode::kIf, 0.0f}; }
    static Condition Bool(std::string name, bool value) {
      return {std::move(name), value ? Mode::kIf : Mode::kIfNot, 0.0f};
    }
  };

  struct Transition {
    /// The state it leaves; `kAnyState` (empty) fires from whichever state is playing.
    std::string from{};
    std::string to{};
    std::vector<Condition> conditions{};
    /// Waits until the clip of `from` has played to its end once (the playing state's clip for
    /// an any-state transition). With no conditions, that alone fires it.
    bool hasExitTime = false;
    /// An any-state transition may restart the state it leads to while it is playing.
    bool canTransitionToSelf = true;
  };

  struct State {
    std::string name;
    SpriteClip clip;
    /// Multiplies the clip's rate.
    float speed = 1.0f;
  };

  static constexpr std::string_view kAnyState = "";

  void AddParameter(std::string name, ParameterType type, float defaultValue = 0.0f);
  /// The first state added is the default one unless `SetDefaultState` says otherwise.
  void AddState(std::string name, SpriteClip clip, float speed = 1.0f);
  /// Transitions are tried in the order added, any-state ones before those of the state.
  void AddTransition(Transition transition);
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  /// Index of the state to start in, or -1 when there are no states.
  int defaultStateIndex() const;
  /// Index of the state with this name, or -1.
  int FindState(std::string_view name) const;
  /// Index of the parameter with this name, or -1.
  int FindParameter(std::string_view name) const;

 private:
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::string defaultState_;
};

}  // namespace eng
