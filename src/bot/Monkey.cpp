/*
 * Feeds random input to the game through the headless device source and watches whether game time
 * ever stops for too long. Each BeginFrame counts the frame, notes the active scene, has
 * PressSomething roll its dice, then checks the clock. Keys and fingers that are down are
 * remembered between frames, so that later frames can release, drag or lift them. ReportJson sums
 * up the run from the frame count, the scenes and the freeze flag.
 */
#include "bot/Monkey.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"

namespace orbel {

namespace {

using eng::KeyCode;

/// The keys a player of this game reaches for, and a few more.
constexpr KeyCode kKeys[] = {
    KeyCode::kW,
    KeyCode::kA,
    KeyCode::kS,
    KeyCode::kD,
    KeyCode::kUpArrow,
    KeyCode::kDownArrow,
    KeyCode::kLeftArrow,
    KeyCode::kRightArrow,
    KeyCode::kSpace,
    KeyCode::kE,
    KeyCode::kF,
    KeyCode::kQ,
    KeyCode::kLeftShift,
    KeyCode::kEscape,
    KeyCode::kReturn,
    KeyCode::kBackspace,
    KeyCode::kTab,
    KeyCode::kAlpha1,
    KeyCode::kAlpha2,
    KeyCode::kAlpha3,
    KeyCode::kMouse0,
    KeyCode::kMouse1,
    KeyCode::kMouse2,
    KeyCode::kGamepadA,
    KeyCode::kGamepadB,
    KeyCode::kGamepadX,
    KeyCode::kGamepadY,
    KeyCode::kGamepadStart,
    KeyCode::kGamepadBack,
    KeyCode::kGamepadDpadUp,
    KeyCode::kGamepadDpadDown,
    KeyCode::kGamepadDpadLeft,
    KeyCode::kGamepadDpadRight,
};

}  // namespace

Monkey::Monkey(eng::Engine& engine, unsigned seed) : engine_(engine), random_(seed) {}

void Monkey::BeginFrame() {
  ++frames_;
  const std::string& scene = engine_.activeScene().name();
  if (std::find(scenesSeen_.begin(), scenesSeen_.end(), scene) == scenesSeen_.end())
    scenesSeen_.push_back(scene);
  PressSomething();

  // Time held still for long while everything is pressed: nothing offers a way out.
  const double now = engine_.time().unscaledTime();
  // Measured on unscaled time, since scaled time does not advance at scale zero. With a freeze
  // begun at 10 s, the flag is set once the clock passes 130 s; any frame with time running
  // restarts the count, but a flag once set stays set.
  if (engine_.time().timeScale() == 0.0f) {
    if (frozenSince_ < 0.0)
      frozenSince_ = now;
    if (now - frozenSince_ > kFrozenSeconds)
      frozen_ = true;
  } else {
    frozenSince_ = -1.0;
  }
}

void Monkey::PressSomething() {
  eng::HeadlessDeviceSource* source = engine_.devices().headless();
  if (source == nullptr)
    return;
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const eng::Screen& screen = engine_.devices().screen();
  const auto somewhere = [&] {
    return glm::vec2(unit(random_) * static_cast<float>(screen.width),
                     unit(random_) * static_cast<float>(screen.height));
  };

  // Keys go down and come up again after a while.
  if (percent(random_) < 20) {
    const KeyCode key =
        kKeys[std::uniform_int_distribution<std::size_t>(0, std::size(kKeys) - 1)(random_)];
    // A key already down is not pressed again, so held_ has no duplicates and one release is
    // enough to forget a key.
    if (std::find(held_.begin(), held_.end(), key) == held_.end()) {
      source->PressKey(key);
      held_.push_back(key);
    }
  }
  if (!held_.empty() && percent(random_) < 25) {
    const std::size_t i = std::uniform_int_distribution<std::size_t>(0, held_.size() - 1)(random_);
    source->ReleaseKey(held_[i]);
    held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (percent(random_) < 30)
    source->MoveMouseBy({unit(random_) * 40.0f - 20.0f, unit(random_) * 40.0f - 20.0f});
  if (percent(random_) < 3)
    source->Scroll({0.0f, percent(random_) < 50 ? 1.0f : -1.0f});
  if (percent(random_) < 4) {
    // Twelve characters can be typed; the modulo keeps the index at 11 or below, off the
    // terminating zero.
    const char digits[] = "0123456789-x";
    source->TypeText(std::string(1, digits[percent(random_) % 12]));
  }
  // Two fingers at most, tapping and dragging.
  if (percent(random_) < 6 && fingers_.size() < 2) {
    // Finger ids are 0 and 1: with one finger down, the new one takes the other id, so 1 - 1 gives
    // 0.
    const int finger = fingers_.empty() ? 0 : 1 - fingers_.front();
    source->BeginTouch(finger, somewhere());
    fingers_.push_back(finger);
  }
  for (const int finger : fingers_) {
    if (percent(random_) < 40)
      source->MoveTouch(finger, somewhere());
  }
  if (!fingers_.empty() && percent(random_) < 10) {
    source->EndTouch(fingers_.back());
    fingers_.pop_back();
  }
  if (percent(random_) < 5) {
    const auto axis = static_cast<eng::GamepadAxis>(percent(random_) % 4);
    source->SetGamepadAxis(axis, unit(random_) * 2.0f - 1.0f);
  }
  // Both rolls must succeed, which is about one frame in a thousand. Sizes run from 320 by 240 up
  // to 1904 by 1131.
  if (percent(random_) == 0 && percent(random_) < 10)
    source->ResizeScreen(320 + percent(random_) * 16, 240 + percent(random_) * 9);
}

std::string Monkey::ReportJson(const std::string& hash, bool quit) const {
  std::string scenes;
  for (const std::string& scene : scenesSeen_) {
    if (!scenes.empty())
      scenes += ',';
    scenes += '"';
    scenes += scene;
    scenes += '"';
  }
  // Only the short result word and the frame count go through this fixed buffer; the scene list,
  // which can grow, is appended to the string instead.
  char head[128];
  // A freeze outranks a quit when both happened.
  std::snprintf(head, sizeof head, R"({"result":"%s","frames":%lld,"scenes":[)",
                frozen_ ? "frozen"
                : quit  ? "quit"
                        : "done",
                static_cast<long long>(frames_));
  std::string line = head;
  line += scenes;
  line += R"(],"hash":")";
  line += hash;
  line += "\"}";
  return line;
}

}  // namespace orbel
