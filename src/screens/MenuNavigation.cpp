/*
 * Keyboard and gamepad input is turned into a marked control and into clicks or slider changes on
 * it. Update decides whether menu keys count at the moment, reduces buttons and stick to one
 * direction, and hands over to Move, Next, Press or Back. Move, Next and Back ask Reachable for a
 * fresh list of usable controls, and changes of the mark go through Select, which keeps selected_
 * and the highlight object in step.
 */
#include "screens/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Devices.h"
#include "engine/platform/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

// The zero point for a control without a rect is only a fallback; Reachable leaves such controls
// out.
glm::vec2 CentreOf(const eng::Selectable& control) {
  const eng::RectTransform* rect = control.rectTransform();
  return rect != nullptr ? rect->worldRect().center() : glm::vec2(0.0f);
}

/// Whether `object` is `ancestor` or lies under it.
bool Within(const eng::GameObject* object, const eng::GameObject& ancestor) {
  for (const eng::Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
       t = t->parent()) {
    if (&t->gameObject() == &ancestor)
      return true;
  }
  return false;
}

}  // namespace

eng::GameObject* MenuNavigation::selected() const {
  return selected_ ? &selected_->gameObject() : nullptr;
}

// Built anew on each call and not stored, since panels open and controls switch off between key
// presses; the raw pointers are meant for immediate use.
std::vector<eng::Selectable*> MenuNavigation::Reachable() const {
  std::vector<eng::Selectable*> reachable;
  const eng::EventSystem& ui = engine().ui();
  for (const auto& o : engine().activeScene().objects()) {
    if (!o->activeInHierarchy())
      continue;
    // Button is tried first, so an object carrying both a Button and a Slider is treated as a
    // button.
    eng::Selectable* control = o->GetComponent<eng::Button>();
    if (control == nullptr)
      control = o->GetComponent<eng::Slider>();
    if (control == nullptr || !control->IsInteractable() || control->rectTransform() == nullptr)
      continue;
    // Covered by a panel on top (an open instructions screen, say): out of reach.
    const std::vector<eng::Graphic*> hits = ui.RaycastAll(CentreOf(*control));
    // The front hit may be a child, such as a button's label, so its parents are searched for the
    // control. No hit at the centre also counts as out of reach.
    if (hits.empty() || !Within(&hits.front()->gameObject(), *o))
      continue;
    reachable.push_back(control);
  }
  // Reading order: rows from the top, then left to right.
  std::sort(reachable.begin(), reachable.end(),
            [](const eng::Selectable* a, const eng::Selectable* b) {
              const glm::vec2 pa = CentreOf(*a), pb = CentreOf(*b);
              if (std::fabs(pa.y - pb.y) > 8.0f)
                return pa.y > pb.y;
              return pa.x < pb.x;
            });
  return reachable;
}

// Null clears the mark, but the highlight object is only hidden and is used again for the next
// control.
void MenuNavigation::Select(eng::Selectable* control) {
  selected_ = control;
  if (control == nullptr) {
    if (mark_)
      mark_->SetActive(false);
    return;
  }
  // Created on first use, and again whenever mark_ tests empty.
  if (!mark_) {
    eng::GameObject& mark = engine().activeScene().CreateObject("FocusMark");
    mark.AddComponent<eng::RectTransform>();
    auto& image = mark.AddComponent<eng::Image>();
    image.color = {1.0f, 0.85f, 0.25f, 0.35f};
    // The mark lies over its control, so it must let pointer hits through to what is beneath.
    image.raycastTarget = false;
    mark_ = mark;
  }
  // On top of the control, as its last child.
  mark_->transform().SetParent(&control->gameObject().transform(), false);
  // Controls differ in size, so the mark is fitted again after each change of parent.
  mark_->GetComponent<eng::RectTransform>()->StretchToParent();
  mark_->SetActive(true);
}

void MenuNavigation::Move(glm::vec2 direction) {
  const std::vector<eng::Selectable*> reachable = Reachable();
  if (reachable.empty())
    return Select(nullptr);
  // With no usable mark, the first press only marks the first control; it neither moves on from
  // there nor changes a slider.
  if (!selected_ ||
      std::find(reachable.begin(), reachable.end(), selected_.get()) == reachable.end())
    return Select(reachable.front());
  // A marked slider takes left and right itself.
  if (auto* slider = dynamic_cast<eng::Slider*>(selected_.get());
      slider != nullptr && direction.y == 0.0f) {
    // A step is a twentieth of the range: on a slider from 0 to 4, one press moves the value by
    // 0.2. Up and down skip this branch and leave the slider.
    slider->SetValue(slider->value() +
                     direction.x * kSliderStep * (slider->maxValue - slider->minValue));
    return;
  }
  // The nearest control that way, counting sideways distance double.
  const glm::vec2 from = CentreOf(*selected_);
  eng::Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (eng::Selectable* control : reachable) {
    const glm::vec2 d = CentreOf(*control) - from;
    const float along = glm::dot(d, direction);
    // Controls level with the mark or behind it are skipped, so if nothing lies that way the mark
    // stays put; there is no wrapping as in Next.
    if (control == selected_.get() || along <= 1.0f)
      continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Going up, a control 40 above and 30 aside scores 40 + 2 * 30 = 100, so one straight above at
    // 90 wins.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = control;
    }
  }
  if (best != nullptr)
    Select(best);
}

