/*
 * Carries out script commands one at a time against a running engine and turns the first failure
 * into a message with file and line. Run hands each command to Execute, whose helpers throw
 * RunError when something cannot be done or a check does not hold; Run catches it and stops.
 * Objects are looked up by name afresh for each command that needs one, since frames run in
 * between may create or destroy them. The quit flag, the fingers that are down and the buttons
 * pressed since the last frame carry over from command to command, and RunFrames is where frames
 * advance and two of these change.
 */
#include "runner/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"
#include "runner/FieldDumper.h"

namespace orbel {

namespace {

/// A command that could not be carried out, or a check that did not hold.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Describe(const nlohmann::ordered_json& value) {
  return value.dump();
}

// Names the keys of a JSON object for an error message. The list stops after 24 names, so a 25th
// key shows up only as ", ..." and the message stays readable.
std::string ListKeys(const nlohmann::ordered_json& fields) {
  std::string names;
  int count = 0;
  for (const auto& [key, value] : fields.items()) {
    if (++count > 24) {
      names += ", ...";
      break;
    }
    if (!names.empty())
      names += ", ";
    names += key;
  }
  return names.empty() ? "none" : names;
}

// The tolerance is 1e-4 for numbers up to 1 in size and grows with the larger one beyond that:
// around 1000 it is about 0.1. The floor of 1.0 keeps it from shrinking to nothing when both
// values are near zero.
bool NumbersEqual(double a, double b) {
  // Fields are floats: allow for their rounding, relative to the size of the numbers.
  return std::abs(a - b) <= 1e-4 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool Compare(double actual, CompareOp op, double expected) {
  switch (op) {
    case CompareOp::kEqual:
      return NumbersEqual(actual, expected);
    case CompareOp::kNotEqual:
      return !NumbersEqual(actual, expected);
    // The strict comparisons use no tolerance while the others do, so a value of 0.99995 satisfies
    // both "equal to 1" and "less than 1".
    case CompareOp::kLess:
      return actual < expected;
    case CompareOp::kLessEqual:
      return actual <= expected || NumbersEqual(actual, expected);
    case CompareOp::kGreater:
      return actual > expected;
    case CompareOp::kGreaterEqual:
      return actual >= expected || NumbersEqual(actual, expected);
  }
  return false;
}

/// Whether `actual` satisfies the expectation; throws when the two cannot be compared.
bool Holds(const nlohmann::ordered_json& actual, const Expectation& e) {
  // The bool, string and null cases below work out plain equality and then compare it with this
  // flag, which flips the result for "not equal": an actual true against "not equal to true" gives
  // (true == true) == false, so the check does not hold.
  const bool wantEqual = e.op == CompareOp::kEqual;
  switch (e.value.kind) {
    case ScriptValue::Kind::kNumber:
      if (!actual.is_number()) {
        throw RunError(fmt::format("expected {} {} {} but was {}, not a number", e.subjectText,
                                   e.opText, e.valueText, Describe(actual)));
      }
      return Compare(actual.get<double>(), e.op, e.value.number);
    case ScriptValue::Kind::kBool:
      if (!actual.is_boolean()) {
        throw RunError(fmt::format("expected {} {} {} but was {}, not true or false", e.subjectText,
                                   e.opText, e.valueText, Describe(actual)));
      }
      return (actual.get<bool>() == e.value.flag) == wantEqual;
    case ScriptValue::Kind::kString:
      if (!actual.is_string()) {
        throw RunError(fmt::format("expected {} {} {} but was {}, not a string", e.subjectText,
                                   e.opText, e.valueText, Describe(actual)));
      }
      return (actual.get<std::string>() == e.value.text) == wantEqual;
    case ScriptValue::Kind::kNull:
      // Null needs no type check, because a value of any other type is simply not null. That makes
      // "not equal to null" a test that something is there.
      return actual.is_null() == wantEqual;
  }
  return false;
}

}  // namespace

// Both references are kept, so the engine and the stream must outlive the runner.
ScriptRunner::ScriptRunner(eng::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// The search makes one pass for the exact name and a second for a numbered copy, so an object
// really named "Door (2)" wins over the third "Door". Objects queued for destruction are passed
// over in both.
eng::GameObject* ScriptRunner::FindObject(eng::Engine& engine, std::string_view name) {
  eng::GameObject* inactive = nullptr;
  for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (const auto& o : scene->objects()) {
      if (o->name() != name || o->destroyQueued())
        continue;
      if (o->activeInHierarchy())
        return o.get();
      // Only remembered, not returned: an active object later on, even in the persistent scene, is
      // preferred to this first inactive one.
      if (inactive == nullptr)
        inactive = o.get();
    }
  }
  if (inactive != nullptr)
    return inactive;
  // Objects that share a name (every notebook is "Notebook", which its pickup code looks for)
  // are told apart as the editor numbers copies: "Notebook (2)" is the third in scene order,
  // counting inactive ones, so collecting one does not renumber the rest.
  if (name.size() < 4 || name.back() != ')')
    return nullptr;
  const size_t open = name.rfind(" (");
  if (open == std::string_view::npos)
    return nullptr;
  // The name ends in ")" and holds " (", so the length cannot go below zero. For "Notebook (2)",
  // open is 8 and the size 12, which leaves one character from position 10: "2".
  const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
  size_t index = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // The whole text between the brackets must be a number that fits. Empty brackets, a sign,
  // trailing letters or an overflow mean the name is not a numbered copy.
  if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
    return nullptr;
  const std::string_view base = name.substr(0, open);
  for (eng::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (const auto& o : scene->objects()) {
      // The countdown comes last in the condition so that only live objects with the base name use
      // it up. With "(2)" the first match sees 2, the second 1 and the third 0, which is returned.
      // The count runs on from the active scene into the persistent one.
      if (o->name() == base && !o->destroyQueued() && index-- == 0)
        return o.get();
    }
  }
  return nullptr;
}

int ScriptRunner::Run(const Script& script) {
  // Only the failure text is reset here. Frame and check counts, the quit flag and the input state
  // carry on if the same runner plays another script.
  failure_.clear();
  for (size_t i = 0; i < script.commands.size(); ++i) {
    const ScriptCommand& command = script.commands[i];
    try {
      // Once the game has quit no more frames run, so later commands would act on a stopped game.
      // A closing quit command is still accepted, which lets a script end by making the game quit.
      if (gameQuit_ && command.kind != CommandKind::kQuit) {
        throw RunError(
            fmt::format("the game quit after {} frames, before this line was reached", framesRun_));
      }
      if (Execute(command) == Flow::kStop)
        return 0;
    } catch (const RunError& e) {
      failure_ = fmt::format("{}:{}: {}", script.file, command.line, e.what());
      return 1;
    }
  }
  return 0;
}

ScriptRunner::Flow ScriptRunner::Execute(const ScriptCommand& c) {
  eng::HeadlessDeviceSource* devices = engine_.devices().headless();
  // Checked only by the commands that need keys, touches or text, so a script without them can run
  // on another device source.
  auto needDevices = [devices] {
    if (devices == nullptr)
      throw RunError("the engine is not on the headless device source");
  };
  switch (c.kind) {
    case CommandKind::kPress:
    case CommandKind::kRelease:
      PressButton(c.name, c.kind == CommandKind::kPress);
      break;
    case CommandKind::kHold:
      PressButton(c.name, true);
      // If the game quits during the hold there is no release. The hold must last at least one
      // frame, since PressButton refuses a release with no frame after the press.
      if (RunFrames(c.frames))
        PressButton(c.name, false);
      break;
    case CommandKind::kAxis: {
      // The script stands in for an on-screen control, and a control's handle registers its name.
      InputManager& input = InputManager::Instance();
      input.AddAxis(c.name);
      input.SetAxis(c.name, c.value);
      break;
    }
    case CommandKind::kKeyDown:
      needDevices();
      devices->PressKey(c.key);
      break;
    case CommandKind::kKeyUp:
      needDevices();
      devices->ReleaseKey(c.key);
      break;
    case CommandKind::kKeyTap:
      needDevices();
      devices->PressKey(c.key);
      devices->ReleaseKey(c.key);
      break;
    case CommandKind::kTouchDown:
      needDevices();
      // The set refuses a finger that is already in it, so a second touch down fails before the
      // device source hears of it. Lifting or cancelling removes the finger, and its number can
      // then be used again.
      if (!fingersDown_.insert(c.finger).second)
        throw RunError(fmt::format("finger {} is already down", c.finger));
      devices->BeginTouch(c.finger, c.position);
      break;
    case CommandKind::kTouchMove:
    case CommandKind::kTouchUp:
    case CommandKind::kTouchCancel:
      needDevices();
      if (fingersDown_.count(c.finger) == 0)
        throw RunError(fmt::format("finger {} is not down", c.finger));
      if (c.kind == CommandKind::kTouchMove) {
        devices->MoveTouch(c.finger, c.position);
      } else {
        fingersDown_.erase(c.finger);
        if (c.kind == CommandKind::kTouchUp)
          devices->EndTouch(c.finger);
        else
          devices->CancelTouch(c.finger);
      }
      break;
    case CommandKind::kType:
      needDevices();
      WarnIfNothingFocused(c);
      devices->TypeText(c.name);
      break;
    case CommandKind::kSubmit:
      // Enter, as the keyboard gives it: the UI sends it to the focused input field.
      needDevices();
      WarnIfNothingFocused(c);
      devices->PressKey(eng::KeyCode::kReturn);
      devices->ReleaseKey(eng::KeyCode::kReturn);
      break;
    case CommandKind::kClick:
      Click(Object(c.name));
      break;
    case CommandKind::kWait:
      RunFrames(c.frames);
      break;
    case CommandKind::kFace: {
      eng::GameObject& target = Object(c.name);
      Face(Object(kPlayerName), target.transform().position());
      break;
    }
    case CommandKind::kPlaceNear: {
      eng::GameObject& target = Object(c.name);
      eng::GameObject& player = Object(kPlayerName);
      const glm::vec3 t = target.transform().position();
      const glm::vec3 p = player.transform().position();
      // Stand on the side the player is on already; in front of the object when on top of it.
      glm::vec3 away(p.x - t.x, 0.0f, p.z - t.z);
      if (glm::length(away) < 1e-3f) {
        const glm::vec3 f = target.transform().forward();
        away = glm::vec3(f.x, 0.0f, f.z);
      }
      // The object's forward may point straight up or down and flatten to nothing, so world -Z is
      // the last resort; normalizing a zero vector would give no usable direction.
      away = glm::length(away) < 1e-3f ? glm::vec3(0, 0, -1) : glm::normalize(away);
      const float distance = c.distance.value_or(kDefaultPlaceDistance);
      // The player keeps its own height. With the object at (4, 0, 0), the player at (10, 1, 0)
      // and the distance 1.5, the direction is (1, 0, 0) and the player lands at (5.5, 1, 0).
      // Placing comes before facing because Face works out the heading from the player's current
      // position.
      Place(player, glm::vec3(t.x, p.y, t.z) + away * distance);
      Face(player, t);
      break;
    }
    case CommandKind::kDump:
      out_ << FieldDumper::Dump(Object(c.name)).dump() << '\n';
      out_.flush();
      break;
    case CommandKind::kExpect:
      Check(c.expect);
      // Reached only when the check held, since Check throws otherwise.
      ++checksPassed_;
      break;
    case CommandKind::kLog:
      out_ << c.name << '\n';
      out_.flush();
      break;
    case CommandKind::kQuit:
      return Flow::kStop;
  }
  return Flow::kNext;
}

void ScriptRunner::WarnIfNothingFocused(const ScriptCommand& c) const {
  // The next frame hands typing to the field focused by then; one focused only later misses it.
  if (engine_.ui().focusedInputField() == nullptr) {
    eng::log::Warning("line {}: {} while no input field has the focus", c.line,
                      c.kind == CommandKind::kType ? "typing" : "submitting");
  }
}

// The frame in which the game asks to quit is still counted, and the flag then stays set. Pressed
// names are forgotten after each frame, which is what allows their release.
bool ScriptRunner::RunFrames(int count) {
  for (int i = 0; i < count && !gameQuit_; ++i) {
    engine_.RunFrame(kFrameTime);
    ++framesRun_;
    pressedSinceFrame_.clear();
    gameQuit_ = engine_.application().quitRequested();
  }
  return !gameQuit_;
}

eng::GameObject& ScriptRunner::Object(const std::string& name) const {
  eng::GameObject* object = FindObject(engine_, name);
  if (object == nullptr)
    throw RunError(
        fmt::format("no object named \"{}\" in scene \"{}\"", name, engine_.activeScene().name()));
  return *object;
}

void ScriptRunner::PressButton(const std::string& name, bool down) {
  // Within one frame the manager keeps a press over any release, so this release would be lost
  // and the button left held.
  if (!down && pressedSinceFrame_.count(name) != 0) {
    throw RunError(fmt::format(
        "\"{}\" was pressed after the last frame, so this release would be lost and the button "
        "left held: wait a frame first",
        name));
  }
  if (down)
    pressedSinceFrame_.insert(name);
  // The script stands in for an on-screen button, and a button's handle registers its name.
  InputManager& input = InputManager::Instance();
  input.AddButton(name);
  input.SetButton(name, down);
}

void ScriptRunner::Face(eng::GameObject& player, const glm::vec3& target) {
  eng::Transform& t = player.transform();
  const glm::vec3 from = t.position();
  const glm::vec3 flat(target.x - from.x, 0.0f, target.z - from.z);
  if (glm::length(flat) < 1e-4f)
    return;  // straight above or below: any heading faces it
  // Heading only: the player stays upright and the camera keeps its own pitch.
  t.LookAt(from + flat);
  // The player keeps its own heading and writes it to its transform every physics step, so
  // turning only the transform would be undone.
  if (auto* script = player.GetComponent<PlayerScript>())
    script->SetPlayerRotation(t.rotation());
}

void ScriptRunner::Place(eng::GameObject& player, const glm::vec3& position) {
  player.transform().SetPosition(position);
  if (auto* body = player.GetComponent<eng::RigidBody>())
    body->SetVelocity(glm::vec3(0.0f));
  if (auto* agent = player.GetComponent<eng::NavMeshAgent>())
    agent->Warp(position);
  // Ray casts and triggers see the new place at once, not only from the next physics step.
  engine_.physics().SyncTransforms();
}

void ScriptRunner::Click(eng::GameObject& object) {
  if (!object.activeInHierarchy())
    throw RunError(fmt::format("cannot click \"{}\": it is inactive", object.name()));
  // These tests come before the UI is asked, so that each reason gets its own message; a refusal
  // by the UI itself is then down to what lies at the object's centre.
  if (object.GetComponent<eng::RectTransform>() == nullptr)
    throw RunError(fmt::format("cannot click \"{}\": it is not a UI object (no RectTransform)",
                               object.name()));
  if (!engine_.ui().Click(object)) {
    throw RunError(fmt::format(
        "cannot click \"{}\": something else lies on top of its centre, or nothing there takes "
        "pointers",
        object.name()));
  }
}

void ScriptRunner::Check(const Expectation& e) {
  using Subject = Expectation::Subject;
  nlohmann::ordered_json actual;
  if (e.subject == Subject::kScene) {
    actual = engine_.activeScene().name();
  } else if (e.subject == Subject::kTime) {
    const eng::Time& time = engine_.time();
    if (e.field == "timeScale")
      actual = time.timeScale();
    else if (e.field == "time")
      actual = time.time();
    else if (e.field == "unscaledTime")
      actual = time.unscaledTime();
    else
      actual = time.frameCount();
  } else if (e.subject == Subject::kActive) {
    actual = Object(e.object).activeInHierarchy();
  } else {
    eng::GameObject& object = Object(e.object);
    std::optional<nlohmann::ordered_json> fields;
    const eng::Component* component = nullptr;
    // The transform is read from the object itself rather than searched for among its components,
    // so component stays null on this path.
    if (e.component == "Transform") {
      fields = FieldDumper::TransformFields(object.transform());
    } else {
      std::string present = "Transform";
      // The first component of the type is the one checked. The names gathered on the way serve
      // the error message when none matches.
      for (const auto& c : object.components()) {
        const std::string type = FieldDumper::TypeName(*c);
        if (type == e.component) {
          component = c.get();
          break;
        }
        present += ", " + type;
      }
      if (component == nullptr) {
        throw RunError(fmt::format("\"{}\" has no component {} (it has {})", object.name(),
                                   e.component, present));
      }
      fields = FieldDumper::Fields(*component);
      // A component without listed fields can still be asked whether it is enabled, so that one
      // field is let through to the fallback below.
      if (!fields && e.field != "enabled")
        throw RunError(fmt::format("{} does not list its fields", e.component));
    }
    std::optional<nlohmann::ordered_json> value =
        fields ? FieldDumper::Lookup(*fields, e.field) : std::nullopt;
    // A listed field named "enabled" takes precedence over the component's own switch. A transform
    // has no such switch, so asking for it fails unless the field is listed.
    if (!value && component != nullptr && e.field == "enabled")
      value = component->enabled();
    if (!value) {
      throw RunError(fmt::format("{} has no field {} (fields: {})", e.component, e.field,
                                 fields ? ListKeys(*fields) : std::string("none")));
    }
    actual = std::move(*value);
  }
  // Holds throws its own message when the types do not match; this one covers values that could be
  // compared but differ from what was expected.
  if (!Holds(actual, e)) {
    throw RunError(fmt::format("expected {} {} {} but was {}", e.subjectText, e.opText, e.valueText,
                               Describe(actual)));
  }
}

}  // namespace orbel
