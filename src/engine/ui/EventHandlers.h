#pragma once

#include "engine/ui/PointerEventData.h"

namespace eng {

// Pointer event interfaces. A component derives from the ones it wants; the event system finds
// them on the object under the pointer, or on its nearest ancestor that has one, and calls them
// on every enabled component of that object that implements them.

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

/// Called on the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

/// Called on release when the pointer is still over the object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

/// Called for each movement of a pressed pointer once the drag has begun.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
  /// False makes the drag begin with the first movement instead of after
  /// `EventSystem::dragThreshold` pixels (sliders and sticks want every pixel).
  virtual bool UseDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace eng
