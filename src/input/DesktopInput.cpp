/*
 * Turns keyboard, mouse and gamepad state into the virtual buttons and axes that InputManager
 * hands to game code, and into item-bar calls on the game controller. Each Update takes the
 * wheel's whole notches once and passes that one count to buttons and item bar, then feeds the
 * axes. The flags in buttonHeld_ and in each AxisFeed remember what was reported earlier, so that
 * a release or a return to zero is written once and not every frame. Axes are written only after
 * asking which on-screen control, if any, already drives them.
 */
#include "input/DesktopInput.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Devices.h"
#include "engine/ui/EventSystem.h"
#include "game/DataBase.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/AxisController.h"
#include "input/AxisControllerUIButton.h"
#include "input/InputManager.h"
#include "input/Joystick2.h"
#include "input/PointerLock.h"
#include "input/SwipeInput.h"
#include "input/SwipeLook.h"

namespace orbel {

namespace {

using eng::KeyCode;

// A range test, so it relies on kMouse0 to kMouse2 being consecutive in KeyCode.
bool IsMouseButton(KeyCode key) {
  return key >= KeyCode::kMouse0 && key <= KeyCode::kMouse2;
}

constexpr double kControlsRescan = 1.0;  // [seconds, real time] between looks for new controls

// An axis name counts only when its direction is in use: a control limited to horizontal may still
// carry a vertical name, which must not claim that axis.
bool Feeds(bool useX, const std::string& x, bool useY, const std::string& y,
           std::string_view axis) {
  return (useX && x == axis) || (useY && y == axis);
}

// Appends without clearing, so FindControls can gather several control types into one list.
template <class T>
void Collect(const eng::Engine& engine, std::vector<eng::Ref<eng::Component>>& out) {
  for (T* c : engine.FindComponents<T>(/*includeInactive=*/true))
    out.emplace_back(c);
}

}  // namespace

void DesktopInput::Start() {
  Controller();
  // Emptied first, so the list holds only what this load reports.
  bindingProblems.clear();
  bindings_ = KeyBindings::LoadOrCreate(engine().storage(), bindingsFile, &bindingProblems);

  // Registered here too, so the keyboard works in a scene without on-screen controls.
  InputManager& input = InputManager::Instance();
  // buttonHeld_ and KeyBindings::Actions() share their index, so the action list must have at
  // least as many entries as buttonHeld_, with the virtual buttons at the front.
  for (int i = 0; i < static_cast<int>(buttonHeld_.size()); ++i)
    input.AddButton(KeyBindings::Actions()[i]);
  for (const AxisFeed& axis : axes_)
    input.AddAxis(axis.name);
}

// Held flags belong to the old bindings, so they are cleared before the new ones take their place.
void DesktopInput::SetBindings(KeyBindings bindings) {
  ReleaseEverything();
  bindings_ = std::move(bindings);
}

void DesktopInput::Update() {
  // Call this once per frame only: it removes the notches it returns, so a second call would find
  // just the leftover fraction.
  const int wheelSteps = TakeWheelSteps();
  FeedButtons(wheelSteps);
  GameControllerScript* controller = Controller();
  FeedItemBar(controller, wheelSteps);
  FeedAxes(controller);
}

void DesktopInput::OnDisable() {
  ReleaseEverything();
}

// The order of tests matters: mouse and gamepad buttons are settled first, so text-field focus can
// silence only the keys that remain.
bool DesktopInput::Live(KeyCode key) const {
  if (IsMouseButton(key))
    return engine().devices().cursor().lockState == eng::CursorLockMode::kLocked;
  if (eng::IsGamepadButton(key))
    return true;
  return engine().ui().focusedInputField() == nullptr;
}

bool DesktopInput::Held(const KeyBindings::Input& input, int wheelSteps) const {
  // The product is positive only when the binding and the turn share a direction: -1 with -2 steps
  // gives 2 and counts, while -1 with 3 steps gives -3 and does not.
  if (input.wheel != 0)
    return input.wheel * wheelSteps > 0;
  const eng::Devices& devices = engine().devices();
  // A press and a release inside one frame read as not held, but still make a press.
  return Live(input.key) && (devices.GetKey(input.key) || devices.GetKeyDown(input.key));
}

int DesktopInput::Presses(const KeyBindings::Input& input, int wheelSteps) const {
  // Three notches in one frame are three presses, so a fast spin moves the item selection by
  // three; a key adds at most one per frame.
  if (input.wheel != 0)
    return input.wheel * wheelSteps > 0 ? std::abs(wheelSteps) : 0;
  return Live(input.key) && engine().devices().GetKeyDown(input.key) ? 1 : 0;
}

// Inputs add up: a key press and two matching notches in one frame give 3.
int DesktopInput::PressesOf(std::string_view action, int wheelSteps) const {
  int presses = 0;
  for (const KeyBindings::Input& input : bindings_.InputsOf(action))
    presses += Presses(input, wheelSteps);
  return presses;
}

int DesktopInput::TakeWheelSteps() {
  const float turn = engine().devices().mouseScrollDelta().y;
  // A change of direction drops what was left of the other way.
  if ((turn > 0.0f && wheelRest_ < 0.0f) || (turn < 0.0f && wheelRest_ > 0.0f))
    wheelRest_ = 0.0f;
  // Turns of 0.4 in three successive frames bring the rest to 0.4, 0.8 and 1.2: the third frame
  // returns 1 and about 0.2 stays for later.
  wheelRest_ += turn;
  // Truncation goes toward zero, so both directions behave alike: -1.5 gives -1 step and leaves
  // -0.5.
  const float whole = std::trunc(wheelRest_);
  wheelRest_ -= whole;
  return static_cast<int>(whole);
}

// A button bound to several inputs is held while at least one of them is. A wheel notch has no
// release of its own: it counts as held in its frame, and the next frame without a notch reports
// false.
void DesktopInput::FeedButtons(int wheelSteps) {
  InputManager& manager = InputManager::Instance();
  for (size_t i = 0; i < buttonHeld_.size(); ++i) {
    const std::string& name = KeyBindings::Actions()[i];
    bool held = false;
    for (const KeyBindings::Input& input : bindings_.InputsOf(name))
      held = held || Held(input, wheelSteps);
    // Held is reported every frame, so a finger lifting off an on-screen button of the same
    // name in this frame does not release what a key still holds.
    if (held)
      manager.SetButton(name, true);
    else if (buttonHeld_[i])
      manager.SetButton(name, false);
    // Stored after the reports, because the branch above needs the previous frame's value to spot
    // the release.
    buttonHeld_[i] = held;
  }
}

// Notches turned while the quiz is open are lost rather than saved up, as the steps were already
// taken from the wheel.
void DesktopInput::FeedItemBar(GameControllerScript* controller, int wheelSteps) {
  // The quiz is modal, and its answers are typed with the digit keys.
  if (controller == nullptr || controller->isLearningActive())
    return;
  for (int slot = 0; slot < 3; ++slot) {
    // Action names count from 1 and slots from 0, so "Slot 1" selects slot 0. Repeated presses in
    // a frame select the slot once, since selecting is not a step like next and previous.
    if (PressesOf("Slot " + std::to_string(slot + 1), wheelSteps) > 0)
      controller->SelectSlot(slot);
  }
  // All next steps run before the previous ones; two next and one previous in a frame make three
  // calls.
  for (int n = PressesOf("Next Item", wheelSteps); n > 0; --n)
    controller->IncreaseItemSelection();
  for (int n = PressesOf("Previous Item", wheelSteps); n > 0; --n)
    controller->DecreaseItemSelection();
}

float DesktopInput::DeviceValue(std::string_view axis,
                                const GameControllerScript* controller) const {
  const eng::Devices& devices = engine().devices();
  if (axis == "Mouse X") {
    // With no controller there is no play state to ask, so looking stays on.
    if (controller != nullptr && !PointerLock::Playing(*controller))
      return 0.0f;
    float v = devices.GetAxis(axis);
    const float stick = devices.GetGamepadAxis(eng::GamepadAxis::kRightX);
    // The axis carries mouse motion and stick together, so a resting stick's share is subtracted
    // instead of zeroing the whole value, which would lose slow mouse motion. With a stick at 0.1,
    // a rate of 50 and a 0.02 s frame, 0.1 is taken off.
    if (std::fabs(stick) < stickDeadZone)
      v -= stick * devices.stickLookRate * engine().time().unscaledDeltaTime();
    return v * lookScale;
  }
  // Walking keys are letters too: while an answer is typed they walk nobody.
  if (engine().ui().focusedInputField() != nullptr)
    return 0.0f;
  const float v = devices.GetAxis(axis);
  // The value is cut, not rescaled: with a dead zone of 0.2, 0.19 reads 0 and 0.25 stays 0.25.
  return std::fabs(v) < stickDeadZone ? 0.0f : v;
}

void DesktopInput::FindControls() {
  // Hidden controls too: the controls switch shows them again without a word.
  controls_.clear();
  const eng::Engine& e = engine();
  Collect<Joystick2>(e, controls_);
  Collect<AxisController>(e, controls_);
  Collect<SwipeLook>(e, controls_);
  Collect<SwipeInput>(e, controls_);
  Collect<AxisControllerUIButton>(e, controls_);
  controlsFoundAt_ = e.time().unscaledTime();
}

// Judges one control from its live fields, so hiding it or changing its axis name counts at once,
// without waiting for the next scan.
DesktopInput::AxisOwner DesktopInput::OwnerOf(const eng::Component& control,
                                              std::string_view axis) {
  if (!control.isActiveAndEnabled())
    return AxisOwner::kNone;
  if (const auto* j = dynamic_cast<const Joystick2*>(&control)) {
    // Tested before the touch case, because a stick that reads the device axis also matches by
    // name and would otherwise be taken for a pure touch control.
    if ((j->m_UseX && j->horizontalAxisName == axis && j->horizontalAxisExists) ||
        (j->m_UseY && j->verticalAxisName == axis && j->verticalAxisExists)) {
      return AxisOwner::kReadsDevices;
    }
    return Feeds(j->m_UseX, j->horizontalAxisName, j->m_UseY, j->verticalAxisName, axis)
               ? AxisOwner::kTouch
               : AxisOwner::kNone;
  }
  if (const auto* c = dynamic_cast<const AxisController*>(&control))
    return c->axisName == axis ? AxisOwner::kReadsDevices : AxisOwner::kNone;
  if (const auto* l = dynamic_cast<const SwipeLook*>(&control)) {
    return Feeds(l->m_UseX, l->horizontalAxisName, l->m_UseY, l->verticalAxisName, axis)
               ? AxisOwner::kTouch
               : AxisOwner::kNone;
  }
  if (const auto* i = dynamic_cast<const SwipeInput*>(&control)) {
    return Feeds(i->m_UseX, i->horizontalAxisName, i->m_UseY, i->verticalAxisName, axis)
               ? AxisOwner::kTouch
               : AxisOwner::kNone;
  }
  if (const auto* u = dynamic_cast<const AxisControllerUIButton*>(&control))
    return u->axisName == axis && u->sens >= 0.0f ? AxisOwner::kTouch : AxisOwner::kNone;
  return AxisOwner::kNone;
}

DesktopInput::AxisOwner DesktopInput::OwnerOf(std::string_view axis) {
  const double now = engine().time().unscaledTime();
  // A negative time marks that no scan has happened yet. Unscaled time keeps the rescan going
  // while game time is slowed or stopped.
  if (controlsFoundAt_ < 0.0 || now - controlsFoundAt_ >= kControlsRescan)
    FindControls();
  AxisOwner owner = AxisOwner::kNone;
  for (const eng::Ref<eng::Component>& control : controls_) {
    // The list can be up to a second old, so a control destroyed since the scan leaves an empty
    // reference.
    if (!control)
      continue;
    const AxisOwner o = OwnerOf(*control, axis);
    // A device reader outranks touch controls, so it ends the search, while a touch match is only
    // noted in case a device reader follows.
    if (o == AxisOwner::kReadsDevices)
      return o;
    if (o == AxisOwner::kTouch)
      owner = o;
  }
  return owner;
}

// For a walking key held two frames and then let go, with no other owner, the writes are 1, 1, 0
// and then nothing.
void DesktopInput::FeedAxes(const GameControllerScript* controller) {
  InputManager& manager = InputManager::Instance();
  for (AxisFeed& axis : axes_) {
    const float v = DeviceValue(axis.name, controller);
    // Tested before OwnerOf, so idle axes cost no walk through the controls.
    if (v == 0.0f && !axis.wrote)
      continue;  // rule 4: nothing of ours to write or to let go
    const AxisOwner owner = OwnerOf(axis.name);
    if (owner == AxisOwner::kReadsDevices) {
      // Ownership is dropped without writing 0, which could wipe the value the control has just
      // set.
      axis.wrote = false;  // rule 1
      continue;
    }
    if (v != 0.0f) {
      manager.SetAxis(axis.name, v);  // rule 2
      axis.wrote = true;
    } else {
      if (owner != AxisOwner::kTouch)
        manager.SetAxis(axis.name, 0.0f);  // rule 3
      axis.wrote = false;
    }
  }
}

void DesktopInput::ReleaseEverything() {
  // Only a manager that is still there: while a scene is torn down this must not make one.
  InputManager* manager = engine().FindComponent<InputManager>();
  // The flags are cleared even when no manager is found, so nothing stale is carried into a later
  // enable.
  for (size_t i = 0; i < buttonHeld_.size(); ++i) {
    if (buttonHeld_[i] && manager != nullptr)
      manager->SetButton(KeyBindings::Actions()[i], false);
    buttonHeld_[i] = false;
  }
  for (AxisFeed& axis : axes_) {
    // Axes without the wrote flag are left alone, as their value came from someone else.
    if (axis.wrote && manager != nullptr)
      manager->SetAxis(axis.name, 0.0f);
    axis.wrote = false;
  }
  wheelRest_ = 0.0f;
}

// Looked up again whenever the reference is empty, so a controller that appears after Start is
// still picked up. Callers must handle null.
GameControllerScript* DesktopInput::Controller() {
  if (!gc && DataBase::instance != nullptr)
    gc = DataBase::instance->gameController;
  return gc.get();
}

void DesktopInput::Inspect(eng::FieldSink& sink) const {
  sink.Field("bindingsFile", bindingsFile);
  sink.Reference("gc", InspectTarget(gc));
  sink.Field("lookScale", lookScale);
  sink.Field("stickDeadZone", stickDeadZone);
  for (const std::string& action : KeyBindings::Actions())
    sink.Field("bindings." + action, KeyBindings::NamesOf(bindings_.InputsOf(action)));
  for (size_t i = 0; i < bindingProblems.size(); ++i)
    sink.Field("bindingProblems[" + std::to_string(i) + "]", bindingProblems[i]);
}

}  // namespace orbel
