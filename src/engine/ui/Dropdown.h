#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class GameObject;
class Text;

/// A choice among `options`. A click opens a list of the options below the control (above it
/// when there is no room below), on top of everything else in its canvas; clicking an option
/// chooses it and closes the list, clicking anywhere else just closes it. The list's items are
/// objects named "Item <index>: <option>", each with a `Button`.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  /// Shows the chosen option; may be null.
  Ref<Text> captionText;
  /// [canvas units] height of one item of the list; 0 uses the control's own height.
  float itemHeight = 0.0f;
  /// [canvas units] text size of the items; 0 uses the caption's, or 14.
  int itemFontSize = 0;
  glm::vec4 listColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 itemColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 selectedItemColor{0.8f, 0.87f, 1.0f, 1.0f};
  glm::vec4 itemTextColor{0.196f, 0.196f, 0.196f, 1.0f};
  /// Called with the new index whenever the choice changes.
  UiEvent<int> onValueChanged;

  /// Index into `options`.
  int value() const { return value_; }
  /// Clamps to the options, updates the caption, calls `onValueChanged` if it changed.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  /// Writes the chosen option into `captionText`.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Choose(int index);
  int Clamp(int index) const;

  int value_ = 0;
  Ref<GameObject> blocker_;
  Ref<GameObject> list_;
};

}  // namespace eng
