#pragma once

#include <string>

#include <gtest/gtest.h>

#include "InputWorld.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orbel::test {

/// An input world with a screen-space canvas and a finger, keyboard and device axes driven
/// through the headless device source, so controls get their touches the way a player's arrive:
/// devices first, then the UI's pointer events, then the frame's updates.
class ControlsWorld : public InputWorld {
 public:
  /// The canvas is laid out for 1280 x 720 and scales with the screen (by width).
  ControlsWorld() : canvasObject(engine.CreateObject("Canvas")) {
    canvas = &canvasObject.AddComponent<eng::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvasObject.AddComponent<eng::RectTransform>();
  }

  eng::HeadlessDeviceSource& source() { return *engine.devices().headless(); }

  /// A rectangle under `parent` placed by its lower-left corner, in the parent's units.
  eng::GameObject& Box(eng::GameObject& parent, const std::string& name, glm::vec2 corner,
                       glm::vec2 size, bool withImage = true) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetParent(&parent.transform());
    auto& r = o.AddComponent<eng::RectTransform>();
    r.anchorMin = r.anchorMax = glm::vec2(0.0f);
    r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    if (withImage)
      o.AddComponent<eng::Image>();
    return o;
  }
  eng::GameObject& Box(const std::string& name, glm::vec2 corner, glm::vec2 size,
                       bool withImage = true) {
    return Box(canvasObject, name, corner, size, withImage);
  }

  static eng::RectTransform& Rect(eng::GameObject& o) {
    return *o.GetComponent<eng::RectTransform>();
  }

  // Fingers, seen from the next frame on. Each helper runs that frame.
  void TouchDown(int finger, glm::vec2 p) {
    source().BeginTouch(finger, p);
    Frames(1);
  }
  void TouchMove(int finger, glm::vec2 p) {
    source().MoveTouch(finger, p);
    Frames(1);
  }
  void TouchUp(int finger) {
    source().EndTouch(finger);
    Frames(1);
  }

  static float Axis(const std::string& name) { return InputManager::Instance().GetAxis(name); }

  eng::GameObject& canvasObject;
  eng::Canvas* canvas = nullptr;
};

}  // namespace orbel::test
