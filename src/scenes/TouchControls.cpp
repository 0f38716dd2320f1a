// A school's on-screen controls and the desktop input components beside them.
#include "scenes/TouchControls.h"

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceSource.h"
#include "engine/platform/Devices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"
#include "input/DesktopInput.h"
#include "input/Joystick2.h"
#include "input/PointerLock.h"
#include "input/QuizKeyboard.h"
#include "input/SwipeLook.h"
#include "input/TouchControlsLook.h"
#include "input/TouchControlsSwitch.h"
#include "input/UIButton.h"
#include "player/PlayerScript.h"
#include "scenes/UiKit.h"
#include "screens/GameSettings.h"
#include "screens/PauseMenuScript.h"

namespace orbel {

void SchoolTouchControls::Start() {
  // A machine without a touch screen starts without them, as a headless run does (which drives
  // the input manager in their place); the first touch brings them up either way.
  eng::Devices& devices = engine().devices();
  if (touchSwitch && (devices.headless() != nullptr || !devices.source().hasTouchScreen())) {
    touchSwitch->touchMode = false;
    if (touchSwitch->controls)
      touchSwitch->controls->SetActive(false);
  }
  LateUpdate();
}

void SchoolTouchControls::LateUpdate() {
  // Never over the game-over panel, nor over a panel the pause menu opened (its own buttons
  // are the controls there); they come back with the game.
  const bool caught = gc && gc->player && gc->player->gameOver;
  const bool covered = pauseMenu && pauseMenu->panelOpen();
  if (touchSwitch && touchSwitch->controls) {
    const bool wanted = touchSwitch->touchMode && !caught && !covered;
    if (touchSwitch->controls->activeSelf() != wanted)
      touchSwitch->controls->SetActive(wanted);
  }
  if (quitButton) {
    const bool paused = gc && gc->isGamePaused();
    if (quitButton->activeSelf() != paused)
      quitButton->SetActive(paused);
  }
  if (stick && !stick->gameObject().activeInHierarchy() && stick->pointerDown) {
    eng::PointerEventData lifted;
    lifted.position = stick->startPos;
    stick->OnPointerUp(lifted);
  }
  if (look && !look->gameObject().activeInHierarchy() && !look->waitingTouches)
    look->PointerUp(look->touch.position);
}

void SchoolTouchControls::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("quitButton", InspectTarget(quitButton));
  sink.Reference("pauseMenu", InspectTarget(pauseMenu));
  sink.Reference("touchSwitch", InspectTarget(touchSwitch));
  sink.Reference("stick", InspectTarget(stick));
  sink.Reference("look", InspectTarget(look));
}