void MenuNavigation::Next() {
  const std::vector<eng::Selectable*> reachable = Reachable();
  if (reachable.empty())
    return Select(nullptr);
  const auto at = std::find(reachable.begin(), reachable.end(), selected_.get());
  // Nothing marked, a mark out of reach and the last control all lead to the first one.
  Select(at == reachable.end() || at + 1 == reachable.end() ? reachable.front() : *(at + 1));
}

// A marked slider is ignored here, as it has nothing to press.
void MenuNavigation::Press() {
  if (selected_ && dynamic_cast<eng::Button*>(selected_.get()) != nullptr)
    engine().ui().Click(selected_->gameObject());
}

void MenuNavigation::Back() {
  for (eng::Selectable* control : Reachable()) {
    // Takes the first match in reading order, case-sensitive. A Back button covered by an open
    // panel is not in the list, so the panel's own is found.
    if (control->gameObject().name().find("Back") != std::string::npos) {
      engine().ui().Click(control->gameObject());
      return;
    }
  }
}

void MenuNavigation::Update() {
  // In the school the keys play the game, except in the pause menu; in the quiz a gamepad,
  // which cannot type, walks the number pad (the keyboard types the answer there).
  const bool inSchool = static_cast<bool>(gc);
  const bool inQuiz = inSchool && !gc->isGamePaused() && gc->isLearningActive();
  // Ordinary play: the mark is cleared once, and no key is handled.
  if (inSchool && !gc->isGamePaused() && !inQuiz) {
    if (selected_)
      Select(nullptr);
    return;
  }
  const eng::Devices& devices = engine().devices();
  using eng::KeyCode;
  // In the quiz the keyboard half is ignored, so only the pad button counts.
  auto down = [&devices, inQuiz](KeyCode key, KeyCode padButton) {
    return (!inQuiz && devices.GetKeyDown(key)) || devices.GetKeyDown(padButton);
  };
  glm::vec2 move{0.0f};
  if (down(KeyCode::kUpArrow, KeyCode::kGamepadDpadUp))
    move = {0, 1};
  else if (down(KeyCode::kDownArrow, KeyCode::kGamepadDpadDown))
    move = {0, -1};
  else if (down(KeyCode::kLeftArrow, KeyCode::kGamepadDpadLeft))
    move = {-1, 0};
  else if (down(KeyCode::kRightArrow, KeyCode::kGamepadDpadRight))
    move = {1, 0};
  // The stick counts once each time it is pushed over the line.
  const glm::vec2 stick =
      inQuiz ? glm::vec2{devices.GetGamepadAxis(eng::GamepadAxis::kLeftX),
                         devices.GetGamepadAxis(eng::GamepadAxis::kLeftY)}
             : glm::vec2{devices.GetAxis("Horizontal"), devices.GetAxis("Vertical")};
  if (move == glm::vec2(0.0f)) {
    // Only crossing the line counts: going from 0.5 to 0.7 moves once, and holding 0.7 or pushing
    // on to 0.9 does nothing until the stick has dropped back to 0.6 or less. Vertical is tested
    // first, so it wins when both axes cross in one frame.
    if (stick.y > kStickPress && stickWas_.y <= kStickPress)
      move = {0, 1};
    else if (stick.y < -kStickPress && stickWas_.y >= -kStickPress)
      move = {0, -1};
    else if (stick.x < -kStickPress && stickWas_.x >= -kStickPress)
      move = {-1, 0};
    else if (stick.x > kStickPress && stickWas_.x <= kStickPress)
      move = {1, 0};
  }
  // Saved even when a button gave the move, or a stick pushed in that frame would count again in
  // the next.
  stickWas_ = stick;

  // At most one action per frame, with a direction first.
  if (move != glm::vec2(0.0f))
    Move(move);
  else if (!inQuiz && devices.GetKeyDown(KeyCode::kTab))
    Next();
  else if (down(KeyCode::kReturn, KeyCode::kGamepadA) && selected_)
    Press();
  else if (!inSchool && down(KeyCode::kEscape, KeyCode::kGamepadB))
    Back();
  // A mark left on a control that went away is dropped.
  if (selected_ && !selected_->gameObject().activeInHierarchy())
    Select(nullptr);
}

// Update no longer runs to clear the mark, so it is hidden here.
void MenuNavigation::OnDisable() {
  Select(nullptr);
}

void MenuNavigation::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Field("selected", selected_ ? selected_->gameObject().name() : std::string("none"));
}

}  // namespace orbel
