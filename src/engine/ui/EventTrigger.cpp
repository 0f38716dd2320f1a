/*
 * Turns pointer handler calls into calls of stored functions. Each handler method passes its own
 * event type to Fire, which runs the callbacks filed under that type in the order of the list.
 */
#include "engine/ui/EventTrigger.h"

namespace eng {

void EventTrigger::AddListener(EventTriggerType type, Callback callback) {
  for (Entry& entry : triggers) {
    if (entry.eventId == type) {
      entry.callback.push_back(std::move(callback));
      return;
    }
  }
  triggers.push_back({type, {std::move(callback)}});
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& eventData) {
  // Copies: a callback may add entries.
  const auto entries = triggers;
  for (const Entry& entry : entries) {
    if (entry.eventId != type)
      continue;
    for (const Callback& call : entry.callback) {
      // Calling an empty std::function throws, so empty callbacks are skipped.
      if (call)
        call(eventData);
    }
  }
}

void EventTrigger::OnPointerDown(PointerEventData& e) {
  Fire(EventTriggerType::kPointerDown, e);
}
void EventTrigger::OnPointerUp(PointerEventData& e) {
  Fire(EventTriggerType::kPointerUp, e);
}
void EventTrigger::OnPointerClick(PointerEventData& e) {
  Fire(EventTriggerType::kPointerClick, e);
}
void EventTrigger::OnBeginDrag(PointerEventData& e) {
  Fire(EventTriggerType::kBeginDrag, e);
}
void EventTrigger::OnDrag(PointerEventData& e) {
  Fire(EventTriggerType::kDrag, e);
}
void EventTrigger::OnEndDrag(PointerEventData& e) {
  Fire(EventTriggerType::kEndDrag, e);
}

}  // namespace eng
