/*
 * Runs one pick at a time: Begin records the action and holds off the menus' and the game's keys,
 * Update waits for an input, and Assign, Cancel or a reset ends the pick. Assign and
 * ResetToDefaults finish in Changed, which saves the bindings, hands them to the desktop controls
 * and redraws the rows. The frame number in pickFrom_ keeps out the press that began the pick, and
 * the hold outlasts the pick until no key is down.
 */
#include "screens/RebindScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/core/Time.h"
#include "engine/platform/Devices.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/DesktopInput.h"
#include "screens/MenuNavigation.h"

namespace orbel {

namespace {

const glm::vec4 kPlate{0.22f, 0.3f, 0.42f, 1.0f};
const glm::vec4 kPickingPlate{0.75f, 0.6f, 0.15f, 1.0f};
const glm::vec4 kConflictPlate{0.7f, 0.2f, 0.18f, 1.0f};

// The wheel is tested first because a wheel input carries no key: its key is kNone and its
// direction is in wheel.
bool IsPad(const KeyBindings::Input& input) {
  return input.wheel == 0 && eng::IsGamepadButton(input.key);
}

std::string InputsText(const std::vector<KeyBindings::Input>& inputs) {
  const std::string text = KeyBindings::NamesOf(inputs);
  return text.empty() ? "(none)" : text;
}

}  // namespace

void RebindScript::Start() {
  bindings_ = KeyBindings::LoadOrCreate(engine().storage(), bindingsFile);
  Refresh();
  if (status)
    status->text = "Pick an action, then press its new key, mouse button or pad button.";
}

// Update is what normally ends the hold, and it cannot be relied on once this component is
// disabled, so the hold is dropped here without waiting for a release.
void RebindScript::OnDisable() {
  if (picking())
    Cancel();
  HoldOthers(false);
}

void RebindScript::Begin(const std::string& action) {
  if (picking() || waitForRelease_)
    return;
  if (std::find(KeyBindings::Actions().begin(), KeyBindings::Actions().end(), action) ==
      KeyBindings::Actions().end())
    return;
  picking_ = action;
  // A pick begun in frame 100 accepts presses from frame 101 on.
  pickFrom_ = engine().time().frameCount() + 1;
  HoldOthers(true);
  Refresh();
  if (status)
    status->text = "Press the new input for " + action + " (Escape cancels).";
}

void RebindScript::Cancel() {
  picking_.clear();
  Refresh();
  if (status)
    status->text = "Nothing changed.";
}

// A reset during a pick drops the pick but leaves the hold on; Update lifts it once no key is
// down.
void RebindScript::ResetToDefaults() {
  if (picking())
    picking_.clear();
  bindings_ = KeyBindings::Defaults();
  Changed("Every action is back to its default inputs.");
}

std::vector<std::string> RebindScript::ConflictsOf(const std::string& action,
                                                   const KeyBindings::Input& input) const {
  std::vector<std::string> others;
  for (const std::string& other : KeyBindings::Actions()) {
    if (other == action)
      continue;
    const auto& inputs = bindings_.InputsOf(other);
    if (std::find(inputs.begin(), inputs.end(), input) != inputs.end())
      others.push_back(other);
  }
  return others;
}

void RebindScript::Assign(const KeyBindings::Input& input) {
  if (!picking())
    return;
  // The action is copied before picking_ is cleared, and cleared before Changed redraws, or the
  // row would still show its prompt.
  const std::string action = picking_;
  picking_.clear();
  // The other kind of input stays: a new key leaves the pad's button, and the other way round.
  std::vector<KeyBindings::Input> inputs;
  for (const KeyBindings::Input& kept : bindings_.InputsOf(action)) {
    if (IsPad(kept) != IsPad(input))
      inputs.push_back(kept);
  }
  // Keyboard and mouse inputs stay ahead of pad inputs. With Escape and GamepadStart bound,
  // picking P gives P, GamepadStart; picking another pad button gives Escape, then that button.
  // Two old keys would both give way to the one new key.
  inputs.insert(IsPad(input) ? inputs.end() : inputs.begin(), input);
  bindings_.Set(action, std::move(inputs));

  const std::string name = KeyBindings::InputName(input);
  // A conflict does not block the change: the binding is already set, and the other actions keep
  // theirs.
  const std::vector<std::string> others = ConflictsOf(action, input);
  std::string message = action + " is now " + name + ".";
  if (!others.empty()) {
    std::string list;
    for (const std::string& other : others)
      list += (list.empty() ? "" : " and ") + other;
    message = "Conflict: " + name + " is also bound to " + list + ". " + action + " is now " +
              name + "; pick " + others.front() + " to change it.";
  }
  Changed(message);
}

void RebindScript::Changed(const std::string& message) {
  eng::Storage& storage = engine().storage();
  std::string written = message;
  // A failed write replaces the message with the error, but the new bindings still reach the
  // desktop controls below and stay in force in memory.
  if (!storage.WriteText(bindingsFile, bindings_.ToText())) {
    written = "Could not save the controls: " + storage.lastError();
    eng::log::Warning("{}: {}", bindingsFile, written);
  }
  for (DesktopInput* desktop : engine().FindComponents<DesktopInput>(true))
    desktop->SetBindings(bindings_);
  eng::log::Info("Controls: {}", written);
  Refresh();
  if (status)
    status->text = written;
}

void RebindScript::Update() {
  const eng::Devices& devices = engine().devices();
  if (waitForRelease_ && !devices.anyKey())
    waitForRelease_ = false;
  // The hold is lifted here rather than in Assign or Cancel, so the key that answered is not also
  // read as a menu or game key while it is down.
  if (!picking()) {
    // Menus and the game get their keys back once the answer's key is up.
    if (holding_ && !devices.anyKey())
      HoldOthers(false);
    return;
  }
  if (engine().time().frameCount() < pickFrom_)
    return;
  KeyBindings::Input input;
  bool escape = false;
  if (!PressedInput(input, escape))
    return;
  waitForRelease_ = true;
  if (escape)
    Cancel();
  else
    Assign(input);
}

bool RebindScript::PressedInput(KeyBindings::Input& input, bool& escape) const {
  const eng::Devices& devices = engine().devices();
  // If several keys go down in one frame the lowest code wins, and any key wins over the wheel.
  for (int k = 1; k < eng::kKeyCodeCount; ++k) {
    const auto key = static_cast<eng::KeyCode>(k);
    if (!devices.GetKeyDown(key))
      continue;
    escape = key == eng::KeyCode::kEscape;
    input = {.key = key, .wheel = 0};
    return true;
  }
  const float wheel = devices.mouseScrollDelta().y;
  if (wheel != 0.0f) {
    // Only the direction of the scroll is kept: a delta of 3 becomes 1, a delta of -0.5 becomes
    // -1.
    input = {.key = eng::KeyCode::kNone, .wheel = wheel > 0.0f ? 1 : -1};
    return true;
  }
  return false;
}

void RebindScript::HoldOthers(bool hold) {
  // Repeated calls with the same state do nothing, so OnDisable can release without checking
  // whether a hold is on.
  if (holding_ == hold)
    return;
  holding_ = hold;
  for (MenuNavigation* navigation : engine().FindComponents<MenuNavigation>(true))
    navigation->SetEnabled(!hold);
  for (DesktopInput* desktop : engine().FindComponents<DesktopInput>(true))
    desktop->SetEnabled(!hold);
}

// Conflicts are worked out afresh for every action before any row is drawn, since changing one
// action can mark or clear the row of another.
void RebindScript::Refresh() {
  conflicted_.clear();
  for (const std::string& action : KeyBindings::Actions()) {
    for (const KeyBindings::Input& input : bindings_.InputsOf(action)) {
      if (!ConflictsOf(action, input).empty()) {
        conflicted_.push_back(action);
        // One shared input is enough; stopping here lists each action once.
        break;
      }
    }
  }
  for (const Row& row : rows) {
    const bool picked = row.action == picking_;
    const bool conflict =
        std::find(conflicted_.begin(), conflicted_.end(), row.action) != conflicted_.end();
    if (row.inputs)
      row.inputs->text = picked ? "Press a key..." : InputsText(bindings_.InputsOf(row.action));
    // The picking colour wins over the conflict colour.
    if (row.plate)
      row.plate->color = picked ? kPickingPlate : conflict ? kConflictPlate : kPlate;
  }
}

void RebindScript::Inspect(eng::FieldSink& sink) const {
  sink.Field("bindingsFile", bindingsFile);
  sink.Field("picking", picking_);
  sink.Field("status", status ? status->text : std::string());
  for (const std::string& action : KeyBindings::Actions())
    sink.Field("bindings." + action, InputsText(bindings_.InputsOf(action)));
  std::string conflicts;
  for (const std::string& action : conflicted_)
    conflicts += (conflicts.empty() ? "" : ", ") + action;
  sink.Field("conflicts", conflicts);
}

}  // namespace orbel
