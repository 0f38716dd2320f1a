/*
 * Keeps the ids of the pointers holding a control down and works out its state and tint from them
 * whenever asked. Presses are recorded even while `interactable` is false; since the state check
 * tests for disabled first, such a press shows only if the control takes input again before the
 * release.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled();
}

SelectionState Selectable::state() const {
  if (!IsInteractable())
    return SelectionState::kDisabled;
  return isPressed() ? SelectionState::kPressed : SelectionState::kNormal;
}

glm::vec4 Selectable::currentTint() const {
  switch (state()) {
    case SelectionState::kNormal:
      return normalColor;
    case SelectionState::kPressed:
      return pressedColor;
    case SelectionState::kDisabled:
      return disabledColor;
  }
  return normalColor;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  // A repeated down from one pointer is stored once, because the press must end with the last of
  // several pointers let go, not with the number of events.
  if (std::find(pressedBy_.begin(), pressedBy_.end(), eventData.pointerId) == pressedBy_.end()) {
    pressedBy_.push_back(eventData.pointerId);
  }
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  std::erase(pressedBy_, eventData.pointerId);
}

RectTransform* Selectable::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

void Selectable::Awake() {
  if (!targetGraphic)
    targetGraphic = gameObject().GetComponent<Graphic>();
}

// A pointer released while the control was off never reaches it: forget the presses now.
void Selectable::OnDisable() {
  pressedBy_.clear();
}

}  // namespace eng