namespace {

// Sizes are canvas units: the canvas is 1280 units wide whatever the screen, so on the
// narrowest phones in landscape (about 570 points wide) a unit is about 0.45 points. Buttons of
// 100 to 130 units with centres at least 115 apart stay above 9 mm (44 points) there, and grow
// with larger screens.
constexpr float kButton = 120.0f;
constexpr float kPitch = 140.0f;
constexpr float kActionButton = 130.0f;  // the one pressed most, in the thumb's corner
/// The item slots' spacing, widened from the HUD's so each slot is a finger's target.
constexpr int kSlotPitch = 120;
constexpr float kArrow = 100.0f;
/// [canvas units] the arrows and the slots' targets sit a little low, clear of the item's name
/// above the bar.
constexpr float kArrowDrop = 6.0f;
/// [canvas units] knob size; the ring is twice as large and the knob travels its own size.
constexpr float kKnob = 90.0f;
// The joystick's area: the lower left, above the stamina bar and below the notebook count.
constexpr glm::vec2 kStickAreaCorner{0.0f, 60.0f};
constexpr glm::vec2 kStickAreaSize{340.0f, 420.0f};
// Right of the stick area, above the item bar and left of the buttons.
constexpr float kLookZoneBottom = 160.0f;
constexpr float kLookZoneRightMargin = 310.0f;

using ui::kCentre;
const glm::vec2 kBottomRight{1, 0};
const glm::vec2 kTopRight{1, 1};
const glm::vec4 kButtonColour{0.25f, 0.3f, 0.4f, 0.55f};
constexpr int kCaptionSize = 22;  // [canvas units]

/// Lays `o`'s rectangle out centred `offset` away from `anchor` of its parent.
void Centre(eng::GameObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  auto& rect = *o.GetComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = kCentre;
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
}

/// A plain rectangle centred `offset` away from `anchor`: the controls sit where a thumb's
/// centre falls, whichever corner they are laid out from.
eng::Image& Panel(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                  glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, glm::vec4 colour) {
  auto& image = ui::Picture(scene, parent, name, anchor, offset, size, colour);
  image.gameObject().GetComponent<eng::RectTransform>()->pivot = kCentre;
  return image;
}

/// A widget that holds the virtual button `name` while a finger is on it.
eng::GameObject& VirtualButton(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                               const std::string& caption, glm::vec2 anchor, glm::vec2 offset,
                               float size) {
  eng::GameObject& o =
      Panel(scene, parent, "Btn " + name, anchor, offset, glm::vec2(size), kButtonColour)
          .gameObject();
  o.AddComponent<UIButton>().btnName = name;
  ui::Caption(scene, o, caption, glm::vec2(size), kCaptionSize);
  return o;
}

/// A tap target that runs `onClick` on the controller.
template <class OnClick>
eng::GameObject& ControllerButton(eng::Scene& scene, eng::GameObject& parent,
                                  const std::string& name, glm::vec2 offset, glm::vec2 size,
                                  glm::vec4 colour, GameControllerScript& gc, OnClick onClick) {
  eng::GameObject& o = Panel(scene, parent, name, kCentre, offset, size, colour).gameObject();
  o.AddComponent<eng::Button>().onClick.AddListener(
      [controller = eng::Ref<GameControllerScript>(gc), onClick] {
        if (controller)
          onClick(*controller);
      });
  return o;
}

Joystick2& BuildJoystick(eng::Scene& scene, eng::GameObject& root) {
  auto& area = ui::Rect(scene, root, "Joystick", {0, 0}, kStickAreaCorner, kStickAreaSize);
  // The area takes the touches; it shows nothing itself.
  area.AddComponent<eng::Image>().color = {0, 0, 0, 0};
  auto& ring = Panel(scene, area, "Ring", {0, 0}, {0.5f * kStickAreaSize.x, 190.0f},
                     glm::vec2(2.0f * kKnob), {0.9f, 0.9f, 0.9f, 0.18f});
  ring.raycastTarget = false;
  auto& knob = Panel(scene, area, "Knob", {0, 0}, {0.5f * kStickAreaSize.x, 190.0f},
                     glm::vec2(kKnob), {0.95f, 0.95f, 0.9f, 0.5f});
  knob.raycastTarget = false;
  auto& stick = area.AddComponent<Joystick2>();
  stick.sizeType = Joystick2::Size::set;
  stick.size = kKnob;
  stick.border = ring.gameObject().GetComponent<eng::RectTransform>();
  stick.joystick = knob.gameObject().GetComponent<eng::RectTransform>();
  // Taken again when it first runs; set here so the scene reads complete before then.
  stick.rt = area.GetComponent<eng::RectTransform>();
  return stick;
}

SwipeLook& BuildLookZone(eng::Scene& scene, eng::GameObject& root) {
  auto& zone = ui::FillRect(scene, root, "LookZone");
  auto& rect = *zone.GetComponent<eng::RectTransform>();
  rect.SetOffsetMin({kStickAreaCorner.x + kStickAreaSize.x, kLookZoneBottom});
  rect.SetOffsetMax({-kLookZoneRightMargin, 0});
  // No picture and no touch target: the zone only picks fingers up, which it polls itself, so
  // it never keeps a touch from the widgets under it.
  auto& look = zone.AddComponent<SwipeLook>();
  look.zone = rect;
  look.axesToUse = SwipeLook::AxisOption::OnlyHorizontal;
  look.horizontalAxisName = "Mouse X";
  // [degrees per pixel] A swipe to the right turns right, as the mouse does.
  look.sens = 0.2f;
  look.invertX = true;
  return look;
}

/// Wider slot spacing on the HUD's item bar, and touch targets over its slots and arrows.
void BuildItemBarControls(eng::Scene& scene, eng::GameObject& root, GameControllerScript& gc) {
  if (!gc.itemSlot[0] || gc.itemSlot[0]->transform().parent() == nullptr)
    return;
  eng::GameObject& bar = gc.itemSlot[0]->transform().parent()->gameObject();
  auto& barRect = *bar.GetComponent<eng::RectTransform>();
  gc.itemSelectOffset = {-kSlotPitch, 0, kSlotPitch};
  barRect.sizeDelta.x = 3.0f * kSlotPitch;
  for (std::size_t i = 0; i < gc.itemSlot.size(); ++i) {
    if (gc.itemSlot[i])
      gc.itemSlot[i]->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition.x =
          static_cast<float>(gc.itemSelectOffset[i]);
  }
  if (gc.itemSelect)
    gc.itemSelect->anchoredPosition.x =
        static_cast<float>(gc.itemSelectOffset[static_cast<std::size_t>(gc.itemSelected)]);

  // The same rectangle as the HUD's bar, on the controls' canvas (both scale alike).
  auto& targets = ui::Rect(scene, root, "ItemBarControls", barRect.anchorMin,
                           barRect.anchoredPosition, barRect.sizeDelta);
  targets.GetComponent<eng::RectTransform>()->pivot = barRect.pivot;
  const glm::vec4 clear{0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    ControllerButton(
        scene, targets, "Slot " + std::to_string(i + 1),
        {static_cast<float>(gc.itemSelectOffset[static_cast<std::size_t>(i)]), -kArrowDrop},
        {static_cast<float>(kSlotPitch), kArrow}, clear, gc,
        [i](GameControllerScript& c) { c.SelectSlot(i); });
  }
  const float arrowX = 1.5f * static_cast<float>(kSlotPitch) + 0.5f * kArrow + 10.0f;
  ui::Caption(scene,
              ControllerButton(scene, targets, "Previous Item", {-arrowX, -kArrowDrop},
                               glm::vec2(kArrow), kButtonColour, gc,
                               [](GameControllerScript& c) { c.DecreaseItemSelection(); }),
              "<", glm::vec2(kArrow), 40);
  ui::Caption(scene,
              ControllerButton(scene, targets, "Next Item", {arrowX, -kArrowDrop},
                               glm::vec2(kArrow), kButtonColour, gc,
                               [](GameControllerScript& c) { c.IncreaseItemSelection(); }),
              ">", glm::vec2(kArrow), 40);
}

}  // namespace

