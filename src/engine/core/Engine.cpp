/*
 * Owns the scenes and systems and drives them through each frame. Callbacks are governed by flags
 * on each component (awoken, enable notified, started, destroy queued), which the wake, enable and
 * destroy paths set and the frame passes test before a call. Work asked for during a callback goes
 * into queues: objects to wake, components to start, delayed calls, sequences and destroys.
 * RunFrame empties these at fixed points, so objects destroyed in a callback stay in memory until
 * the destroys are applied near the end of the frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/AssetLocator.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Storage.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Devices.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {
Engine* gCurrent = nullptr;  // the one engine of the program, for static finders
}  // namespace

Engine* Engine::Current() {
  return gCurrent;
}

// The scenes and services are made before the systems, which receive this engine while it is still
// being built. Storage comes before Prefs, which is given a reference to it. From here on the
// settings are read from `config_`, because the parameter has been moved from.
Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  gCurrent = this;
  activeScene_ = std::make_unique<Scene>(*this, "Untitled", -1);
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);

  const std::string dataDir =
      config_.dataDir.empty() ? Storage::DefaultDataDir(config_.appId) : config_.dataDir;
  application_ = std::make_unique<Application>(config_);
  storage_ = std::make_unique<Storage>(dataDir);
  prefs_ = std::make_unique<Prefs>(*storage_);
  random_ = std::make_unique<Random>(config_.seed);
  assets_ = std::make_unique<AssetLocator>(config_.assetsDir);

  // Hook order: devices feed the UI; navigation moves agents before physics steps their colliders.
  devices_ = std::make_unique<Devices>(*this);
  ui_ = std::make_unique<EventSystem>(*this);
  nav_ = std::make_unique<NavSystem>(*this);
  physics_ = std::make_unique<PhysicsWorld>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  render_ = std::make_unique<RenderSystem>(*this);
  // The order of this list is the order in which BeginFrame, FixedStep, EndFrame and the scene
  // notices reach the systems.
  systems_ = {devices_.get(), ui_.get(), nav_.get(), physics_.get(), audio_.get(), render_.get()};
}

Engine::~Engine() {
  // Components may talk to the systems as they go, so the scenes go first.
  sequences_.clear();
  delayedCalls_.clear();
  endOfFrameHooks_.clear();
  activeScene_.reset();
  persistent_.reset();
  extraSystems_.clear();
  // The systems go in the reverse of the order they were made in.
  render_.reset();
  audio_.reset();
  physics_.reset();
  nav_.reset();
  ui_.reset();
  devices_.reset();
  // Preferences save on the way out, so their storage must still be there.
  prefs_.reset();
  storage_.reset();
  if (gCurrent == this)
    gCurrent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Engine::Instantiate(const ObjectTemplate& objectTemplate) {
  BeginBuild();
  GameObject& made = objectTemplate(*activeScene_);
  EndBuild();
  return made;
}

GameObject& Engine::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                const glm::quat& rotation) {
  BeginBuild();
  GameObject& made = objectTemplate(*activeScene_);
  // The pose is set before EndBuild, so when this is the outermost build, Awake already sees the
  // object in its place.
  made.transform().SetPosition(position);
  made.transform().SetRotation(rotation);
  EndBuild();
  return made;
}

// Marks and queues the object and then its whole subtree, parents ahead of children. The memory
// stays until ApplyDestroys, so pointers held by running callbacks remain usable for now. The flag
// keeps an object from being queued twice, for instance when it is destroyed directly and again
// through its parent.
void Engine::Destroy(GameObject& object) {
  if (object.destroyQueued_)
    return;
  object.destroyQueued_ = true;
  NoteSceneContentsChanged();
  destroyObjects_.emplace_back(object);
  for (Transform* child : object.transform().children())
    Destroy(child->gameObject());
}

void Engine::Destroy(Component& component) {
  if (component.destroyQueued_)
    return;
  component.destroyQueued_ = true;
  destroyComponents_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root.scene() == persistent_.get())
    return;
  // The whole tree moves, in creation order.
  std::vector<GameObject*> tree;
  // The tree is gathered first and moved afterwards, since releasing objects changes the list
  // being walked here.
  for (const auto& o : root.scene().objects()) {
    if (o->transform().IsChildOf(root.transform()))
      tree.push_back(o.get());
  }
  Scene& from = root.scene();
  for (GameObject* o : tree)
    persistent_->Adopt(from.Release(*o));
}

GameObject* Engine::Find(std::string_view name) const {
  if (GameObject* o = activeScene_->Find(name))
    return o;
  return persistent_->Find(name);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  if (GameObject* o = activeScene_->FindWithTag(tag))
    return o;
  return persistent_->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  auto found = activeScene_->FindAllWithTag(tag);
  for (GameObject* o : persistent_->FindAllWithTag(tag))
    found.push_back(o);
  return found;
}

// Appends the transform and stores its index in it, with -1 meaning not listed. The caller must
// not pass one that is already listed: it would get a second entry, and ForgetMoved would clear
// just the later one.
void Engine::NoteMoved(Transform& transform) {
  transform.movedSlot_ = static_cast<int>(movedTransforms_.size());
  movedTransforms_.push_back(&transform);
}

// Leaves a null in the list instead of closing the gap, so the indices stored in other transforms
// stay right: forgetting slot 1 of three gives a, null, c, and c is still at slot 2. The transform
// must be listed when this is called.
void Engine::ForgetMoved(Transform& transform) {
  movedTransforms_[static_cast<size_t>(transform.movedSlot_)] = nullptr;
  transform.movedSlot_ = -1;
}

// Hands the list over by swapping, so the caller's old buffer is reused for the next moves.
// Resetting the slots lets a transform be noted again later. Entries in `out` may be null and the
// caller has to skip them.
void Engine::TakeMovedTransforms(std::vector<Transform*>& out) {
  out.clear();
  out.swap(movedTransforms_);
  for (Transform* t : out) {
    if (t != nullptr)
      t->movedSlot_ = -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::BeginBuild() {
  ++buildDepth_;
}

void Engine::EndBuild() {
  assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
  // Builds nest, and the outermost one does the waking. A builder that itself calls Instantiate
  // takes the depth from 1 to 2 and back to 1, which returns here; the return to 0 wakes
  // everything together.
  if (--buildDepth_ > 0)
    return;
  // Wake in creation order; waking may create more objects, which join the end of the list.
  for (size_t i = 0; i < toWake_.size(); ++i) {
    GameObject* o = toWake_[i].get();
    // An object is listed once for each component attached during the build, so it can come up
    // several times. The flags in WakeAndEnable make the repeats do nothing.
    if (o == nullptr || o->destroyQueued_ || !o->activeInHierarchy())
      continue;
    for (size_t c = 0; c < o->components_.size(); ++c)
      WakeAndEnable(*o->components_[c]);
  }
  toWake_.clear();
}

void Engine::OnComponentAttached(Component& component) {
  GameObject& o = component.gameObject();
  if (building()) {
    toWake_.emplace_back(o);
    return;
  }
  if (o.activeInHierarchy())
    WakeAndEnable(component);
}

void Engine::OnActivationChanged(GameObject& object, bool nowActive) {
  // During a build, activation is put off to EndBuild while deactivation runs at once. The latter
  // matters for an object that was live before the build began: its components still get
  // OnDisable.
  if (building()) {
    if (nowActive)
      toWake_.emplace_back(object);
    // Deactivating an object mid-build leaves its components asleep; nothing to undo.
    if (!nowActive)
      DeactivateTree(object);
    return;
  }
  if (nowActive) {
    ActivateTree(object);
  } else {
    DeactivateTree(object);
  }
}

// A component not yet woken, or on an inactive object, needs no callback now; WakeAndEnable reads
// the enabled flag when its turn comes.
void Engine::OnComponentEnabledChanged(Component& component) {
  if (!component.gameObject().activeInHierarchy() || !component.awoken_)
    return;
  if (component.enabled_) {
    WakeAndEnable(component);
  } else {
    Disable(component);
  }
}

// Brings a component as far as its state allows and can be called repeatedly. Awake runs even when
// the component is disabled; OnEnable needs it enabled on an active object. Each flag is set
// before its callback, so a callback that leads back here does not run itself again.
void Engine::WakeAndEnable(Component& c) {
  if (c.destroyQueued_)
    return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have deactivated the object or disabled the component.
  if (c.enabled_ && !c.enableNotified_ && !c.destroyQueued_ && c.gameObject().activeInHierarchy()) {
    c.enableNotified_ = true;
    c.OnEnable();
    // Turning a component on, off and on again before its first Start queues it twice; RunStarts
    // skips the second entry because `started_` is set by then.
    if (!c.started_)
      toStart_.emplace_back(c);
  }
}

void Engine::Disable(Component& c) {
  // Without a matching OnEnable there is nothing to undo. The flag is cleared ahead of the
  // callback, so an OnDisable that disables or deactivates again does not get a second call.
  if (!c.enableNotified_)
    return;
  c.enableNotified_ = false;
  c.OnDisable();
}

// Works from the parent down. A child switched off by its own flag is passed over with everything
// below it. The component loop goes by index because a callback may add components and move the
// vector.
void Engine::ActivateTree(GameObject& object) {
  if (!object.activeInHierarchy())
    return;
  for (size_t i = 0; i < object.components_.size(); ++i)
    WakeAndEnable(*object.components_[i]);
  // Copy: callbacks may re-parent.
  const auto children = object.transform().children();
  for (Transform* child : children) {
    if (child->gameObject().activeSelf_)
      ActivateTree(child->gameObject());
  }
}

// The reverse of ActivateTree: children are disabled before their parent. A child whose own flag
// is off was already inactive, so its branch is left alone. Sequences of each visited object end
// here, and reactivating the object does not bring them back.
void Engine::DeactivateTree(GameObject& object) {
  const auto children = object.transform().children();
  for (Transform* child : children) {
    if (child->gameObject().activeSelf_)
      DeactivateTree(child->gameObject());
  }
  for (size_t i = 0; i < object.components_.size(); ++i)
    Disable(*object.components_[i]);
  StopSequencesOf(object);
}

// ---------------------------------------------------------------------------------------------
// The frame

template <class Fn>
void Engine::WalkComponentsFrom(size_t scene, size_t objectIndex, size_t objectCount, Fn&& fn) {
  // Objects and components made during the pass wait for the next frame: walk a snapshot of
  // the counts, and skip anything that went inactive or was destroyed on the way.
  Scene* const scenes[2] = {activeScene_.get(), persistent_.get()};
  for (size_t s = scene; s < 2; ++s) {
    const std::vector<std::unique_ptr<GameObject>>& objects = scenes[s]->objects_;
    // `objectCount` belongs to the scene the walk starts in, and was taken before callbacks could
    // add to it. The extra test against the current size covers a list that became shorter.
    const size_t count = s == scene ? objectCount : objects.size();
    for (size_t i = s == scene ? objectIndex : 0; i < count && i < objects.size(); ++i) {
      GameObject& o = *objects[i];
      if (o.destroyQueued_)
        continue;
      const size_t componentCount = o.components_.size();
      for (size_t k = 0; k < componentCount && k < o.components_.size(); ++k) {
        Component& c = *o.components_[k];
        if (!c.enableNotified_ || !c.started_ || c.destroyQueued_)
          continue;
        fn(c);
      }
    }
  }
}

void Engine::MakeCallList(CallList& list) {
  list.entries.clear();
  Scene* const scenes[2] = {activeScene_.get(), persistent_.get()};
  for (std::uint32_t s = 0; s < 2; ++s) {
    const auto& objects = scenes[s]->objects_;
    for (size_t i = 0; i < objects.size(); ++i) {
      GameObject& o = *objects[i];
      const auto& components = o.components_;
      for (size_t k = 0; k < components.size(); ++k) {
        // A component is left out once its callback is known to be the empty default. Disabled and
        // inactive ones are kept, since enabling a component does not by itself change the
        // version; their flags are tested at each call instead.
        if ((components[k]->leftAsIs_ & list.leaves) == 0) {
          list.entries.push_back({components[k].get(), &o, s, static_cast<std::uint32_t>(i),
                                  static_cast<std::uint32_t>(k),
                                  static_cast<std::uint32_t>(components.size())});
        }
      }
    }
  }
  list.version = sceneContentsVersion_;
  list.made = true;
}

template <class Fn>
void Engine::ForEachLiveComponent(CallList& list, Fn&& fn) {
  // The walk over every object, shortened to the components that do something in this
  // callback. Once a callback changes what the scenes hold, the rest of the pass is the full
  // walk again, from where it stands, so it goes on exactly as the walk would have.
  if (!list.made || list.version != sceneContentsVersion_)
    MakeCallList(list);
  const std::uint64_t version = sceneContentsVersion_;
  // Taken before the first callback, so that a switch to the full walk still leaves out objects
  // added to the current scene during this pass.
  const size_t objectCounts[2] = {activeScene_->objects_.size(), persistent_->objects_.size()};
  bool leftAsIs = false;
  for (size_t n = 0; n < list.entries.size(); ++n) {
    const CallList::Entry& e = list.entries[n];
    if (e.object->destroyQueued_)
      continue;
    Component& c = *e.component;
    if (!c.enableNotified_ || !c.started_ || c.destroyQueued_)
      continue;
    fn(c);
    // The default callback sets its bit when it is called, so a component that does not override
    // it is called once and then dropped from the list below.
    leftAsIs = leftAsIs || (c.leftAsIs_ & list.leaves) != 0;
    if (sceneContentsVersion_ != version) {
      // Continues after the component just called. If that was component 1 of 3 on object 4,
      // component 2 comes next, then object 5 up to the old count, then the persistent scene. The
      // return skips the pruning below, but the changed version makes the next pass rebuild the
      // list, which leaves those components out.
      const CallList::Entry at = e;
      GameObject& o = *at.object;
      for (size_t k = at.componentIndex + 1; k < at.componentCount && k < o.components_.size();
           ++k) {
        Component& next = *o.components_[k];
        if (!next.enableNotified_ || !next.started_ || next.destroyQueued_)
          continue;
        fn(next);
      }
      WalkComponentsFrom(at.scene, at.objectIndex + 1, objectCounts[at.scene], fn);
      return;
    }
  }
  if (leftAsIs) {
    std::erase_if(list.entries, [&list](const CallList::Entry& e) {
      return (e.component->leftAsIs_ & list.leaves) != 0;
    });
  }
}

// Runs one frame, and the order matters. Starts come before the first fixed step, so a component
// has started when FixedUpdate reaches it. Delayed calls and ordinary sequences run between Update
// and LateUpdate; sequences waiting for the end of the frame resume after the hooks. Destroys and
// then a pending scene load come last, when no component pass is walking the scenes.
void Engine::RunFrame(float unscaledDelta) {
  time_.BeginFrame(unscaledDelta);
  for (EngineSystem* s : systems_)
    s->BeginFrame();
  RunStarts();
  RunFixedSteps();
  ForEachLiveComponent(updates_, [](Component& c) { c.Update(); });
  RunDelayedCalls();
  ResumeSequences(false);
  ForEachLiveComponent(lateUpdates_, [](Component& c) { c.LateUpdate(); });
  RunEndOfFrameHooks();
  ResumeSequences(true);
  ApplyDestroys();
  ApplySceneLoad();
  for (EngineSystem* s : systems_)
    s->EndFrame();
}

void Engine::RunStarts() {
  // Start may enable further components; they start in this same pass.
  for (size_t i = 0; i < toStart_.size(); ++i) {
    Component* c = toStart_[i].get();
    // One that was disabled before its Start is dropped here, and WakeAndEnable queues it again
    // when it is next enabled, because `started_` is still false.
    if (c == nullptr || c->started_ || !c->enableNotified_ || c->destroyQueued_)
      continue;
    c->started_ = true;
    c->Start();
  }
  toStart_.clear();
}

void Engine::RunFixedSteps() {
  const int steps = time_.TakeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    time_.SetInFixedStep(true);
    ForEachLiveComponent(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
    // The systems step after the components, so they work with what FixedUpdate just set. Fixed
    // time moves on only when both are done, and so stays the same throughout a step.
    for (EngineSystem* s : systems_)
      s->FixedStep();
    time_.AdvanceFixedTime();
    time_.SetInFixedStep(false);
  }
}

void Engine::AddEndOfFrameHook(Ref<Component> owner, std::function<void()> hook) {
  endOfFrameHooks_.push_back({std::move(owner), std::move(hook)});
}

// Hooks stay registered and run each frame until their owner is gone; while the owner is disabled
// or inactive they are kept but skipped. A hook added during this pass first runs in the next one,
// because the count is taken beforehand.
void Engine::RunEndOfFrameHooks() {
  std::erase_if(endOfFrameHooks_, [](const EndOfFrameHook& h) { return !h.owner; });
  const size_t count = endOfFrameHooks_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* owner = endOfFrameHooks_[i].owner.get();
    if (owner == nullptr || !owner->enableNotified_ || owner->destroyQueued_ ||
        owner->gameObject().destroyQueued_) {
      continue;
    }
    auto hook = endOfFrameHooks_[i].hook;  // the hook may add hooks and move the vector
    hook();
  }
}

// ---------------------------------------------------------------------------------------------
// Timed sequences and delayed calls

void Engine::StartSequence(Component& owner, Sequence sequence) {
  if (!sequence.valid())
    return;
  if (!owner.gameObject().activeInHierarchy()) {
    log::Warning("A timed sequence cannot start on '{}': the object is inactive",
                 owner.gameObject().name());
    return;
  }
  auto handle = sequence.handle();
  handle.promise().clock = &time_;
  handle.resume();  // the part before the first wait runs at once
  if (handle.done())
    return;
  sequences_.push_back({Ref<Component>(owner), std::move(sequence)});
}

// Clears the owner and leaves the entry in place. A running sequence may stop itself, and erasing
// it here would destroy it mid-run and shift the entries ResumeSequences is walking.
void Engine::StopSequences(const Component& owner) {
  for (auto& s : sequences_) {
    if (s.owner.get() == &owner)
      s.owner.reset();
  }
}

void Engine::StopSequencesOf(const GameObject& object) {
  for (auto& s : sequences_) {
    Component* c = s.owner.get();
    if (c != nullptr && &c->gameObject() == &object)
      s.owner.reset();
  }
}

bool Engine::SequenceReady(const Sequence& s, const Time& time, bool endOfFrame) {
  const auto& p = s.handle().promise();
  // For example, 0.1f is about 0.1000000015, so a clock standing at exactly 0.1 would miss its
  // moment by a hair and the sequence would wait one frame more.
  constexpr double kSlack = 1e-6;  // float seconds added to double clocks
  switch (p.wait) {
    case Sequence::Wait::kNone:
      return !endOfFrame;
    case Sequence::Wait::kFrame:
      // With `p.frame` at 10, the sequence resumes from frame 11 on.
      return !endOfFrame && time.frameCount() > p.frame;
    case Sequence::Wait::kScaled:
      return !endOfFrame && time.time() + kSlack >= p.until;
    case Sequence::Wait::kUnscaled:
      return !endOfFrame && time.unscaledTime() + kSlack >= p.until;
    case Sequence::Wait::kEndOfFrame:
      return endOfFrame;
    case Sequence::Wait::kUntil:
      // The condition is asked again in each ordinary pass; an empty one is never met, so such a
      // sequence waits until it is stopped.
      return !endOfFrame && p.condition && p.condition();
  }
  return false;
}

void Engine::ResumeSequences(bool endOfFrame) {
  // Sequences started by a resumed one lie beyond this count. Their first part has already run, so
  // they wait for a later pass.
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* owner = sequences_[i].owner.get();
    if (owner == nullptr || owner->destroyQueued_ || !owner->gameObject().activeInHierarchy()) {
      sequences_[i].owner.reset();
      continue;
    }
    if (!SequenceReady(sequences_[i].sequence, time_, endOfFrame))
      continue;
    auto handle = sequences_[i].sequence.handle();  // stays valid if the vector grows
    handle.resume();
    if (handle.done())
      sequences_[i].owner.reset();
  }
  std::erase_if(sequences_, [](const RunningSequence& s) { return !s.owner; });
}

// Stores the due time on the chosen clock. With no delay, a call made in Update runs later in the
// same frame, while one made from another delayed call waits for the next frame.
void Engine::Invoke(Component& owner, std::function<void()> action, float delay, bool realtime) {
  const double now = realtime ? time_.unscaledTime() : time_.time();
  delayedCalls_.push_back({Ref<Component>(owner), std::move(action), now + delay, realtime});
}

void Engine::RunDelayedCalls() {
  constexpr double kSlack = 1e-6;
  const size_t count = delayedCalls_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* owner = delayedCalls_[i].owner.get();
    // Only destruction drops a call: one whose owner is disabled or inactive still runs when due.
    if (owner == nullptr || owner->destroyQueued_) {
      delayedCalls_[i].owner.reset();
      continue;
    }
    const double now = delayedCalls_[i].realtime ? time_.unscaledTime() : time_.time();
    if (now + kSlack < delayedCalls_[i].until)
      continue;
    // The entry is emptied before the action runs, because the action may call Invoke and move the
    // vector. The cleared owner marks it for removal below.
    auto action = std::move(delayedCalls_[i].action);
    delayedCalls_[i].owner.reset();
    action();
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return !d.owner; });
}

// ---------------------------------------------------------------------------------------------
// Destroys and scene loads

void Engine::ApplyDestroys() {
  // Destroy callbacks may destroy more; loop until the queues settle.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Each queue is moved out before it is walked, so destroys asked for by the callbacks gather
    // in an empty queue and are handled on the next turn of the loop. Clearing guarantees that
    // emptiness, which a move alone does not promise.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (c == nullptr)
        continue;
      Disable(*c);
      if (c->awoken_)
        c->OnDestroy();
      StopSequences(*c);
      c->gameObject().RemoveDestroyedComponents();
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects) {
      if (GameObject* o = ref.get())
        DestroyNow(*o);
    }
    activeScene_->RemoveDestroyed();
    persistent_->RemoveDestroyed();
  }
}

// Handles one object without its children, because Destroy queued each of those separately.
// OnDisable reaches all of its components before the first OnDestroy.
void Engine::DestroyNow(GameObject& object) {
  // Callbacks first, while the whole tree still exists; the memory goes in RemoveDestroyed.
  for (size_t i = 0; i < object.components_.size(); ++i)
    Disable(*object.components_[i]);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // A component destroyed on its own is already marked, and its OnDestroy belongs to
    // ApplyDestroys. Marking the others first also makes a Destroy call on them from inside
    // OnDestroy do nothing.
    if (c.awoken_ && !c.destroyQueued_) {
      c.destroyQueued_ = true;
      c.OnDestroy();
    }
  }
  StopSequencesOf(object);
}

void Engine::ApplySceneLoad() {
  if (auto index = sceneManager_.TakePendingLoad())
    LoadSceneNowInternal(*index);
}

bool Engine::LoadSceneNow(int buildIndex) {
  // An index without a builder is turned down before anything is torn down, so the current scene
  // stays as it was.
  if (sceneManager_.BuilderOf(buildIndex) == nullptr) {
    log::Error("Scene {} cannot be loaded: the scene list has {} scenes", buildIndex,
               sceneManager_.sceneCount());
    return false;
  }
  LoadSceneNowInternal(buildIndex);
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  const int index = sceneManager_.IndexOf(name);
  if (index < 0) {
    log::Error("Scene '{}' cannot be loaded: it is not in the scene list", name);
    return false;
  }
  LoadSceneNowInternal(index);
  return true;
}

// Systems hear of the unloading while the old scene is still whole, and of the new one after its
// objects have woken. Objects in the persistent scene are not destroyed by the load.
void Engine::LoadSceneNowInternal(int buildIndex) {
  // Tear down the old scene with its callbacks, then build the new one.
  for (EngineSystem* s : systems_)
    s->SceneUnloading(*activeScene_);
  for (const auto& o : activeScene_->objects_)
    Destroy(*o);
  ApplyDestroys();
  activeScene_ = std::make_unique<Scene>(*this, *sceneManager_.NameOf(buildIndex), buildIndex);
  // The call lists hold plain pointers into the old scene; the new version makes each of them be
  // rebuilt before it is used again.
  NoteSceneContentsChanged();
  // Start requests from surviving objects are kept; those whose component is gone are removed.
  toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(), [](const auto& r) { return !r; }),
                 toStart_.end());
  BeginBuild();
  (*sceneManager_.BuilderOf(buildIndex))(*activeScene_);
  EndBuild();
  for (EngineSystem* s : systems_)
    s->SceneBuilt(*activeScene_);
}

}  // namespace eng
