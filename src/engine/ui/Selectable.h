#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;
class RectTransform;

enum class SelectionState { kNormal, kPressed, kDisabled };

/// Base of the controls: an on/off switch for taking input and a press state that the renderer
/// can show by tinting `targetGraphic` with `currentTint()`.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  /// The graphic the tint applies to; null tints nothing. Left null, it becomes the graphic on
  /// the same object when the control wakes.
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const;
  SelectionState state() const;
  /// The colour to multiply `targetGraphic`'s colour with.
  glm::vec4 currentTint() const;
  /// Held by at least one pointer.
  bool isPressed() const { return !pressedBy_.empty(); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  RectTransform* rectTransform() const;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::vector<int> pressedBy_;  // pointer ids
};

}  // namespace eng
