#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

enum class EventTriggerType {
  kPointerDown,
  kPointerUp,
  kPointerClick,
  kBeginDrag,
  kDrag,
  kEndDrag
};

/// Calls plain functions for pointer events on its object, for code that cannot derive from
/// the handler interfaces. Like any handler it takes the press and the drag from the objects
/// behind it.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using Callback = std::function<void(PointerEventData&)>;
  struct Entry {
    EventTriggerType eventId = EventTriggerType::kPointerDown;
    std::vector<Callback> callback;
  };

  std::vector<Entry> triggers;

  /// Adds `callback` to the entry for `type`, making the entry if there is none.
  void AddListener(EventTriggerType type, Callback callback);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  void Fire(EventTriggerType type, PointerEventData& eventData);
};

}  // namespace eng
