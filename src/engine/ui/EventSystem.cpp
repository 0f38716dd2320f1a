/*
 * Routes pointer samples through a press, drag and release state kept per pointer id, and passes
 * keys to the focused input field. `BeginFrame` reads the devices, gives canvases the screen size,
 * drops ended pointers and then works off the queue, where `Process` turns each sample into
 * `Press`, `Move` or `Release`. Those hit-test with `TopmostAt`, look up the hierarchy for an
 * object with a fitting handler and call it through `Execute`. `Click` takes the same path at
 * once, without the queue. The state holds objects as `Ref` handles because handlers may destroy
 * them between events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/DeviceInputFeed.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

bool Takes(const Component& c) {
  return c.isActiveAndEnabled();
}

/// The first object from `start` up through its ancestors with an enabled component that
/// implements `Handler`.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // An object whose implementing components are all disabled is passed over, and the search
      // goes on at its parent.
      if (dynamic_cast<Handler*>(c.get()) != nullptr && Takes(*c))
        return &t->gameObject();
    }
  }
  return nullptr;
}

/// Calls `call` on every enabled component of `target` that implements `Handler`. The list is
/// taken first: a handler may add components, or switch off the ones after it.
template <class Handler, class Call>
void Execute(GameObject* target, Call&& call) {
  if (target == nullptr)
    return;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components()) {
    if (dynamic_cast<Handler*>(c.get()) != nullptr)
      handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.get();
    // Tested again right before the call, because an earlier handler may have destroyed or
    // disabled this component.
    if (c == nullptr || !Takes(*c))
      continue;
    call(*dynamic_cast<Handler*>(c));
  }
}

// Walks depth first and adds an object's graphics before those of its children, so a later entry
// is drawn over an earlier one. An inactive object cuts off its whole subtree.
void CollectTree(GameObject& o, std::vector<Graphic*>& out) {
  if (!o.activeSelf())
    return;
  for (const auto& c : o.components()) {
    // A switched-off canvas hides its whole tree.
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas != nullptr && !canvas->enabled()) {
      return;
    }
  }
  // Graphics without a rectangle are left out here, which is why `RaycastAll` can use
  // `rectTransform()` without a null check.
  const bool hasRect = o.GetComponent<RectTransform>() != nullptr;
  for (const auto& c : o.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g != nullptr && g->enabled() && hasRect)
      out.push_back(g);
  }
  const auto children = o.transform().children();
  for (Transform* child : children)
    CollectTree(child->gameObject(), out);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem::~EventSystem() = default;

void EventSystem::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Warning("Screen size {}x{} ignored: both sides must be positive", width, height);
    return;
  }
  screenSize_ = {width, height};
}

void EventSystem::SubmitPointers(std::vector<PointerSample> samples) {
  // Appended, so several calls before a frame keep their order.
  queued_.insert(queued_.end(), samples.begin(), samples.end());
}

// ---------------------------------------------------------------------------------------------
// The frame

void EventSystem::BeginFrame() {
  // 0. This frame's touches, mouse, typing and screen size from the devices.
  if (feedFromDevices)
    deviceFeed_.Feed(engine_.devices(), *this);

  // 1. Canvases learn the screen before anything is hit.
  if (!canvasesKnown_ || canvasesVersion_ != engine_.sceneContentsVersion()) {
    // These raw pointers are reused while the version matches, so the cache relies on the version
    // changing whenever a canvas is destroyed.
    canvases_ = engine_.FindComponents<Canvas>(true);
    canvasesVersion_ = engine_.sceneContentsVersion();
    canvasesKnown_ = true;
  }
  for (Canvas* c : canvases_)
    c->SetScreenSize(screenSize_.x, screenSize_.y);

  // 2. Touches that ended last frame are forgotten now, so game code could still ask about them.
  std::erase_if(pointers_, [](const auto& entry) { return entry.second.ended; });

  // 3. This frame's events, in order; events submitted by handlers wait for the next frame.
  const std::vector<PointerSample> samples = std::move(queued_);
  queued_.clear();
  for (const PointerSample& s : samples)
    Process(s);
}

void EventSystem::SceneUnloading(Scene& /*scene*/) {
  // The handles would read null anyway; an open edit ends with the scene, without callbacks.
  focused_.reset();
}

