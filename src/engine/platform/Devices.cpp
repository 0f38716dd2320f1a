/*
 * Turns a stream of device events into the state that game code reads during one frame: keys,
 * pointer, touches, gamepad and named axes. `BeginFrame` first drops what belonged to the last
 * frame, then runs held-back and newly polled events through `Apply`. Touches need more than one
 * frame when they change too fast to be seen: a new touch that must wait goes to `deferred_`, and
 * an end that must wait goes to `pendingEnds_`. The getters change nothing, and `GetAxis` combines
 * keys, mouse, stick and set values on demand.
 */
#include "engine/platform/Devices.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDeviceSource.h"

namespace eng {

namespace {

// Joins several lambdas into one visitor whose call operator is picked by event type. An event
// type without a matching lambda fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The result is an array index, so callers check `Valid` first.
size_t Index(KeyCode key) {
  return static_cast<size_t>(key);
}
bool Valid(KeyCode key) {
  return key > KeyCode::kNone && key < KeyCode::kCount;
}

}  // namespace

Devices::Devices(Engine& engine) : engine_(engine) {
  auto headless = std::make_unique<HeadlessDeviceSource>();
  // The raw pointer is taken before the move, which leaves `headless` null. `source_` stays the
  // owner.
  headless_ = headless.get();
  source_ = std::move(headless);

  RegisterKeyAxis("Horizontal", KeyCode::kD, KeyCode::kA, KeyCode::kRightArrow,
                  KeyCode::kLeftArrow);
  // Set after `RegisterKeyAxis`, which replaces the whole binding and leaves it without a stick.
  axes_["Horizontal"].stick = GamepadAxis::kLeftX;
  RegisterKeyAxis("Vertical", KeyCode::kW, KeyCode::kS, KeyCode::kUpArrow, KeyCode::kDownArrow);
  axes_["Vertical"].stick = GamepadAxis::kLeftY;
  axes_["Mouse X"] = AxisBinding{AxisKind::kMouseX, {}, {}, GamepadAxis::kRightX};
  axes_["Mouse Y"] = AxisBinding{AxisKind::kMouseY, {}, {}, GamepadAxis::kRightY};
  // `kCount` stands for no stick; `GetGamepadAxis` answers 0 for it.
  axes_["Mouse ScrollWheel"] = AxisBinding{AxisKind::kWheel, {}, {}, GamepadAxis::kCount};
}

Devices::~Devices() = default;

void Devices::SetSource(std::unique_ptr<DeviceSource> source) {
  if (!source) {
    log::Error("Devices: SetSource needs a source; keeping the current one");
    return;
  }
  // The assignment destroys the old source, so `headless_` must be set again right after; it
  // becomes null when the new source is of another kind.
  source_ = std::move(source);
  headless_ = dynamic_cast<HeadlessDeviceSource*>(source_.get());
}

// ---------------------------------------------------------------------------------------------
// The frame

void Devices::BeginFrame() {
  // Must run before any event is applied, or it would wipe the presses and motion of the new
  // frame.
  StartFrame();

  // Events held back last frame come first: they happened before anything polled now.
  frame_.events = std::move(deferred_);
  // A moved-from vector has no guaranteed content, and the loop below appends to this one.
  deferred_.clear();
  source_->Poll(frame_);

  // Once one event of a finger waits for the next frame, its later events wait too, so they
  // stay in order.
  std::unordered_set<int> waitingFingers;
  for (DeviceEvent& event : frame_.events) {
    const auto* touch = std::get_if<TouchEvent>(&event);
    if (touch != nullptr && waitingFingers.contains(touch->fingerId)) {
      deferred_.push_back(std::move(event));
      continue;
    }
    // False comes from a touch-down whose finger already ended this frame. With up, down, move of
    // finger 1 in one poll, the up is applied and the down waits. The move must wait as well:
    // applied now, it would be dropped as a stray.
    if (!Apply(event)) {
      if (touch != nullptr)
        waitingFingers.insert(touch->fingerId);
      deferred_.push_back(std::move(event));
    }
  }
  frame_.events.clear();
}

void Devices::StartFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDelta_ = glm::vec2(0.0f);
  mouseScroll_ = glm::vec2(0.0f);
  inputString_.clear();

  // Touches that ended last frame are gone; the rest stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::kStationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  // Touches that began and ended within one poll showed kBegan last frame; now they end.
  for (const PendingEnd& end : pendingEnds_) {
    // This follows both steps above for a reason: before the erase, the ended touch would vanish
    // unseen; before the reset, its phase would be overwritten with `kStationary`.
    if (Touch* t = FindTouch(end.fingerId))
      t->phase = end.phase;
  }
  pendingEnds_.clear();
}

