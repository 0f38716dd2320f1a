#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace eng {

void Canvas::Awake() {
  // A canvas made between two frames must not wait for the next one to know the screen.
  const glm::ivec2 screen = engine().ui().screenSize();
  SetScreenSize(screen.x, screen.y);
}

void Canvas::SetScreenSize(int width, int height) {
  screenSize_ = {width, height};
}

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::kConstantPixelSize) {
    return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  }
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize_.x <= 0 ||
      screenSize_.y <= 0) {
    return 1.0f;
  }
  // Blending the logs keeps a screen twice as wide and half as high at scale 1 for match 0.5.
  const float logWidth = std::log2(static_cast<float>(screenSize_.x) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenSize_.y) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::pixelRect() const {
  return {0.0f, 0.0f, static_cast<float>(screenSize_.x), static_cast<float>(screenSize_.y)};
}

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = nullptr;
  for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
      if (c->enabled())
        root = c;
    }
  }
  return root;
}

}  // namespace eng
