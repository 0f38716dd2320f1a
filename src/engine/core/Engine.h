#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace eng {

class Application;
class AssetLocator;
class AudioSystem;
class Devices;
class EventSystem;
class NavSystem;
class PhysicsWorld;
class Prefs;
class Random;
class RenderSystem;
class Storage;

/// Settings for an engine instance; every field has a default that works headless.
struct EngineConfig {
  /// Folder for preferences and the game's files; empty means the XDG data home.
  std::string dataDir;
  /// The game's data folder (maps, pictures, sounds); empty searches the usual places (see
  /// `AssetLocator`).
  std::string assetsDir;
  /// Seed for random draws; 0 seeds from the clock.
  unsigned seed = 0;
  /// Application identifier (names the data folder).
  std::string appId = "orbel";
};

/// A builder that makes one fresh copy of an object, like the soda spray's template.
using ObjectTemplate = std::function<GameObject&(Scene&)>;

/// The engine: the loaded scene, the objects that survive scene loads, time, the subsystems and
/// the frame loop. One per program; `Current()` reaches it from static finders.
///
/// One frame (`RunFrame`) goes:
///   1. systems' BeginFrame (devices, then UI pointer events)
///   2. `Start` of components enabled since the last frame
///   3. physics steps due: `FixedUpdate` of all, then systems' FixedStep (navigation, physics and
///      its trigger calls)
///   4. `Update` of all
///   5. timed sequences and delayed calls that are due
///   6. `LateUpdate` of all
///   7. end-of-frame hooks and sequences waiting for the end of the frame
///   8. deferred destroys, then a requested scene load
///   9. systems' EndFrame (drawing, sound)
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this program, or null before one is made.
  static Engine* Current();

  // Scenes and objects.
  SceneManager& scenes() { return sceneManager_; }
  Scene& activeScene() { return *activeScene_; }
  /// Objects that survive scene loads live here.
  Scene& persistentScene() { return *persistent_; }
  /// Loads a scene from the list now (not deferred): for start-up and tests.
  bool LoadSceneNow(int buildIndex);
  bool LoadSceneNow(std::string_view name);

  GameObject& CreateObject(std::string name) { return activeScene_->CreateObject(std::move(name)); }
  /// Runs the template's builder and wakes the new object afterwards.
  GameObject& Instantiate(const ObjectTemplate& objectTemplate);
  GameObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                          const glm::quat& rotation);
  /// Queues the object (and its children) for removal at the end of the frame.
  void Destroy(GameObject& object);
  /// Queues the component for removal at the end of the frame.
  void Destroy(Component& component);
  /// Moves a root object into the persistent scene so a scene load keeps it.
  void DontDestroyOnLoad(GameObject& object);

  /// First active object with this name, in the loaded scene and then the persistent one.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    if (T* c = activeScene_->FindComponent<T>(includeInactive))
      return c;
    return persistent_->FindComponent<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    auto found = activeScene_->FindComponents<T>(includeInactive);
    for (T* c : persistent_->FindComponents<T>(includeInactive))
      found.push_back(c);
    return found;
  }

  /// While a build is open, new objects and components are not woken; `EndBuild` wakes them
  /// in creation order. Scene loads and `Instantiate` use this.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // The loop.
  /// Runs one frame of `unscaledDelta` real seconds.
  void RunFrame(float unscaledDelta);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// Calls `hook` at the end of every frame while `owner` lives and is active and enabled.
  void AddEndOfFrameHook(Ref<Component> owner, std::function<void()> hook);

  // Subsystems and services.
  PhysicsWorld& physics() { return *physics_; }
  NavSystem& nav() { return *nav_; }
  AudioSystem& audio() { return *audio_; }
  RenderSystem& render() { return *render_; }
  EventSystem& ui() { return *ui_; }
  Devices& devices() { return *devices_; }
  Application& application() { return *application_; }
  Prefs& prefs() { return *prefs_; }
  Storage& storage() { return *storage_; }
  Random& random() { return *random_; }
  /// Where the game's data is: found once, when the engine is made.
  const AssetLocator& assets() const { return *assets_; }
  const EngineConfig& config() const { return config_; }

  /// Adds a system of the caller's (a window back end, say); its hooks run after the built-in
  /// ones. The engine owns it.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    extraSystems_.push_back(std::move(system));
    systems_.push_back(&ref);
    return ref;
  }

  /// Hands over the transforms moved since the last call (each listed once; a listed transform
  /// stands for its subtree) and starts a new list. Entries of transforms destroyed meanwhile
  /// are null. The physics world is the one reader.
  void TakeMovedTransforms(std::vector<Transform*>& out);

  /// Changes whenever an object or a component is added to or removed from a scene, an object
  /// is queued for destruction, or a scene is replaced: a cached search over the scenes
  /// (`FindComponents`) stays valid while this reads the same.
  std::uint64_t sceneContentsVersion() const { return sceneContentsVersion_; }

  // Called by GameObject, Component, Scene and Transform.
  void OnComponentAttached(Component& component);
  void OnActivationChanged(GameObject& object, bool nowActive);
  void OnComponentEnabledChanged(Component& component);
  void StartSequence(Component& owner, Sequence sequence);
  void StopSequences(const Component& owner);
  void StopSequencesOf(const GameObject& object);
  void Invoke(Component& owner, std::function<void()> action, float delay, bool realtime);
  void NoteMoved(Transform& transform);
  void ForgetMoved(Transform& transform);
  void NoteSceneContentsChanged() { ++sceneContentsVersion_; }

 private:
  struct RunningSequence {
    Ref<Component> owner;
    Sequence sequence;
  };
  struct DelayedCall {
    Ref<Component> owner;
    std::function<void()> action;
    double until;
    bool realtime;
  };
  struct EndOfFrameHook {
    Ref<Component> owner;
    std::function<void()> hook;
  };

  void WakeAndEnable(Component& component);
  void Disable(Component& component);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  /// The components one per-frame callback goes to, in calling order, less those seen to
  /// leave it as is; it holds while the scenes' contents version is the one it was made at.
  struct CallList {
    struct Entry {
      Component* component;
      GameObject* object;
      std::uint32_t scene;  // 0: the loaded scene, 1: the persistent one
      std::uint32_t objectIndex;
      std::uint32_t componentIndex;
      std::uint32_t componentCount;  // of its object, when the list was made
    };
    explicit CallList(std::uint8_t leavesBit) : leaves(leavesBit) {}
    std::uint8_t leaves;  // Component::kLeaves* bit of its callback
    std::vector<Entry> entries;
    std::uint64_t version = 0;
    bool made = false;
  };

  void RunStarts();
  void RunFixedSteps();
  void MakeCallList(CallList& list);
  template <class Fn>
  void ForEachLiveComponent(CallList& list, Fn&& fn);
  template <class Fn>
  void WalkComponentsFrom(size_t scene, size_t objectIndex, size_t objectCount, Fn&& fn);
  void ResumeSequences(bool endOfFrame);
  void RunDelayedCalls();
  void RunEndOfFrameHooks();
  void ApplyDestroys();
  void DestroyNow(GameObject& object);
  void ApplySceneLoad();
  void LoadSceneNowInternal(int buildIndex);
  static bool SequenceReady(const Sequence& s, const Time& time, bool endOfFrame);

  EngineConfig config_;
  Time time_;
  SceneManager sceneManager_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistent_;

  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> toWake_;  // made while a build was open
  std::vector<Ref<Component>> toStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<RunningSequence> sequences_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<EndOfFrameHook> endOfFrameHooks_;
  std::vector<Transform*> movedTransforms_;
  std::uint64_t sceneContentsVersion_ = 0;
  CallList fixedUpdates_{Component::kLeavesFixedUpdate};
  CallList updates_{Component::kLeavesUpdate};
  CallList lateUpdates_{Component::kLeavesLateUpdate};

  std::unique_ptr<Application> application_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<AssetLocator> assets_;
  std::unique_ptr<Devices> devices_;
  std::unique_ptr<EventSystem> ui_;
  std::unique_ptr<NavSystem> nav_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<RenderSystem> render_;
  std::vector<std::unique_ptr<EngineSystem>> extraSystems_;
  std::vector<EngineSystem*> systems_;  // hook order
};

}  // namespace eng
