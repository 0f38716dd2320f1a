/*
 * Works out where a UI rectangle lies on the screen from its anchors, pivot, offsets and parent
 * rectangle. Nothing is cached: each geometry query runs ComputeLayout, which recurses up to the
 * root and applies the formulas on the way back, so a changed field shows in the next query and
 * the cost grows with nesting depth. The offset, size and position setters solve those formulas
 * backwards and store the result in the public fields. Sibling order is changed by detaching and
 * re-attaching transforms.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {

// Re-attaching a transform appends it to its parent's children, which is the only reordering the
// transform offers.
void MoveToEnd(Transform& t) {
  Transform* parent = t.parent();
  if (parent == nullptr)
    return;
  GameObject& o = t.gameObject();
  // Detached from an inactive parent the object would wake for a moment: keep it asleep.
  const bool hold = o.activeSelf() && !parent->gameObject().activeInHierarchy();
  if (hold)
    o.SetActive(false);
  t.SetParent(nullptr, false);
  t.SetParent(parent, false);
  if (hold)
    o.SetActive(true);
}

// A zero divisor gives 0 on that axis, so SetPosition leaves the axis where it is instead of
// storing an infinity or NaN.
glm::vec2 SafeDivide(const glm::vec2& a, const glm::vec2& b) {
  return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f};
}

}  // namespace

void RectTransform::SetOffsetMin(const glm::vec2& value) {
  // The upper-right corner stays put. With pivot 0.5, size 100 and position 0, moving the minimum
  // from -50 to -30 gives size 80 and position 10, so the maximum is still 10 + 40 = 50.
  const glm::vec2 change = value - offsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
  const glm::vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::StretchToParent() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::kHorizontal ? 0 : 1;
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent != nullptr ? parent->ComputeLayout().size : glm::vec2(0.0f);
  // The anchors already span part of the parent, so only the rest is stored: for size 500 in an
  // 800 wide parent with anchors 0.25 and 0.75, that is 500 - 400 = 100.
  sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  const RectTransform* parent = parentRect();
  Layout outer;
  if (parent != nullptr) {
    outer = parent->ComputeLayout();
  } else {
    // A root canvas takes its layout from the screen alone; its own anchors, offsets and local
    // scale are not read.
    if (const Canvas* own = gameObject().GetComponent<Canvas>()) {
      // The canvas covers the screen; its units are pixels over the scale factor.
      const float s = own->scaleFactor();
      const Rect screen = own->pixelRect();
      return {screen, glm::vec2(s), screen.size() / s, screen.center()};
    }
    // A rectangle outside any canvas is laid out against the bare screen, one pixel per unit.
    const glm::vec2 screen(engine().ui().screenSize());
    outer = {Rect{0.0f, 0.0f, screen.x, screen.y}, glm::vec2(1.0f), screen, screen * 0.5f};
  }

  Layout own;
  // Sizes stay in unscaled units here; scale is carried separately and multiplied in once, when
  // pixels are computed.
  own.size = (anchorMax - anchorMin) * outer.size + sizeDelta;
  const glm::vec3 localScale = transform().localScale();
  own.scale = outer.scale * glm::vec2(localScale.x, localScale.y);
  const glm::vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
  // The offset uses the parent's scale, not this object's, so a local scale leaves the pivot in
  // place. In a parent 800 pixels wide at x 0 with scale 2, anchors at 0.5 and offset 10 put the
  // pivot at 400 + 20 = 420.
  const glm::vec2 pivotPixels =
      outer.world.min() + anchorPoint * outer.world.size() + anchoredPosition * outer.scale;
  own.pivot = pivotPixels;
  const glm::vec2 pixels = own.size * own.scale;
  own.world = {pivotPixels.x - pivot.x * pixels.x, pivotPixels.y - pivot.y * pixels.y, pixels.x,
               pixels.y};
  // A negative scale mirrors the rectangle; keep the corner at the bottom left.
  if (own.world.width < 0.0f) {
    // For example, x 520 with width -200 becomes x 320 with width 200. Rect::Contains would match
    // no point if the width stayed negative.
    own.world.x += own.world.width;
    own.world.width = -own.world.width;
  }
  if (own.world.height < 0.0f) {
    own.world.y += own.world.height;
    own.world.height = -own.world.height;
  }
  return own;
}

Rect RectTransform::rect() const {
  const glm::vec2 size = ComputeLayout().size;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::worldRect() const {
  return ComputeLayout().world;
}

glm::vec2 RectTransform::position() const {
  return ComputeLayout().pivot;
}

void RectTransform::SetPosition(const glm::vec2& screenPoint) {
  const RectTransform* parent = parentRect();
  if (parent == nullptr && gameObject().GetComponent<Canvas>() != nullptr)
    return;  // fixed
  const glm::vec2 outerScale = parent != nullptr ? parent->ComputeLayout().scale : glm::vec2(1.0f);
  // The pixel distance is converted to the parent's units: 30 pixels at scale 2 adds 15.
  anchoredPosition += SafeDivide(screenPoint - position(), outerScale);
}

glm::vec2 RectTransform::worldScale() const {
  return ComputeLayout().scale;
}

bool RectTransform::Contains(const glm::vec2& screenPoint) const {
  return worldRect().Contains(screenPoint);
}

RectTransform* RectTransform::parentRect() const {
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (auto* r = t->gameObject().GetComponent<RectTransform>())
      return r;
  }
  return nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk starts at this object and goes on to the root, so a later find replaces a nested
  // canvas.
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>())
      found = c;
  }
  return found;
}

int RectTransform::GetSiblingIndex() const {
  const Transform* parent = transform().parent();
  if (parent == nullptr)
    return 0;
  const auto& siblings = parent->children();
  const auto it = std::find(siblings.begin(), siblings.end(), &transform());
  return static_cast<int>(it - siblings.begin());
}

void RectTransform::SetSiblingIndex(int index) {
  Transform* parent = transform().parent();
  if (parent == nullptr)
    return;
  // A copy, because MoveToEnd changes the parent's child list while the loop below runs.
  std::vector<Transform*> order = parent->children();
  order.erase(std::find(order.begin(), order.end(), &transform()));
  const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(order.size())));
  // Moving D to index 1 in A B C D gives the order A D B C; re-appending D, B and C in turn
  // produces it.
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), &transform());
  // Everything from the new place on goes to the end, in order, which leaves the rest untouched.
  for (size_t i = at; i < order.size(); ++i)
    MoveToEnd(*order[i]);
}

void RectTransform::SetAsLastSibling() {
  MoveToEnd(transform());
}

}  // namespace eng
