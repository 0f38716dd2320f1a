#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/KeyCode.h"

namespace eng {
class Storage;
}

namespace orbel {

/// Which keys, mouse buttons, gamepad buttons and wheel turns drive each action a player can
/// bind: the seven virtual buttons ("Run", "Look Behind", "Jump", "Action", "Use", "Pause",
/// "Quit") and the item bar ("Slot 1" to "Slot 3", "Next Item", "Previous Item").
///
/// The bindings file is plain text a player can edit, one action per line:
///
///     Run = LeftShift, RightShift, GamepadLeftShoulder
///
/// Input names are the engine's key names (case-insensitive: "E", "Alpha1", "Space",
/// "LeftShift", "Mouse0" left, "Mouse1" right, "Mouse2" middle, "GamepadA", "GamepadStart"...)
/// plus "WheelUp" and "WheelDown". `#` starts a comment. An action the file leaves out keeps
/// its default; `Jump =` with nothing after it unbinds it. A line that cannot be read, an
/// unknown action or an unknown input name is reported with the line number and skipped (an
/// unknown input only drops that input, not the rest of its line, and a line left with no
/// known input at all is skipped); a second line for the same action replaces the first and is
/// reported too.
class KeyBindings {
 public:
  /// One bindable input: a key or button, or one notch of the mouse wheel.
  struct Input {
    eng::KeyCode key = eng::KeyCode::kNone;
    /// +1 a notch away from the player ("WheelUp"), -1 towards ("WheelDown"), 0 for a key.
    int wheel = 0;

    bool operator==(const Input&) const = default;
  };

  /// A line of the file that could not be used, in whole or in part.
  struct Problem {
    /// [1..] line number in the file.
    int line = 0;
    std::string message;
  };

  /// Under the data folder.
  static constexpr std::string_view kDefaultFile = "bindings.txt";

  /// Every bindable action, in the order the file lists them: the seven virtual buttons first.
  static const std::vector<std::string>& Actions();
  /// Whether `action` is one of the seven virtual buttons of the input manager.
  static bool IsVirtualButton(std::string_view action);

  /// Shift runs, Space jumps, E or the left button acts, F or the right button uses, Q or the
  /// middle button looks behind, Escape pauses, Backspace quits (while paused); 1, 2, 3 and the
  /// wheel pick the item slot; the gamepad has its own column (see `ToText`).
  static KeyBindings Defaults();
  /// Reads a bindings file's text over the defaults. Problems go to `problems` when given.
  static KeyBindings Parse(std::string_view text, std::vector<Problem>* problems = nullptr);
  /// The file's text: a header that explains the format and lists the input names, then one
  /// line per action.
  std::string ToText() const;

  /// The bindings of the file at `path` under the data folder. A missing file is written with
  /// the defaults (atomically, through `Storage`) and the defaults are used; an unreadable one
  /// is reported and the defaults are used, leaving the file as it is. Every problem is logged
  /// as a warning "<file>:<line>: <message>" and, when `report` is given, appended to it in
  /// the same form.
  static KeyBindings LoadOrCreate(eng::Storage& storage, std::string_view path,
                                  std::vector<std::string>* report = nullptr);

  /// The inputs of `action`; empty for an unbound or unknown action.
  const std::vector<Input>& InputsOf(std::string_view action) const;
  /// Replaces the inputs of a known action; an unknown action is ignored.
  void Set(std::string_view action, std::vector<Input> inputs);

  /// "LeftShift", "Mouse0", "WheelUp".
  static std::string InputName(const Input& input);
  /// The names of `inputs` joined by `separator` ("Space, GamepadB"); empty for none.
  static std::string NamesOf(const std::vector<Input>& inputs, std::string_view separator = ", ");
  /// The input with that name (case-insensitive), or nullopt.
  static std::optional<Input> InputFromName(std::string_view name);

 private:
  KeyBindings();

  /// The canonical spelling of an action name read case-insensitively, or null.
  static const std::string* FindAction(std::string_view name);

  // One entry per action, in `Actions()` order.
  std::vector<std::pair<std::string, std::vector<Input>>> table_;
};

}  // namespace orbel
