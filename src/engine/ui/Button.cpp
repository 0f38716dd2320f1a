/*
 * Runs a button's click listeners, but only while it is interactable.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (IsInteractable())
    onClick.Invoke();
}

}  // namespace eng
