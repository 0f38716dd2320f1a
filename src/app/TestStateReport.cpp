/*
 * Builds a JSON snapshot of the game from two sources: the facts the page passes in and what the
 * engine can be asked at that moment. Json assembles the object and calls on helpers for the
 * buttons, the player, the touch controls, the pause state and the preferences. The helpers take a
 * live engine, so Json tests for null before it calls them. No state is kept between calls;
 * components are looked up afresh each time.
 */
#include "app/TestStateReport.h"

#include <cmath>
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameControllerScript.h"
#include "input/TouchControlsSwitch.h"
#include "input/UIButton.h"
#include "player/PlayerScript.h"

namespace orbel {

namespace {

using JsonValue = nlohmann::ordered_json;

// Climbs from `object` through its parents and compares addresses, so an object also counts as
// within itself.
bool IsWithin(const eng::GameObject& object, const eng::GameObject& ancestor) {
  for (const eng::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &ancestor)
      return true;
  }
  return false;
}

/// The button on `object` as a tap would find it, or nullopt when a tap at its centre would not
/// reach it; `fallbackLabel` names it when it has no text.
std::optional<JsonValue> ButtonEntry(eng::Engine& engine, const eng::GameObject& object,
                                     const std::string& fallbackLabel, const PageFacts& page) {
  const auto* rect = object.GetComponent<eng::RectTransform>();
  if (rect == nullptr)
    return std::nullopt;
  const eng::Rect world = rect->worldRect();
  // A box without area has no centre to tap, so it is left out before the raycast.
  if (world.width <= 0.0f || world.height <= 0.0f)
    return std::nullopt;
  const std::vector<eng::Graphic*> hits = engine.ui().RaycastAll(world.center());
  // The first hit alone decides: when something else covers the centre, the button is not
  // reported. That hit may be a child, such as the label's text, which is why descendants are
  // accepted too.
  if (hits.empty() || !IsWithin(hits.front()->gameObject(), object))
    return std::nullopt;
  const auto* text = object.GetComponentInChildren<eng::Text>();
  // Guards the divisions below: a ratio of zero would give infinite positions, and a negative one
  // would mirror them.
  const double ratio = page.pixelRatio > 0.0 ? page.pixelRatio : 1.0;
  // Screen space is drawing pixels from the bottom left; the page counts CSS pixels from the
  // top left.
  const double top = static_cast<double>(page.drawingHeight) - (world.y + world.height);
  // With a drawing height of 1440, a box at y 100 that is 200 high has its top at 1440 - 300 =
  // 1140. At a ratio of 2 that is 570 CSS pixels below the canvas' top edge, and `cssTop` then
  // moves it to the page's origin.
  return JsonValue{{"label", text != nullptr && !text->text.empty() ? text->text : fallbackLabel},
                   {"x", page.cssLeft + world.x / ratio},
                   {"y", page.cssTop + top / ratio},
                   {"w", world.width / ratio},
                   {"h", world.height / ratio}};
}

/// The UI's buttons, then the on-screen controls' (which hold the game's virtual buttons).
JsonValue Buttons(eng::Engine& engine, const PageFacts& page) {
  // Starts as an array so that a screen without buttons gives [] and not null.
  JsonValue list = JsonValue::array();
  const auto add = [&](std::optional<JsonValue> entry) {
    if (entry)
      list.push_back(std::move(*entry));
  };
  for (const eng::Button* button : engine.FindComponents<eng::Button>()) {
    if (button->IsInteractable())
      add(ButtonEntry(engine, button->gameObject(), button->gameObject().name(), page));
  }
  // These are judged by being active and enabled alone, and the fallback label is the virtual
  // button's name, not the object's.
  for (const UIButton* button : engine.FindComponents<UIButton>()) {
    if (button->isActiveAndEnabled())
      add(ButtonEntry(engine, button->gameObject(), button->btnName, page));
  }
  return list;
}

JsonValue Player(eng::Engine& engine) {
  const auto* player = engine.FindComponent<PlayerScript>();
  if (player == nullptr)
    return nullptr;
  const eng::Transform& t = player->gameObject().transform();
  const glm::vec3 p = t.position();
  const glm::vec3 forward = t.forward();
  // Passing x before z measures the angle from +z: a forward of (0, 0, 1) gives 0 and (1, 0, 0)
  // gives 90. Results run from -180 to 180, so facing -x is -90 and not 270.
  const double yaw = glm::degrees(std::atan2(forward.x, forward.z));
  return JsonValue{{"x", p.x}, {"y", p.y}, {"z", p.z}, {"yaw", yaw}};
}

bool TouchControlsShown(eng::Engine& engine) {
  for (const TouchControlsSwitch* controls : engine.FindComponents<TouchControlsSwitch>()) {
    // The switch may have no controls object set, so that is tested before asking whether it is
    // active.
    if (controls->controls && controls->controls->activeInHierarchy())
      return true;
  }
  return false;
}

bool GamePaused(eng::Engine& engine) {
  const auto* gc = engine.FindComponent<GameControllerScript>();
  // A scene without a game controller counts as not paused.
  return gc != nullptr && gc->isGamePaused();
}

/// The preferences file as stored; an object that cannot be read shows as empty.
JsonValue StoredPrefs(eng::Engine& engine) {
  if (!engine.storage().Exists(eng::Prefs::kFileName))
    return JsonValue::object();
  const std::optional<std::string> text = engine.storage().ReadText(eng::Prefs::kFileName);
  if (!text)
    return JsonValue::object();
  // With exceptions off, broken text yields a discarded value, which is not an object, so the
  // check below turns it into {} just like a missing file.
  JsonValue prefs = JsonValue::parse(*text, nullptr, /*allow_exceptions=*/false);
  return prefs.is_object() ? prefs : JsonValue::object();
}

}  // namespace

std::string TestStateReport::Json(eng::Engine* engine, const PageFacts& page) {
  const bool ready = engine != nullptr;
  // The ordered type keeps the keys in the order written here. The braces become an object only
  // while every entry is a pair that starts with a string; one entry of another shape would turn
  // the whole into an array. A hidden page counts as paused even before the engine runs.
  JsonValue state{
      {"ready", ready},
      {"scene", ready ? engine->activeScene().name() : std::string()},
      {"frame", ready ? engine->time().frameCount() : 0},
      {"frameMs", page.frameMs},
      {"engineMs", page.engineMs},
      {"drawMs", page.drawMs},
      {"fps", page.fps},
      {"paused", page.hidden || (ready && GamePaused(*engine))},
      {"focused", page.focused},
      {"audioUnlocked", page.audioUnlocked},
      {"fullscreen", page.fullscreen},
      {"touchControls", ready && TouchControlsShown(*engine)},
      {"player", ready ? Player(*engine) : JsonValue(nullptr)},
      {"canvas",
       {{"width", page.cssWidth}, {"height", page.cssHeight}, {"pixelRatio", page.pixelRatio}}},
      {"buttons", ready ? Buttons(*engine, page) : JsonValue::array()},
      {"prefs", ready ? StoredPrefs(*engine) : JsonValue::object()},
  };
  return state.dump();
}

}  // namespace orbel
