/*
 * Passes a component's requests on to the engine, which it reaches through its owner and which
 * keeps the sequences and delayed calls. SetEnabled, StartSequence and the Invoke pair therefore
 * need an owner; isActiveAndEnabled and destroyQueued also work without one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

Engine& Component::engine() const {
  return owner_->engine();
}

void Component::SetEnabled(bool value) {
  // Setting the same value again stops here, so the engine hears of real changes alone.
  if (enabled_ == value)
    return;
  enabled_ = value;
  engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
  engine().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
  engine().StopSequences(*this);
}

void Component::Invoke(std::function<void()> action, float delay) {
  engine().Invoke(*this, std::move(action), delay, false);
}

void Component::InvokeRealtime(std::function<void()> action, float delay) {
  engine().Invoke(*this, std::move(action), delay, true);
}

bool Component::destroyQueued() const {
  return destroyQueued_ || (owner_ != nullptr && owner_->destroyQueued());
}

}  // namespace eng
