/*
 * Turns the player's bindings text into a table of actions and inputs, and back into text. Loading
 * starts from the built-in defaults, and each usable line of the file then replaces the whole
 * input list of one action, so whatever the file omits or gets wrong keeps its earlier value. The
 * table's rows are created once, from the fixed action list, and later steps only change the
 * inputs inside them. Problems in the text never stop a load; they are collected with their line
 * numbers and passed on as warnings.
 */
#include "input/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace orbel {

namespace {

using eng::KeyCode;
using Input = KeyBindings::Input;

// Tied to the order of the list in `Actions()`: inserting or moving a name among the first seven
// changes what `IsVirtualButton` accepts.
constexpr int kVirtualButtonCount = 7;  // the first entries of Actions()

constexpr std::string_view kWheelUp = "WheelUp";
constexpr std::string_view kWheelDown = "WheelDown";

Input Key(KeyCode key) {
  return Input{key, 0};
}

std::string_view Trim(std::string_view s) {
  // The cast matters because `std::isspace` is undefined for negative values, which a plain `char`
  // can hold for bytes outside ASCII.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && space(s.back()))
    s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string JoinActions() {
  std::string out;
  for (const std::string& a : KeyBindings::Actions()) {
    if (!out.empty())
      out += ", ";
    out += a;
  }
  return out;
}

// Every input name, wrapped for the file's header.
std::string InputNamesForHeader() {
  std::vector<std::string> names;
  // Starts at 1, so the key code with value 0 is not offered as an input name.
  for (int k = 1; k < eng::kKeyCodeCount; ++k)
    names.emplace_back(eng::KeyName(static_cast<KeyCode>(k)));
  names.emplace_back(kWheelUp);
  names.emplace_back(kWheelDown);
  std::string out;
  std::string line = "#  ";
  for (const std::string& n : names) {
    // The 1 counts the space put before the name. A 90-character line takes a 5-letter name (96)
    // but wraps before a 6-letter one (97).
    if (line.size() + n.size() + 1 > 96) {
      out += line + "\n";
      line = "#  ";
    }
    line += " " + n;
  }
  // The loop writes a line out only when the next name would overflow it, so the last one is still
  // pending here.
  return out + line + "\n";
}

}  // namespace

// The list is built on first use and lives until the program ends, which is what lets `FindAction`
// hand out pointers into it.
const std::vector<std::string>& KeyBindings::Actions() {
  static const std::vector<std::string> actions = {
      "Run",  "Look Behind", "Jump",   "Action", "Use",       "Pause",
      "Quit", "Slot 1",      "Slot 2", "Slot 3", "Next Item", "Previous Item",
  };
  return actions;
}

bool KeyBindings::IsVirtualButton(std::string_view action) {
  const auto& actions = Actions();
  const auto end = actions.begin() + kVirtualButtonCount;
  return std::find(actions.begin(), end, action) != end;
}

// Gives every action a row with no inputs. `Set` only fills existing rows, so an action missing
// here could never be bound.
KeyBindings::KeyBindings() {
  for (const std::string& a : Actions())
    table_.emplace_back(a, std::vector<Input>{});
}

KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  b.Set("Run", {Key(KeyCode::kLeftShift), Key(KeyCode::kRightShift),
                Key(KeyCode::kGamepadLeftShoulder), Key(KeyCode::kGamepadLeftStick)});
  b.Set("Look Behind", {Key(KeyCode::kQ), Key(KeyCode::kMouse2), Key(KeyCode::kGamepadY)});
  b.Set("Jump", {Key(KeyCode::kSpace), Key(KeyCode::kGamepadB)});
  b.Set("Action", {Key(KeyCode::kE), Key(KeyCode::kMouse0), Key(KeyCode::kGamepadA)});
  b.Set("Use", {Key(KeyCode::kF), Key(KeyCode::kMouse1), Key(KeyCode::kGamepadX)});
  b.Set("Pause", {Key(KeyCode::kEscape), Key(KeyCode::kGamepadStart)});
  b.Set("Quit", {Key(KeyCode::kBackspace), Key(KeyCode::kGamepadBack)});
  b.Set("Slot 1", {Key(KeyCode::kAlpha1)});
  b.Set("Slot 2", {Key(KeyCode::kAlpha2)});
  b.Set("Slot 3", {Key(KeyCode::kAlpha3)});
  // An `Input` with a wheel direction carries no key; -1 is a notch towards the player, so that
  // picks the next item and +1 the previous one.
  b.Set("Next Item", {Input{KeyCode::kNone, -1}, Key(KeyCode::kGamepadDpadRight)});
  b.Set("Previous Item", {Input{KeyCode::kNone, +1}, Key(KeyCode::kGamepadDpadLeft)});
  return b;
}

