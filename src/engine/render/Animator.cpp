/*
 * Runs an AnimatorController's state machine for one object and puts the resulting sprite on its
 * components. Bind turns the controller's names into indices and resets the playback state; it
 * runs at the start of Awake, Update, Play and the setters, so a swapped controller is picked up
 * by whichever comes first. Update then hands the frame time to Advance, which moves the clip
 * time, looks for a transition through Holds, and either enters the new state or shows the current
 * clip's frame. Parameter values of every type share one float array, indexed like the
 * controller's parameters.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {

using ParameterType = AnimatorController::ParameterType;
using Mode = AnimatorController::Condition::Mode;

const char* TypeName(ParameterType type) {
  switch (type) {
    case ParameterType::kTrigger:
      return "trigger";
    case ParameterType::kBool:
      return "bool";
    case ParameterType::kFloat:
      return "float";
    case ParameterType::kInt:
      return "int";
  }
  return "?";
}

}  // namespace

void Animator::Awake() {
  Bind();
}

void Animator::Update() {
  // Comes before the pause check, so a newly assigned controller shows its default state even
  // while time stands still.
  Bind();
  const Time& time = engine().time();
  const float delta =
      updateMode == UpdateMode::kUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
  // A paused game shows a still picture; pending triggers wait for the time to run again.
  if (delta <= 0.0f)
    return;
  Advance(delta);
}

void Animator::Bind() {
  if (bound_ == controller.get())
    return;
  bound_ = controller.get();
  // Shared ownership keeps bound_ valid after the public pointer is changed. It also keeps the old
  // address from being reused by a new controller, which the comparison above would take for the
  // same one.
  keepAlive_ = controller;
  values_.clear();
  transitions_.clear();
  state_ = -1;
  stateTime_ = 0.0f;
  if (bound_ == nullptr)
    return;

  for (const auto& p : bound_->parameters()) {
    values_.push_back(p.type == ParameterType::kTrigger ? 0.0f : p.defaultValue);
  }
  // Look every name up once; a transition naming a missing state or parameter never fires.
  for (const auto& t : bound_->transitions()) {
    BoundTransition b{};
    b.from = t.from == AnimatorController::kAnyState ? -1 : bound_->FindState(t.from);
    b.to = bound_->FindState(t.to);
    b.hasExitTime = t.hasExitTime;
    b.canTransitionToSelf = t.canTransitionToSelf;
    // An index of -1 in from means any state, but FindState gives -1 for a missing name too, so
    // the original name has to tell the two apart.
    bool usable = b.to >= 0 && (b.from >= 0 || t.from == AnimatorController::kAnyState);
    if (!usable) {
      WarnOnce("transition:" + t.from + ">" + t.to,
               "transition '" + t.from + "' -> '" + t.to + "' names a state it does not have");
    }
    for (const auto& c : t.conditions) {
      const int index = bound_->FindParameter(c.parameter);
      if (index < 0) {
        WarnOnce(c.parameter,
                 "no parameter '" + c.parameter + "' for a transition to '" + t.to + "'");
        // The loop goes on after a miss so that each unknown parameter gets its warning. The
        // transition is then dropped as a whole, which lets Holds and Advance index values_
        // without checking for -1.
        usable = false;
      }
      b.conditions.push_back({index, c.mode, c.threshold});
    }
    if (usable)
      transitions_.push_back(std::move(b));
  }
  Enter(bound_->defaultStateIndex());
}

void Animator::Advance(float deltaTime) {
  const AnimatorController::State* state = currentState();
  if (state == nullptr)
    return;

  // 1. Play the clip on.
  stateTime_ += deltaTime * speed * state->speed;

  // 2. The first transition that holds, any-state ones first.
  const BoundTransition* chosen = nullptr;
  // Pass 0 looks only at any-state transitions, pass 1 only at those leaving the current state. An
  // any-state transition thus wins even when it was added last.
  for (int pass = 0; pass < 2 && chosen == nullptr; ++pass) {
    for (const BoundTransition& t : transitions_) {
      const bool fromAny = t.from < 0;
      if ((pass == 0) != fromAny)
        continue;
      if (!fromAny && t.from != state_)
        continue;
      if (fromAny && !t.canTransitionToSelf && t.to == state_)
        continue;
      if (Holds(t)) {
        chosen = &t;
        break;
      }
    }
  }
  // Only the triggers named by the chosen transition are cleared; others stay pending for a later
  // frame. This comes before Enter, so a trigger cannot fire the same transition again on the next
  // frame.
  if (chosen != nullptr) {
    // 3. The triggers that fired it are used up.
    for (const BoundCondition& c : chosen->conditions) {
      if (bound_->parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::kTrigger) {
        values_[static_cast<size_t>(c.parameter)] = 0.0f;
      }
    }
    // The new state starts at time 0: time played beyond the old clip's end is not carried over.
    Enter(chosen->to);
    return;
  }

  // 4. Show the frame for the new clip time.
  ShowFrame();
}

bool Animator::Holds(const BoundTransition& transition) const {
  if (transition.hasExitTime) {
    const AnimatorController::State* state = currentState();
    // stateTime_ is not wrapped when a clip repeats, so once the length is reached this test keeps
    // passing until the state changes. With a state speed of 2 and an animator speed of 1, a clip
    // of length 0.5 gets there after 0.25 of frame time.
    if (state == nullptr || stateTime_ < state->clip.length())
      return false;
  }
  for (const BoundCondition& c : transition.conditions) {
    const float value = values_[static_cast<size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case Mode::kIf:
        holds = value != 0.0f;
        break;
      case Mode::kIfNot:
        holds = value == 0.0f;
        break;
      case Mode::kGreater:
        holds = value > c.threshold;
        break;
      case Mode::kLess:
        holds = value < c.threshold;
        break;
      // The comparison is exact, which suits ints: as floats, whole numbers up to 16777216 keep
      // their value.
      case Mode::kEquals:
        holds = value == c.threshold;
        break;
      case Mode::kNotEqual:
        holds = value != c.threshold;
        break;
    }
    if (!holds)
      return false;
  }
  return true;
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  ShowFrame();
}

void Animator::ShowFrame() {
  const AnimatorController::State* state = currentState();
  if (state == nullptr)
    return;
  const int frame = state->clip.FrameAt(stateTime_);
  // Without a frame to show, the components keep the sprite they had.
  if (frame < 0)
    return;
  const auto& sprite = state->clip.frames[static_cast<size_t>(frame)];
  // A picture in the world or one on the screen (the quiz's face, the jump rope).
  if (!spriteRenderer_)
    spriteRenderer_ = gameObject().GetComponent<SpriteRenderer>();
  // An object that has both components gets the sprite on both.
  if (SpriteRenderer* renderer = spriteRenderer_.get())
    renderer->sprite = sprite;
  if (!image_)
    image_ = gameObject().GetComponent<Image>();
  if (Image* picture = image_.get())
    picture->sprite = sprite;
}

const AnimatorController::State* Animator::currentState() const {
  if (bound_ == nullptr || state_ < 0)
    return nullptr;
  return &bound_->states()[static_cast<size_t>(state_)];
}

std::string_view Animator::currentStateName() const {
  const AnimatorController::State* state = currentState();
  return state == nullptr ? std::string_view() : std::string_view(state->name);
}

int Animator::currentFrame() const {
  const AnimatorController::State* state = currentState();
  return state == nullptr ? -1 : state->clip.FrameAt(stateTime_);
}

void Animator::Play(std::string_view stateName) {
  // Binding first makes the index belong to the current controller, and keeps the next Update from
  // resetting the state chosen here.
  Bind();
  const int index = bound_ == nullptr ? -1 : bound_->FindState(stateName);
  if (index < 0) {
    WarnOnce("state:" + std::string(stateName), "no state '" + std::string(stateName) + "'");
    return;
  }
  Enter(index);
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::Lookup(std::string_view name, ParameterType type) const {
  // Uses the public controller rather than bound_, because the const getters come here without
  // binding. The setters have just called Bind, so for them the two are the same.
  const AnimatorController* c = controller.get();
  const int index = c == nullptr ? -1 : c->FindParameter(name);
  if (index < 0) {
    WarnOnce(std::string(name), "no parameter '" + std::string(name) + "'");
    return -1;
  }
  const ParameterType actual = c->parameters()[static_cast<size_t>(index)].type;
  if (actual != type) {
    WarnOnce(std::string(name), "parameter '" + std::string(name) + "' is a " + TypeName(actual) +
                                    ", not a " + TypeName(type));
    return -1;
  }
  return index;
}

// Expects an index from Lookup, which also guarantees that controller is not null.
float Animator::ValueOf(int parameter) const {
  // Before the first bind the values are still the controller's defaults.
  if (bound_ != controller.get()) {
    const auto& p = controller->parameters()[static_cast<size_t>(parameter)];
    return p.type == ParameterType::kTrigger ? 0.0f : p.defaultValue;
  }
  return values_[static_cast<size_t>(parameter)];
}

void Animator::SetTrigger(std::string_view name) {
  // Without this, a trigger set before the first Update or right after a controller swap would be
  // wiped by the next Bind.
  Bind();
  if (const int i = Lookup(name, ParameterType::kTrigger); i >= 0) {
    values_[static_cast<size_t>(i)] = 1.0f;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  Bind();
  if (const int i = Lookup(name, ParameterType::kTrigger); i >= 0) {
    values_[static_cast<size_t>(i)] = 0.0f;
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  Bind();
  if (const int i = Lookup(name, ParameterType::kBool); i >= 0) {
    values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
  }
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Lookup(name, ParameterType::kBool);
  return i >= 0 && ValueOf(i) != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  Bind();
  if (const int i = Lookup(name, ParameterType::kFloat); i >= 0) {
    values_[static_cast<size_t>(i)] = value;
  }
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Lookup(name, ParameterType::kFloat);
  return i >= 0 ? ValueOf(i) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  Bind();
  if (const int i = Lookup(name, ParameterType::kInt); i >= 0) {
    values_[static_cast<size_t>(i)] = static_cast<float>(value);
  }
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Lookup(name, ParameterType::kInt);
  // Values are stored as floats, so the nearest whole number is returned.
  return i >= 0 ? static_cast<int>(std::lround(ValueOf(i))) : 0;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  // The keys survive a change of controller. A missing parameter and one of the wrong type share
  // the bare name as key, so only the first of the two is reported.
  if (!warned_.insert(key).second)
    return;
  log::Warning("Animator on '{}': {}", gameObject().name(), message);
}

}  // namespace eng
