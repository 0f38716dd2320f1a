/*
 * Keeps named axes and buttons in parallel lists, where a name's position is the index of its
 * value or flags. Axis writes land at once, while button reports collect in toSet and are applied
 * by EndOfFrame, which Awake hooks into the engine's frame. The Axis and Button handles hold just
 * a name and look up the manager on each call. Since the lists are public and a scene may fill in
 * names alone, accessors lengthen the value and flag lists before indexing them.
 */
#include "input/InputManager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace orbel {

// Shared by all handles and callers; it reads as null once the manager is gone, which sends
// Instance() looking again.
eng::Ref<InputManager> InputManager::instance;

// ---- handles ----------------------------------------------------------------------------------

InputManager::Axis::Axis(std::string axisName) : name(std::move(axisName)) {
  Instance().AddAxis(name);
}

float InputManager::Axis::Get() const {
  return Instance().GetAxis(name);
}

void InputManager::Axis::Set(float value) const {
  Instance().SetAxis(name, value);
}

// Read, add, write: a value of 0.5 and a delta of 0.25 leave 0.75. Nothing clamps the sum, and for
// an unregistered name the delta is lost.
void InputManager::Axis::Update(float delta) const {
  InputManager& manager = Instance();
  manager.SetAxis(name, manager.GetAxis(name) + delta);
}

InputManager::Button::Button(std::string buttonName) : name(std::move(buttonName)) {
  Instance().AddButton(name);
}

bool InputManager::Button::Get() const {
  return Instance().GetButton(name);
}

void InputManager::Button::Set(bool value) const {
  Instance().SetButton(name, value);
}

// ---- finding the manager ----------------------------------------------------------------------

InputManager& InputManager::Instance() {
  // The usual path: the scene search below runs only when no live manager is recorded.
  if (InputManager* recorded = instance.get())
    return *recorded;
  eng::Engine* engine = eng::Engine::Current();
  if (engine == nullptr) {
    // Controls and game code only run inside the frame loop; reaching here is a programming
    // error that no caller could recover from.
    eng::log::Error("InputManager::Instance() called with no engine running");
    std::abort();
  }
  if (InputManager* found = engine->FindComponent<InputManager>()) {
    instance = found;
    return *found;
  }
  eng::GameObject& object = engine->CreateObject("InputManager");
  InputManager& created = object.AddComponent<InputManager>();
  // Recorded here as well, so the next call returns this manager whether or not its Awake has run.
  instance = &created;
  return created;
}

void InputManager::Awake() {
  InputManager* recorded = instance.get();
  // A manager that Instance() recorded before its Awake ran equals this, passes the test and still
  // gets its hook. A surplus one returns before hooking, so it applies no reports.
  if (recorded != nullptr && recorded != this) {
    // Only the component goes: its object may carry other things the scene needs.
    engine().Destroy(*this);
    return;
  }
  instance = this;
  engine().AddEndOfFrameHook(eng::Ref<eng::Component>(this), [this] { EndOfFrame(); });
}

// Appends to the lists instead of resizing them, so values written before Start keep their index.
// With two listed names and one added early, values may go from one entry to four for three names;
// the extra zero at the end does no harm.
void InputManager::Start() {
  // Names a scene listed in advance come without values.
  values.insert(values.end(), axes.size(), 0.0f);
  buttonsStates.insert(buttonsStates.end(), buttons.size(), false);
  buttonsDown.insert(buttonsDown.end(), buttons.size(), false);
  buttonsUp.insert(buttonsUp.end(), buttons.size(), false);
}

// ---- axes -------------------------------------------------------------------------------------

void InputManager::AddAxis(std::string_view name) {
  // Registering a known name again changes nothing, so several controls can share an axis without
  // resetting its value.
  if (GetAxisId(name) >= 0)
    return;
  axes.emplace_back(name);
  values.push_back(0.0f);
}

void InputManager::SetAxis(std::string_view name, float v) {
  const int i = GetAxisId(name);
  if (i < 0)
    return;
  ExtendValues();
  values[static_cast<size_t>(i)] = v;
}

float InputManager::GetAxis(std::string_view name) {
  return GetAxis(GetAxisId(name));
}

float InputManager::GetAxis(int id) {
  // Ids may come from callers, so both ends are checked; the -1 of a failed name lookup ends here
  // too.
  if (id < 0 || static_cast<size_t>(id) >= axes.size())
    return 0.0f;
  ExtendValues();
  return values[static_cast<size_t>(id)];
}

// Exact, case-sensitive match; if a scene lists a name twice, the first position serves reads and
// writes alike.
int InputManager::GetAxisId(std::string_view name) const {
  for (size_t i = 0; i < axes.size(); ++i) {
    if (axes[i] == name)
      return static_cast<int>(i);
  }
  return -1;
}