bool Devices::Apply(const DeviceEvent& event) {
  return std::visit(Overloaded{
                        [this](const KeyEvent& e) {
                          ApplyKey(e.key, e.down);
                          return true;
                        },
                        [this](const MouseMotionEvent& e) {
                          mousePosition_ = e.position;
                          // Several motions in one frame add up, while the position keeps the last
                          // one.
                          mouseDelta_ += e.delta;
                          return true;
                        },
                        [this](const MouseWheelEvent& e) {
                          mouseScroll_ += e.delta;
                          return true;
                        },
                        [this](const TouchEvent& e) { return ApplyTouch(e); },
                        [this](const TextEvent& e) {
                          inputString_ += e.text;
                          return true;
                        },
                        [this](const GamepadAxisEvent& e) {
                          if (e.axis != GamepadAxis::kCount) {
                            gamepadAxes_[static_cast<size_t>(e.axis)] =
                                std::clamp(e.value, -1.0f, 1.0f);
                          }
                          return true;
                        },
                        [this](const GamepadConnectionEvent& e) {
                          // Going through `ApplyKey` gives held buttons their up edge, so
                          // `GetKeyUp` reports them this frame.
                          if (gamepadConnected_ && !e.connected) {
                            for (int k = 0; k < kKeyCodeCount; ++k) {
                              if (IsGamepadButton(static_cast<KeyCode>(k)))
                                ApplyKey(static_cast<KeyCode>(k), false);
                            }
                            gamepadAxes_.fill(0.0f);
                          }
                          gamepadConnected_ = e.connected;
                          return true;
                        },
                        [this](const AxisEvent& e) {
                          setAxes_.insert_or_assign(e.name, e.value);
                          // `GetAxis` looks in `axes_` first, so a name without a binding would
                          // read 0 despite its set value. An existing binding is kept and the
                          // value adds to it.
                          if (axes_.find(e.name) == axes_.end())
                            axes_.emplace(e.name, AxisBinding{});
                          return true;
                        },
                        [this](const ScreenEvent& e) {
                          if (e.width > 0)
                            screen_.width = e.width;
                          if (e.height > 0)
                            screen_.height = e.height;
                          if (e.dpi > 0.0f)
                            screen_.dpi = e.dpi;
                          return true;
                        },
                        [this](const FocusLostEvent&) {
                          ReleaseEverything();
                          return true;
                        },
                    },
                    event);
}

void Devices::ApplyKey(KeyCode key, bool down) {
  if (!Valid(key))
    return;
  const size_t i = Index(key);
  // Edges are recorded on a change of state and last until the next `StartFrame`. A key tapped
  // within one poll ends with `held_` false but both `down_` and `up_` true, so the tap is not
  // lost.
  if (down && !held_[i]) {
    held_[i] = true;
    down_[i] = true;
  } else if (!down && held_[i]) {
    held_[i] = false;
    up_[i] = true;
  }
  // A repeated down (key repeat) or an up of a key not held changes nothing.
}

// Returns false when the event has to be applied again next frame, and true when it is finished
// with, even if it was ignored.
bool Devices::ApplyTouch(const TouchEvent& e) {
  Touch* t = FindTouch(e.fingerId);
  // A touch with a pending end still shows `kBegan`, so its phase alone would not reveal that the
  // finger has lifted.
  const bool endedThisFrame =
      t != nullptr && (t->phase == TouchPhase::kEnded || t->phase == TouchPhase::kCanceled ||
                       EndPending(e.fingerId));
  switch (e.action) {
    case TouchAction::kDown:
      // The same finger id touching again after lifting this frame: the new touch begins next
      // frame, so this frame can still show the old one ending.
      if (endedThisFrame)
        return false;
      if (t == nullptr) {
        touches_.push_back(Touch{e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::kBegan});
      } else {
        // A second down of a finger already on the screen: treat it as a move.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::kBegan)
          t->phase = TouchPhase::kMoved;
      }
      return true;
    case TouchAction::kMove:
      if (t == nullptr || endedThisFrame)
        return true;  // a stray move: nothing to move
      // A touch in its first frame follows the finger but keeps `kBegan` and adds no delta, so
      // readers can't miss its start.
      if (t->phase != TouchPhase::kBegan) {
        // Deltas add up over the frame: from x = 10, moves to 14 and then 19 give 4 + 5 = 9.
        t->deltaPosition += e.position - t->position;
        if (t->deltaPosition != glm::vec2(0.0f))
          t->phase = TouchPhase::kMoved;
      }
      t->position = e.position;
      return true;
    case TouchAction::kUp:
    case TouchAction::kCancel: {
      if (t == nullptr || endedThisFrame)
        return true;
      const TouchPhase phase =
          e.action == TouchAction::kUp ? TouchPhase::kEnded : TouchPhase::kCanceled;
      if (t->phase != TouchPhase::kBegan)
        t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // For a tap within one poll, this frame shows `kBegan`, the next `StartFrame` sets the
      // stored end phase, and the one after removes the touch.
      if (t->phase == TouchPhase::kBegan) {
        pendingEnds_.push_back({e.fingerId, phase});
      } else {
        t->phase = phase;
      }
      return true;
    }
  }
  return true;
}

