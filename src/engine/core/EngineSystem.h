#pragma once

namespace eng {

class Engine;
class Scene;

/// A subsystem of the engine (physics, navigation, audio, rendering, UI, devices). The engine
/// calls these hooks at fixed points of the frame, in the order the systems were added:
///
///   BeginFrame     devices polled, UI pointer events delivered (before `Start`)
///   FixedStep      once per physics step, after every component's `FixedUpdate`
///   EndFrame       after end-of-frame hooks, deferred destroys and scene loads (draw, mix)
///   SceneUnloading before the objects of a scene are destroyed by a scene load
///   SceneBuilt     after a scene builder has run and its objects were woken
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  virtual void BeginFrame() {}
  virtual void FixedStep() {}
  virtual void EndFrame() {}
  virtual void SceneUnloading(Scene& /*scene*/) {}
  virtual void SceneBuilt(Scene& /*scene*/) {}
};

}  // namespace eng