void EventSystem::Process(const PointerSample& sample) {
  // Creates the state on a pointer's first sample. Adding other ids to a `std::map` leaves this
  // reference valid, so handlers may introduce new pointers meanwhile.
  PointerState& state = pointers_[sample.pointerId];
  state.ended = false;
  state.data.pointerId = sample.pointerId;
  switch (sample.phase) {
    case PointerPhase::kDown:
      // A down without the up of an earlier press: that press was lost, cancel it.
      if (state.pressed)
        Release(state, true);
      // Set only after the cancel above, so the lost press is released at its own last position,
      // not at the new one.
      state.data.position = sample.position;
      Press(state);
      break;
    case PointerPhase::kMove:
    case PointerPhase::kStationary:
      // A held pointer that stays in place causes no drag calls.
      if (sample.position != state.data.position) {
        state.data.position = sample.position;
        Move(state);
      }
      break;
    case PointerPhase::kUp:
    case PointerPhase::kCancel:
      if (sample.position != state.data.position) {
        // The last stretch of movement is delivered before the release, so a drag ends where the
        // pointer was lifted.
        state.data.position = sample.position;
        Move(state);
      }
      Release(state, sample.phase == PointerPhase::kCancel);
      // The mouse stays known while it hovers; a lifted finger is gone.
      state.ended = sample.pointerId != kMousePointerId;
      break;
  }
}

// Copies the handles into the raw pointers that handlers read. It is repeated before callbacks
// because an object may have gone since the last time, and its handle then gives null.
void EventSystem::Fill(PointerState& state) const {
  state.data.pointerPress = state.press.get();
  state.data.pointerDrag = state.drag.get();
  state.data.dragging = state.dragging;
}

