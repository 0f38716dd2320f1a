#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {

class Collider;
class Engine;
class GameObject;
class Transform;

/// A behaviour attached to a game object. Override the callbacks you need.
///
/// When each callback runs (all on the one frame-loop thread):
/// - `Awake` once, when the object is first active in the hierarchy. Objects made by a scene
///   builder or an object template are woken after the builder returns, so every field the
///   builder set is in place. A component added at run time to an active object wakes at once.
/// - `OnEnable` right after `Awake`, and each time the component or its object becomes active;
///   `OnDisable` on the way back (also before `OnDestroy`).
/// - `Start` once, at the beginning of the first frame after the component was enabled and
///   before its first `FixedUpdate` or `Update`. Every `Awake` of a built scene has run by then.
/// - Each frame: `FixedUpdate` for each 0.02 s physics step due (none while the time scale is
///   0), each step followed by the physics step and its trigger calls; then `Update`, then timed
///   sequences resume, then `LateUpdate`, then end-of-frame hooks.
/// - Trigger calls come after a physics step, never from inside it. `OnTriggerEnter` and
///   `OnTriggerStay` both run in the step a contact begins; `OnTriggerStay` in every later step
///   of the contact; `OnTriggerExit` once when it ends, also when the other collider is
///   disabled, deactivated or destroyed.
/// - `OnDestroy` once, at the end of the frame in which the component or its object was destroyed
///   (only for components that were woken).
/// Callbacks of an inactive object or a disabled component do not run.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  /// Destroy was asked for it or its object; it goes at the end of the frame.
  bool destroyQueued() const;
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Runs `sequence` as a timed sequence owned by this component: its first part runs at once,
  /// the rest resumes after each wait. It stops when the object is deactivated or destroyed.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  /// Calls `action` after `delay` seconds of scaled game time (stands still at time scale 0).
  void Invoke(std::function<void()> action, float delay);
  /// Calls `action` after `delay` seconds of real time.
  void InvokeRealtime(std::function<void()> action, float delay);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Left as they are, the per-frame callbacks note it and the engine stops calling them; an
  // override has no need to call these.
  virtual void FixedUpdate() { leftAsIs_ |= kLeavesFixedUpdate; }
  virtual void Update() { leftAsIs_ |= kLeavesUpdate; }
  virtual void LateUpdate() { leftAsIs_ |= kLeavesLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentCalls;

  static constexpr std::uint8_t kLeavesFixedUpdate = 1 << 0;
  static constexpr std::uint8_t kLeavesUpdate = 1 << 1;
  static constexpr std::uint8_t kLeavesLateUpdate = 1 << 2;

  GameObject* owner_ = nullptr;
  std::uint8_t leftAsIs_ = 0;  // kLeaves* bits of the callbacks seen to be the empty defaults
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not
  bool destroyQueued_ = false;
};

/// Lets engine subsystems (physics, UI) deliver callbacks that are protected on `Component`.
class ComponentCalls {
 public:
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
};

}  // namespace eng