// Keys that are not held pass through `ApplyKey` unchanged. Touches follow the same rule as a
// cancel event: one that began this frame is cancelled in the next, and one already ending keeps
// its phase.
void Devices::ReleaseEverything() {
  for (int k = 0; k < kKeyCodeCount; ++k)
    ApplyKey(static_cast<KeyCode>(k), false);
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled ||
        EndPending(t.fingerId)) {
      continue;
    }
    if (t.phase == TouchPhase::kBegan) {
      pendingEnds_.push_back({t.fingerId, TouchPhase::kCanceled});
    } else {
      t.phase = TouchPhase::kCanceled;
    }
  }
}

// The pointer goes into the `touches_` vector, so adding or erasing touches can invalidate it.
Touch* Devices::FindTouch(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId)
      return &t;
  }
  return nullptr;
}

bool Devices::EndPending(int fingerId) const {
  return std::any_of(pendingEnds_.begin(), pendingEnds_.end(),
                     [fingerId](const PendingEnd& p) { return p.fingerId == fingerId; });
}

// ---------------------------------------------------------------------------------------------
// Reading

bool Devices::GetKey(KeyCode key) const {
  return Valid(key) && held_[Index(key)];
}
bool Devices::GetKeyDown(KeyCode key) const {
  return Valid(key) && down_[Index(key)];
}
bool Devices::GetKeyUp(KeyCode key) const {
  return Valid(key) && up_[Index(key)];
}

bool Devices::anyKey() const {
  // Mouse and gamepad buttons share `held_` with the keys, so they count too. A touch counts
  // through the frame in which it ends.
  return !touches_.empty() || std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

bool Devices::anyKeyDown() const {
  const bool touchBegan = std::any_of(touches_.begin(), touches_.end(),
                                      [](const Touch& t) { return t.phase == TouchPhase::kBegan; });
  return touchBegan || std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

const Touch& Devices::GetTouch(int index) const {
  // Static, so that the reference returned for a bad index stays valid after the call.
  static const Touch kBlank{};
  if (index < 0 || index >= touchCount()) {
    log::Error("Devices: GetTouch({}) is out of range; there are {} touches", index, touchCount());
    return kBlank;
  }
  return touches_[static_cast<size_t>(index)];
}

float Devices::GetGamepadAxis(GamepadAxis axis) const {
  if (!gamepadConnected_ || axis == GamepadAxis::kCount)
    return 0.0f;
  return gamepadAxes_[static_cast<size_t>(axis)];
}

bool Devices::HasAxis(std::string_view name) const {
  return axes_.find(name) != axes_.end();
}

void Devices::RegisterKeyAxis(std::string name, KeyCode positive, KeyCode negative,
                              KeyCode altPositive, KeyCode altNegative) {
  // Registering a known name again replaces its keys and removes its stick. A value set by an
  // `AxisEvent` survives, because it is kept in `setAxes_`.
  axes_.insert_or_assign(
      std::move(name),
      AxisBinding{
          AxisKind::kKeys, {positive, altPositive}, {negative, altNegative}, GamepadAxis::kCount});
}

float Devices::GetAxis(std::string_view name) const {
  const auto it = axes_.find(name);
  if (it == axes_.end())
    return 0.0f;
  const AxisBinding& axis = it->second;
  const auto set = setAxes_.find(name);
  const float setValue = set == setAxes_.end() ? 0.0f : set->second;
  const float stick = GetGamepadAxis(axis.stick);

  switch (axis.kind) {
    case AxisKind::kKeys: {
      const auto anyHeld = [this](const std::array<KeyCode, 2>& keys) {
        return GetKey(keys[0]) || GetKey(keys[1]);
      };
      const float keys =
          (anyHeld(axis.positive) ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
      // Opposite keys cancel to 0. One positive key with the stick at 0.5 sums to 1.5 and is cut
      // to 1.
      return std::clamp(keys + stick + setValue, -1.0f, 1.0f);
    }
    case AxisKind::kMouseX:
    case AxisKind::kMouseY: {
      const bool locked = cursor_.lockState == CursorLockMode::kLocked;
      const float motion = axis.kind == AxisKind::kMouseX ? mouseDelta_.x : mouseDelta_.y;
      const float mouse = locked ? motion * kMouseAxisSensitivity : 0.0f;
      // Mouse motion is already the distance for this frame, but a stick gives a held position, so
      // it is multiplied by a rate and the frame time to turn equally fast at any frame rate. The
      // sum is not clamped, and the mouse part is 0 unless the pointer is locked.
      return mouse + stick * stickLookRate * engine_.time().unscaledDeltaTime() + setValue;
    }
    case AxisKind::kWheel:
      return mouseScroll_.y + setValue;
    case AxisKind::kSet:
      return setValue;
  }
  return 0.0f;
}

}  // namespace eng
