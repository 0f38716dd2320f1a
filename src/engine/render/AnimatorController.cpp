/*
 * Stores the parameters, states and transitions in the order they are added, and finds them by
 * name with a linear search. The returned indices stay valid as more are added, since nothing is
 * removed or reordered.
 */
#include "engine/render/AnimatorController.h"

#include <utility>

namespace eng {

void AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
  parameters_.push_back({std::move(name), type, defaultValue});
}

void AnimatorController::AddState(std::string name, SpriteClip clip, float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
}

void AnimatorController::AddTransition(Transition transition) {
  transitions_.push_back(std::move(transition));
}

int AnimatorController::defaultStateIndex() const {
  if (states_.empty())
    return -1;
  // A default name that matches no state falls back to the first state added.
  const int named = defaultState_.empty() ? -1 : FindState(defaultState_);
  return named >= 0 ? named : 0;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    // With duplicate names, the first one added is found.
    if (states_[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace eng