const std::string* KeyBindings::FindAction(std::string_view name) {
  for (const std::string& a : Actions()) {
    if (EqualsIgnoringCase(a, name))
      return &a;
  }
  return nullptr;
}

// The match is case-sensitive, unlike `FindAction`. The reference points into this object's table,
// so a later `Set` on the same action changes what the caller sees.
const std::vector<Input>& KeyBindings::InputsOf(std::string_view action) const {
  static const std::vector<Input> none;
  for (const auto& [name, inputs] : table_) {
    if (name == action)
      return inputs;
  }
  return none;
}

void KeyBindings::Set(std::string_view action, std::vector<Input> inputs) {
  for (auto& [name, bound] : table_) {
    if (name == action) {
      bound = std::move(inputs);
      return;
    }
  }
}

std::string KeyBindings::NamesOf(const std::vector<Input>& inputs, std::string_view separator) {
  std::string names;
  for (const Input& input : inputs) {
    if (!names.empty())
      names += separator;
    names += InputName(input);
  }
  return names;
}

std::string KeyBindings::InputName(const Input& input) {
  // The wheel is tested first, so the key is only looked at when `wheel` is 0.
  if (input.wheel > 0)
    return std::string(kWheelUp);
  if (input.wheel < 0)
    return std::string(kWheelDown);
  return std::string(eng::KeyName(input.key));
}

std::optional<Input> KeyBindings::InputFromName(std::string_view name) {
  if (EqualsIgnoringCase(name, kWheelUp))
    return Input{KeyCode::kNone, +1};
  if (EqualsIgnoringCase(name, kWheelDown))
    return Input{KeyCode::kNone, -1};
  const auto key = eng::KeyFromName(name);
  // A name that resolves to no key counts as unknown; `Parse` accepts the word "None" itself
  // before it calls this.
  if (!key || *key == KeyCode::kNone)
    return std::nullopt;
  return Key(*key);
}

KeyBindings KeyBindings::Parse(std::string_view text, std::vector<Problem>* problems) {
  KeyBindings b = Defaults();
  std::vector<std::pair<std::string, int>> seen;  // action, line that bound it
  const auto report = [problems](int line, std::string message) {
    if (problems)
      problems->push_back({line, std::move(message)});
  };

  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // Consumes the line together with its newline. A last line without one empties the text, which
    // ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

    // The comment is cut before the line is split, so a `#` ends the line wherever it stands, even
    // inside a name.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = Trim(line);  // also drops the '\r' of a file saved with Windows line ends
    if (line.empty())
      continue;

    // Only the first `=` separates; a second one becomes part of an input name and is reported as
    // unknown.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      report(lineNumber,
             "expected \"Action = Input, Input, ...\", found \"" + std::string(line) + "\"");
      continue;
    }
    const std::string_view actionName = Trim(line.substr(0, eq));
    const std::string* action = FindAction(actionName);
    if (action == nullptr) {
      report(lineNumber, "unknown action \"" + std::string(actionName) + "\"; the actions are " +
                             JoinActions());
      continue;
    }

    std::vector<Input> inputs;
    bool anyUnknown = false;
    std::string_view rest = line.substr(eq + 1);
    // Runs at least once, even on empty text. For "Jump =" the single name is empty, nothing is
    // added or reported, and the empty list goes on to unbind the action.
    while (true) {
      const size_t comma = rest.find(',');
      const std::string_view name = Trim(rest.substr(0, comma));
      if (!name.empty() && !EqualsIgnoringCase(name, "None")) {
        if (const auto input = InputFromName(name)) {
          // Repeats are dropped after lookup, so "Run = Q, q" binds one input.
          if (std::find(inputs.begin(), inputs.end(), *input) == inputs.end())
            inputs.push_back(*input);
        } else {
          anyUnknown = true;
          report(lineNumber, "unknown input \"" + std::string(name) + "\" for " + *action +
                                 "; expected a key name such as E, Space, LeftShift, Alpha1, "
                                 "Mouse0, GamepadA or WheelUp (the file's header lists them all)");
        }
      }
      if (comma == std::string_view::npos)
        break;
      rest.remove_prefix(comma + 1);
    }

    // A line whose every input is misspelt is a mistake, not a wish to unbind the action.
    if (inputs.empty() && anyUnknown)
      continue;

    // Only lines that got this far are remembered, so a line skipped for its misspellings does not
    // count as an earlier binding.
    const auto earlier = std::find_if(seen.begin(), seen.end(),
                                      [action](const auto& s) { return s.first == *action; });
    if (earlier != seen.end()) {
      report(lineNumber, *action + " is already bound on line " + std::to_string(earlier->second) +
                             "; this line replaces it");
      earlier->second = lineNumber;
    } else {
      seen.emplace_back(*action, lineNumber);
    }
    b.Set(*action, std::move(inputs));
  }
  return b;
}