void AddTouchControls(eng::Scene& scene, GameControllerScript& gc) {
  // Above the HUD, so its full-screen panels never hide the controls from a finger; below the
  // quiz, which covers them.
  eng::GameObject& root = ui::CanvasRoot(scene, "TouchControls", 5);

  Joystick2& stick = BuildJoystick(scene, root);
  SwipeLook& look = BuildLookZone(scene, root);

  VirtualButton(scene, root, "Action", "ACTION", kBottomRight, {-90, 90}, kActionButton);
  VirtualButton(scene, root, "Run", "RUN", kBottomRight, {-90 - kPitch, 90}, kButton);
  VirtualButton(scene, root, "Jump", "JUMP", kBottomRight, {-90, 90 + kPitch}, kButton);
  VirtualButton(scene, root, "Look Behind", "LOOK\nBACK", kBottomRight, {-90 - kPitch, 90 + kPitch},
                kButton);
  VirtualButton(scene, root, "Pause", "PAUSE", kTopRight, {-80, -80}, kButton);
  // Above the "PAUSED" line, clear of the pause menu's buttons and of the item bar, and far
  // from the pause button, so a missed resume is no quit.
  eng::GameObject& quit = VirtualButton(scene, root, "Quit", "QUIT", kCentre, {0, 250}, kButton);

  // The controller shows its use button only while the selected slot holds an item; it becomes
  // the "Use" widget, above "Jump".
  if (gc.btnUse) {
    eng::GameObject& use = *gc.btnUse;
    use.transform().SetParent(&root.transform(), false);
    Centre(use, kBottomRight, {-90, 90 + 2 * kPitch}, glm::vec2(kButton));
    if (auto* image = use.GetComponent<eng::Image>())
      image->color = kButtonColour;
    use.AddComponent<UIButton>().btnName = "Use";
  }

  BuildItemBarControls(scene, root, gc);
  const GameSettings settings = GameSettings::Load(scene.engine().prefs());
  auto& controlsLook = root.AddComponent<TouchControlsLook>();
  controlsLook.size = settings.touchControlsSize;
  controlsLook.opacity = settings.touchControlsOpacity;

  auto& devices = scene.CreateObject("Input Devices");
  auto& desktop = devices.AddComponent<DesktopInput>();
  desktop.gc = gc;
  // [degrees per pixel of mouse motion] twice the device's 0.1, as the swipe turns.
  desktop.lookScale = 2.0f;
  devices.AddComponent<PointerLock>().gc = gc;
  devices.AddComponent<QuizKeyboard>();  // the quiz comes from the registry
  auto& toggle = devices.AddComponent<TouchControlsSwitch>();
  toggle.controls = root;
  auto& touch = devices.AddComponent<SchoolTouchControls>();
  touch.gc = gc;
  touch.quitButton = quit;
  touch.pauseMenu = scene.FindComponent<PauseMenuScript>(true);
  touch.touchSwitch = toggle;
  touch.stick = stick;
  touch.look = look;
}

}  // namespace orbel
