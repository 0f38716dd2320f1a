/*
 * Scales and fades a tree of on-screen controls from a remembered starting layout. Start and
 * SetLook both go through Lay, which calls Remember first; the snapshot is taken once, so repeated
 * changes do not build up.
 */
#include "input/TouchControlsLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace orbel {

namespace {

void CollectGraphics(eng::GameObject& o, std::vector<eng::Graphic*>& out) {
  for (eng::Graphic* g : o.GetComponents<eng::Graphic>())
    out.push_back(g);
  for (eng::Transform* child : o.transform().children())
    CollectGraphics(child->gameObject(), out);
}

}  // namespace

void TouchControlsLook::Start() {
  Lay();
}

void TouchControlsLook::SetLook(float newSize, float newOpacity) {
  size = newSize;
  opacity = newOpacity;
  Lay();
}

void TouchControlsLook::Remember() {
  if (remembered_)
    return;
  remembered_ = true;
  // Only direct children are placed, but graphics are gathered from the whole tree, so the fixed
  // children still fade.
  for (eng::Transform* child : transform().children()) {
    eng::GameObject& o = child->gameObject();
    const bool fixed =
        std::find(fixedChildren.begin(), fixedChildren.end(), o.name()) != fixedChildren.end();
    auto* rect = o.GetComponent<eng::RectTransform>();
    if (!fixed && rect != nullptr)
      placed_.push_back({eng::Ref<eng::RectTransform>(*rect), rect->anchoredPosition});
  }
  std::vector<eng::Graphic*> graphics;
  CollectGraphics(gameObject(), graphics);
  for (eng::Graphic* g : graphics)
    tinted_.push_back({eng::Ref<eng::Graphic>(*g), g->color.a});
}

void TouchControlsLook::Lay() {
  Remember();
  const float s = std::clamp(size, 0.25f, 4.0f);
  const float a = std::clamp(opacity, 0.0f, 1.0f);
  // The references are tested on each pass because a control may be gone since the snapshot.
  for (const Placed& p : placed_) {
    if (!p.rect)
      continue;
    // A remembered (-80, 60) at size 1.5 moves to (-120, 90). Going to size 2 later gives (-160,
    // 120), not a multiple of the last result.
    p.rect->anchoredPosition = p.position * s;
    p.rect->transform().SetLocalScale({s, s, 1.0f});
  }
  for (const Tinted& t : tinted_) {
    if (t.graphic)
      t.graphic->color.a = t.alpha * a;
  }
}

void TouchControlsLook::Inspect(eng::FieldSink& sink) const {
  sink.Field("size", size);
  sink.Field("opacity", opacity);
}

}  // namespace orbel
