/*
 * Builds canvases and widgets in layers. `Rect` makes and places a bare object, and the picture,
 * label and button helpers start from it, directly or through `FillRect`, then add their own
 * component. Nothing is kept between calls: the scene creates the objects, and the returned
 * references let a caller override what was set here. The parent has to exist first, because a
 * child is attached to it while being made.
 */
#include "scenes/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace orbel::ui {

eng::GameObject& CanvasRoot(eng::Scene& scene, const std::string& name, int sortingOrder) {
  auto& root = scene.CreateObject(name);
  root.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;
  root.AddComponent<eng::RectTransform>();
  return root;
}

eng::GameObject& Rect(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                      glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& o = scene.CreateObject(name);
  o.transform().SetParent(&parent.transform());
  auto& rect = o.AddComponent<eng::RectTransform>();
  // With both anchors on one point, `sizeDelta` is the rectangle's own size. Anchor {1, 0},
  // position {-24, 24} and size 96 x 96 put the right edge 24 units inside the parent's right edge
  // and the bottom edge 24 units above its bottom.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

eng::GameObject& FillRect(eng::Scene& scene, eng::GameObject& parent, const std::string& name) {
  // The centre and the zero size only get the rectangle made; stretching it afterwards decides
  // what it covers.
  auto& o = Rect(scene, parent, name, kCentre, {0, 0}, {0, 0});
  o.GetComponent<eng::RectTransform>()->StretchToParent();
  return o;
}

eng::Text& Label(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& text,
                 int fontSize, eng::TextAnchor alignment) {
  auto& label = Rect(scene, parent, name, anchor, position, size).AddComponent<eng::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = kInk;
  label.raycastTarget = false;
  return label;
}

eng::Image& Picture(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
  auto& image = Rect(scene, parent, name, anchor, position, size).AddComponent<eng::Image>();
  image.color = colour;
  return image;
}

eng::Image& FillPicture(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                        glm::vec4 colour) {
  auto& image = FillRect(scene, parent, name).AddComponent<eng::Image>();
  image.color = colour;
  return image;
}

eng::Image& Backdrop(eng::Scene& scene, eng::GameObject& parent, glm::vec4 colour) {
  auto& image = FillPicture(scene, parent, "Background", colour);
  image.raycastTarget = false;
  return image;
}

eng::Text& Caption(eng::Scene& scene, eng::GameObject& button, const std::string& text,
                   glm::vec2 size, int fontSize) {
  // Label and button share a centre, so text centred in the label is centred on the button too.
  return Label(scene, button, "Text", kCentre, {0, 0}, size, text, fontSize,
               eng::TextAnchor::kMiddleCenter);
}

eng::Button& CaptionButton(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                           const std::string& caption, const ButtonStyle& style) {
  eng::GameObject& plate =
      Picture(scene, parent, name, anchor, position, size, style.colour).gameObject();
  auto& button = plate.AddComponent<eng::Button>();
  // The caption is a child of the plate, so it moves and hides with it.
  Caption(scene, plate, caption, size, style.fontSize);
  return button;
}

}  // namespace orbel::ui
