#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"
#include "input/KeyBindings.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace orbel {

/// The controls page of the settings: one row per action with what drives it; pick a row, then
/// press the key, mouse button, wheel notch or gamepad button it should take. A keyboard or
/// mouse input replaces the row's keyboard and mouse inputs, a pad button its pad buttons, so
/// binding a key never takes the pad away. An input that another action has too is named as a
/// conflict, and both rows are marked, until one of them is changed. Escape cancels a pick.
/// Reset puts every action back to its defaults.
///
/// Every change is written to the bindings file at once, in the format a hand edit uses, and
/// given to the running school's controls, if any.
class RebindScript : public eng::Component, public eng::Inspectable {
 public:
  struct Row {
    std::string action;
    /// The row's button caption: the action's inputs, or the prompt while picking.
    eng::Ref<eng::Text> inputs;
    /// The row's button plate, marked while picking or in conflict.
    eng::Ref<eng::Image> plate;
  };

  /// The bindings file, under the data folder.
  std::string bindingsFile = std::string(KeyBindings::kDefaultFile);
  /// Scene-set, one per action.
  std::vector<Row> rows;
  /// The line under the rows: what to do while picking, the last change, a conflict.
  eng::Ref<eng::Text> status;

  /// Starts picking the input for `action` (from the next frame, so the press that chose the
  /// row is not taken as the answer). Ignored while another pick waits.
  void Begin(const std::string& action);
  void Cancel();
  void ResetToDefaults();
  /// Binds `input` to the action being picked, as a press would.
  void Assign(const KeyBindings::Input& input);

  bool picking() const { return !picking_.empty(); }
  const KeyBindings& bindings() const { return bindings_; }
  /// The other actions that `input` also drives.
  std::vector<std::string> ConflictsOf(const std::string& action,
                                       const KeyBindings::Input& input) const;

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  /// The input pressed this frame, if any (Escape is the way out, not an answer).
  bool PressedInput(KeyBindings::Input& input, bool& escape) const;
  /// Keys and buttons of menus and the game are held off while picking: the press is the
  /// answer, not a move of the focus or a pause.
  void HoldOthers(bool hold);
  void Changed(const std::string& message);
  void Refresh();

  KeyBindings bindings_ = KeyBindings::Defaults();
  std::string picking_;
  std::int64_t pickFrom_ = 0;
  /// After a pick, the mouse button that answered may still be down; its release must not
  /// click the row under it and start another pick.
  bool waitForRelease_ = false;
  bool holding_ = false;
  std::vector<std::string> conflicted_;
};

}  // namespace orbel