void EventSystem::Press(PointerState& state) {
  PointerEventData& data = state.data;
  data.pressPosition = data.position;
  data.delta = glm::vec2(0.0f);
  GameObject* hit = TopmostAt(data.position);
  data.pointerCurrentRaycast = hit;

  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // Press and click targets can differ: for a child with only a down handler inside a button, the
  // child gets down and up while the button gets the click.
  state.press = down != nullptr ? down : click;
  state.click = click;
  state.drag = FindHandler<IDragHandler>(hit);
  state.pressed = true;
  state.dragging = false;
  state.eligibleForClick = true;
  state.lastDragPosition = data.position;
  state.useDragThreshold = false;
  Execute<IDragHandler>(state.drag.get(), [&](IDragHandler& h) {
    // One enabled drag component that wants the threshold is enough to apply it to the whole
    // object.
    state.useDragThreshold = state.useDragThreshold || h.UseDragThreshold();
  });

  // A press anywhere but on the focused field ends its edit.
  if (InputField* field = focused_.get()) {
    // A press on empty space has no press object and so ends the edit too. This comes before the
    // down handlers, so the old edit is closed before the new target reacts.
    if (state.press.get() != &field->gameObject())
      field->DeactivateInputField();
  }

  Fill(state);
  // Uses `down`, not `state.press`: when only a click handler was found, `down` is null and
  // nothing is called.
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(PointerState& state) {
  // A hovering pointer only has its position updated, with no callbacks.
  if (!state.pressed)
    return;
  PointerEventData& data = state.data;
  GameObject* drag = state.drag.get();
  if (drag == nullptr)
    return;
  if (!state.dragging) {
    const float moved = glm::length(data.position - data.pressPosition);
    // With a threshold of 10 and a press at (100, 100), a pointer at (105, 108) has moved about
    // 9.4 and waits; at (106, 108) it has moved exactly 10 and the drag begins.
    if (state.useDragThreshold && moved < dragThreshold)
      return;
    state.dragging = true;
    data.pointerCurrentRaycast = TopmostAt(data.position);
    data.delta = glm::vec2(0.0f);
    Fill(state);
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // Dragging something else than what was pressed (a list behind its buttons) lets go of the
    // press.
    GameObject* press = state.press.get();
    if (press != nullptr && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      // Forgotten here so that `Release` does not send it a second up.
      state.press.reset();
      state.eligibleForClick = false;
    }
  }
  // `lastDragPosition` still holds the press position on the first drag call, so its delta covers
  // the whole way from there, (6, 8) in the example above. `OnBeginDrag` has seen a zero delta.
  data.delta = data.position - state.lastDragPosition;
  state.lastDragPosition = data.position;
  data.pointerCurrentRaycast = TopmostAt(data.position);
  Fill(state);
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerState& state, bool canceled) {
  // An up or cancel with no press behind it calls nothing.
  if (!state.pressed)
    return;
  PointerEventData& data = state.data;
  data.delta = glm::vec2(0.0f);
  GameObject* hit = TopmostAt(data.position);
  data.pointerCurrentRaycast = hit;
  Fill(state);

  GameObject* press = state.press.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* click = state.click.get();
  // The handler search is repeated from what is under the pointer now, so releasing over another
  // child of the same button still clicks. A cancel skips only the click; up and end of drag are
  // still sent. A drag on the pressed object itself does not rule out the click.
  if (!canceled && state.eligibleForClick && click != nullptr &&
      FindHandler<IPointerClickHandler>(hit) == click) {
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (state.dragging) {
    Execute<IEndDragHandler>(state.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }

  // Cleared only after the callbacks, so `IsPointerPressed` is still true inside them.
  state.pressed = false;
  state.dragging = false;
  state.eligibleForClick = false;
  state.press.reset();
  state.click.reset();
  state.drag.reset();
  // Empties the event data's object pointers as well, so they do not outlive the press.
  Fill(state);
}

bool EventSystem::Click(GameObject& object) {
  auto* r = object.GetComponent<RectTransform>();
  if (r == nullptr || !object.activeInHierarchy()) {
    log::Warning("Cannot click '{}': {}", object.name(),
                 r == nullptr ? "it has no RectTransform" : "it is inactive");
    return false;
  }
  const glm::vec2 centre = r->worldRect().center();
  GameObject* hit = TopmostAt(centre);
  // The hit may be a descendant, such as a label on a button.
  const bool onTarget = hit != nullptr && hit->transform().IsChildOf(object.transform());
  if (!onTarget) {
    log::Warning(
        "Clicking '{}': {} lies on top at its centre", object.name(),
        hit != nullptr ? "'" + hit->name() + "'" : std::string("nothing that takes pointers"));
  }
  // The press goes ahead even after the warning and reaches whatever lies on top. Both samples
  // share one position, so `Move` is not called and no drag begins.
  Process({kScriptPointerId, centre, PointerPhase::kDown});
  Process({kScriptPointerId, centre, PointerPhase::kUp});
  pointers_.erase(kScriptPointerId);
  return onTarget;
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Canvas*> EventSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : engine_.FindComponents<Canvas>()) {
    if (c->enabled() && c->isRootCanvas())
      roots.push_back(c);
  }
  // The sort must be stable: canvases with equal `sortingOrder` keep the order they were found in,
  // which decides which one is on top.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

std::vector<Graphic*> EventSystem::CollectGraphics() const {
  std::vector<Graphic*> out;
  for (Canvas* c : RootCanvases())
    CollectTree(c->gameObject(), out);
  return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(const glm::vec2& screenPoint) const {
  std::vector<Graphic*> hits;
  const std::vector<Graphic*> drawn = CollectGraphics();
  // Walks the drawing order backwards: a panel, button and label drawn in that order come out as
  // label, button, panel.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic* g = *it;
    if (g->raycastTarget && g->rectTransform()->Contains(screenPoint))
      hits.push_back(g);
  }
  return hits;
}

GameObject* EventSystem::TopmostAt(const glm::vec2& screenPoint) const {
  const auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  // Hit-tests the stored position against the UI as it is now, so the answer can change without
  // the pointer moving. An unknown id gives false.
  return it != pointers_.end() && TopmostAt(it->second.data.position) != nullptr;
}

bool EventSystem::IsPointerPressed(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pressed;
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void EventSystem::SetFocusedInputField(InputField* field) {
  focused_ = field;
}

bool EventSystem::TypeText(std::string_view utf8) {
  InputField* field = focused_.get();
  // A focused field that is not interactable refuses the key but keeps the focus.
  if (field == nullptr || !field->IsInteractable())
    return false;
  field->TypeText(utf8);
  return true;
}

bool EventSystem::SubmitKey() {
  InputField* field = focused_.get();
  if (field == nullptr || !field->IsInteractable())
    return false;
  field->Submit();
  return true;
}

// True means the field was handed the key, not that a character was removed.
bool EventSystem::Backspace() {
  InputField* field = focused_.get();
  if (field == nullptr || !field->IsInteractable())
    return false;
  field->Backspace();
  return true;
}

}  // namespace eng