// Only ever grows the list, so existing values stay in place and new names start at 0.
void InputManager::ExtendValues() {
  if (values.size() < axes.size())
    values.resize(axes.size(), 0.0f);
}

// ---- buttons ----------------------------------------------------------------------------------

void InputManager::AddButton(std::string_view name) {
  if (ButtonIndex(name) >= 0)
    return;
  // Name and flags are added together to keep the lists in step.
  buttons.emplace_back(name);
  buttonsStates.push_back(false);
  buttonsDown.push_back(false);
  buttonsUp.push_back(false);
}

// Nothing changes for readers until EndOfFrame; the held state and edges stay steady through the
// frame, whatever order components update in.
void InputManager::SetButton(std::string_view name, bool v) {
  if (ButtonIndex(name) < 0)
    return;
  auto it = toSet.find(name);
  if (it == toSet.end())
    it = toSet.emplace(std::string(name), false).first;
  // Reports combine by OR: false, true, false in one frame leaves true, in whatever order they
  // come.
  it->second = it->second || v;
}

bool InputManager::GetButton(std::string_view name) {
  const int i = ButtonIndex(name);
  if (i < 0)
    return false;
  ExtendFlags();
  return buttonsStates[static_cast<size_t>(i)];
}

bool InputManager::GetButtonDown(std::string_view name) {
  const int i = ButtonIndex(name);
  if (i < 0)
    return false;
  ExtendFlags();
  return buttonsDown[static_cast<size_t>(i)];
}

bool InputManager::GetButtonUp(std::string_view name) {
  const int i = ButtonIndex(name);
  if (i < 0)
    return false;
  ExtendFlags();
  return buttonsUp[static_cast<size_t>(i)];
}

// Takes effect immediately, past the OR of SetButton, so the last call for a name decides its
// state.
void InputManager::LateSetButton(std::string_view name, bool v) {
  const int found = ButtonIndex(name);
  if (found < 0)
    return;
  ExtendFlags();
  const auto i = static_cast<size_t>(found);
  // Edges come from comparing the old state with the new one, so the state must be overwritten
  // last. Repeating the same state sets no edge.
  if (buttonsStates[i] && !v)
    buttonsUp[i] = true;
  if (!buttonsStates[i] && v)
    buttonsDown[i] = true;
  buttonsStates[i] = v;
}

int InputManager::ButtonIndex(std::string_view name) const {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == name)
      return static_cast<int>(i);
  }
  return -1;
}

// Each list is checked on its own, because the public ones can be filled separately and differ in
// length.
void InputManager::ExtendFlags() {
  const size_t n = buttons.size();
  if (buttonsStates.size() < n)
    buttonsStates.resize(n, false);
  if (buttonsDown.size() < n)
    buttonsDown.resize(n, false);
  if (buttonsUp.size() < n)
    buttonsUp.resize(n, false);
}

// Reports of true, true, false over three frames give down after the first, plain held after the
// second and up after the third. A button without a report keeps its state but loses its edges.
void InputManager::EndOfFrame() {
  // Edges live for exactly one frame: clear last frame's before applying this frame's reports.
  std::fill(buttonsUp.begin(), buttonsUp.end(), false);
  std::fill(buttonsDown.begin(), buttonsDown.end(), false);
  for (const auto& [name, v] : toSet)
    LateSetButton(name, v);
  // Without this, an old true would win over the release reported in the next frame.
  toSet.clear();
}

// ---- inspection -------------------------------------------------------------------------------

void InputManager::Inspect(eng::FieldSink& sink) const {
  // Lists go out as their length under the field's name plus one entry per element.
  auto list = [&sink](std::string_view field, size_t count, const auto& entry) {
    sink.Field(field, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
      const std::string key = std::string(field) + "[" + std::to_string(i) + "]";
      entry(key, i);
    }
  };
  list("axes", axes.size(), [&](const std::string& key, size_t i) { sink.Field(key, axes[i]); });
  list("values", values.size(),
       [&](const std::string& key, size_t i) { sink.Field(key, values[i]); });
  list("buttons", buttons.size(),
       [&](const std::string& key, size_t i) { sink.Field(key, buttons[i]); });
  // Elements of vector<bool> are proxies, hence the conversion to a real bool for the sink.
  auto flags = [&](std::string_view field, const std::vector<bool>& v) {
    list(field, v.size(), [&](const std::string& key, size_t i) { sink.Field(key, bool(v[i])); });
  };
  flags("buttonsStates", buttonsStates);
  flags("buttonsDown", buttonsDown);
  flags("buttonsUp", buttonsUp);
  sink.Field("toSet", static_cast<int>(toSet.size()));
}

}  // namespace orbel
