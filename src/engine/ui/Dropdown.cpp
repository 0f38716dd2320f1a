/*
 * Keeps a chosen index within the options and opens the list as ordinary scene objects under the
 * canvas. A click on the control leads to `Show`, which builds a blocker, then the list with a
 * button per option. An item's button goes through `Choose`, which sets the value and then hides
 * the list, while the blocker's button only hides it. `blocker_` and `list_` carry the open state
 * from `Show` to `Hide`, which also runs when the component is disabled.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

constexpr float kLabelPadding = 10.0f;  // [canvas units] on each side of an item's text
constexpr int kDefaultFontSize = 14;

GameObject& MakeChild(GameObject& parent, std::string name) {
  GameObject& o = parent.scene().CreateObject(std::move(name));
  o.transform().SetParent(&parent.transform(), false);
  return o;
}

}  // namespace

int Dropdown::Clamp(int index) const {
  // Without this the upper bound would be -1, below the lower one, which `std::clamp` does not
  // allow.
  if (options.empty())
    return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
  const int before = value_;
  SetValueWithoutNotify(index);
  // Compared after clamping: with three options and index 2 chosen, `SetValue(7)` stays at 2 and
  // calls no listener.
  if (value_ != before)
    onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clamp(index);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (caption == nullptr)
    return;
  // Clamped again because `options` is public and may have shrunk since `value_` was stored;
  // `value_` itself is left as it is.
  const int index = Clamp(value_);
  caption->text = options.empty() ? std::string() : options[static_cast<size_t>(index)];
}

void Dropdown::Start() {
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsInteractable())
    return;
  // While open, the blocker covers the control, so this is only reached when closed.
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable())
    return;
  const RectTransform* own = rectTransform();
  Canvas* canvas = own != nullptr ? own->canvas() : nullptr;
  if (canvas == nullptr) {
    log::Warning("Dropdown '{}' is not inside a canvas; its list cannot open", gameObject().name());
    return;
  }
  GameObject& root = canvas->gameObject();
  const float scale = canvas->scaleFactor();
  const Rect control = own->worldRect();
  // `worldRect` is in pixels, so dividing by the scale gives canvas units: a control 60 pixels
  // high at scale 2 gets rows of 30 units.
  const float rowHeight = itemHeight > 0.0f ? itemHeight : control.height / scale;
  const int fontSize = itemFontSize > 0 ? itemFontSize
                       : captionText    ? captionText->fontSize
                                        : kDefaultFontSize;
  // The listeners live on other objects and may outlast this component, so they hold a handle they
  // can test instead of `this`.
  const Ref<Dropdown> self(this);

  // 1. A transparent blocker over the whole canvas: a press outside the list closes it.
  GameObject& blocker = MakeChild(root, "Blocker");
  blocker.AddComponent<RectTransform>().StretchToParent();
  blocker.AddComponent<Image>().color = glm::vec4(0.0f);
  blocker.AddComponent<Button>().onClick.AddListener([self] {
    if (self)
      self->Hide();
  });

  // 2. The list under the control, or over it when the screen ends below.
  GameObject& list = MakeChild(root, "Dropdown List");
  auto& listRect = list.AddComponent<RectTransform>();
  const float listHeight = rowHeight * static_cast<float>(options.size());
  // Anchored to the canvas's lower left corner, so a pixel position divided by the scale can be
  // used directly as `anchoredPosition`.
  listRect.anchorMin = listRect.anchorMax = glm::vec2(0.0f);
  listRect.sizeDelta = {control.width / scale, listHeight};
  // y grows upwards. At scale 1, four rows of 30 units need 120 pixels; a control at y = 100
  // leaves too little, so the list opens above it.
  if (control.y - listHeight * scale >= 0.0f) {
    listRect.pivot = {0.0f, 1.0f};
    listRect.anchoredPosition = glm::vec2(control.x, control.y) / scale;
  } else {
    listRect.pivot = {0.0f, 0.0f};
    listRect.anchoredPosition = glm::vec2(control.x, control.y + control.height) / scale;
  }
  list.AddComponent<Image>().color = listColor;

  // 3. One button per option, top to bottom.
  for (size_t i = 0; i < options.size(); ++i) {
    const int index = static_cast<int>(i);
    GameObject& item = MakeChild(list, "Item " + std::to_string(i) + ": " + options[i]);
    auto& itemRect = item.AddComponent<RectTransform>();
    // Anchored along the list's top edge, so a width delta of 0 means the full width. With rows of
    // 30, item 2 hangs at y = -60.
    itemRect.anchorMin = {0.0f, 1.0f};
    itemRect.anchorMax = {1.0f, 1.0f};
    itemRect.pivot = {0.5f, 1.0f};
    itemRect.sizeDelta = {0.0f, rowHeight};
    itemRect.anchoredPosition = {0.0f, -rowHeight * static_cast<float>(i)};
    auto& background = item.AddComponent<Image>();
    background.color = index == value_ ? selectedItemColor : itemColor;
    auto& button = item.AddComponent<Button>();
    button.targetGraphic = &background;
    button.onClick.AddListener([self, index] {
      if (self)
        self->Choose(index);
    });

    GameObject& label = MakeChild(item, "Item Label");
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.StretchToParent();
    labelRect.SetOffsetMin({kLabelPadding, 0.0f});
    labelRect.SetOffsetMax({-kLabelPadding, 0.0f});
    auto& text = label.AddComponent<Text>();
    text.text = options[i];
    text.fontSize = fontSize;
    text.alignment = TextAnchor::kMiddleLeft;
    text.color = itemTextColor;
    text.raycastTarget = false;
  }

  blocker_ = &blocker;
  list_ = &list;
}

void Dropdown::Hide() {
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* o = part->get()) {
      // Hidden at once, so it takes no more pointers; the memory goes at the end of the frame.
      o->SetActive(false);
      engine().Destroy(*o);
    }
    // Cleared now, so `isExpanded()` is false as soon as `Hide` returns.
    part->reset();
  }
}

void Dropdown::Choose(int index) {
  // Listeners of `onValueChanged` run here, while the list is still open.
  SetValue(index);
  Hide();
}

}  // namespace eng