std::string KeyBindings::ToText() const {
  std::string out;
  out +=
      "# Orbel controls: keyboard, mouse and gamepad.\n"
      "#\n"
      "# One action per line:  Action = Input, Input, ...\n"
      "# An action left out keeps its default; \"Jump =\" with nothing after it unbinds it.\n"
      "# Names are not case-sensitive. '#' starts a comment. Delete this file to get the\n"
      "# defaults back. Mouse buttons act only while the pointer is captured (during play).\n"
      "# Walking (W A S D, the arrows, the left stick) and turning (the mouse, the right\n"
      "# stick) are not set here.\n"
      "#\n"
      "# Inputs (Alpha0-Alpha9 are the digit row; Mouse0 is the left button, Mouse1 the right,\n"
      "# Mouse2 the middle; WheelUp turns the wheel away from you):\n";
  out += InputNamesForHeader();
  out += "\n";
  for (const auto& [action, inputs] : table_) {
    // An unbound action is written as its name and a bare `=`, which `Parse` reads back as
    // unbound; leaving the row out would restore the default.
    out += action + " =";
    for (size_t i = 0; i < inputs.size(); ++i)
      out += (i == 0 ? " " : ", ") + InputName(inputs[i]);
    out += "\n";
  }
  return out;
}

KeyBindings KeyBindings::LoadOrCreate(eng::Storage& storage, std::string_view path,
                                      std::vector<std::string>* report) {
  // The resolved path is used only in messages; storage calls keep the path as given.
  const auto resolved = storage.Resolve(path);
  const std::string shown = resolved ? resolved->string() : std::string(path);
  const auto note = [&](std::string line) {
    // Logged before the move below, which gives the string away.
    eng::log::Warning("{}", line);
    if (report)
      report->push_back(std::move(line));
  };

  // Existence is checked before reading, so that only a missing file is written; a failed write is
  // reported and the defaults still apply.
  if (!storage.Exists(path)) {
    KeyBindings defaults = Defaults();
    if (!storage.WriteText(path, defaults.ToText()))
      note(shown + ": could not write the default bindings: " + storage.lastError());
    return defaults;
  }
  const auto text = storage.ReadText(path);
  if (!text) {
    // Left as it is: the player's own file may only be unreadable for a moment.
    note(shown + ": could not read the bindings (" + storage.lastError() + "); using the defaults");
    return Defaults();
  }
  std::vector<Problem> problems;
  KeyBindings b = Parse(*text, &problems);
  for (const Problem& p : problems)
    note(shown + ":" + std::to_string(p.line) + ": " + p.message);
  return b;
}

}  // namespace orbel
