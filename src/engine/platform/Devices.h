#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/DeviceFrame.h"
#include "engine/platform/DeviceSource.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Touch.h"

namespace eng {

class Engine;
class HeadlessDeviceSource;

/// The engine's view of the input devices in this frame: keys, mouse, touches, gamepad, typed
/// text and named device axes. `BeginFrame` (first thing in every frame) polls the source and
/// applies its events in order, so what game code reads holds still for the whole frame.
///
/// Edges: `GetKeyDown` is true only in the frame the key went down, `GetKeyUp` only in the frame
/// it went up. A press and a release inside one frame give both edges (and the key reads as not
/// held), so a quick tap is never lost.
///
/// Touches: a touch reads kBegan in the frame it starts, then kStationary or kMoved, kEnded (or
/// kCanceled) in the frame it ends, and is gone the frame after. A touch that starts and ends
/// between two polls still reads kBegan for one frame and kEnded in the next. `touches()` keeps
/// the order in which the fingers touched down.
///
/// Device axes (no smoothing; unknown names read 0):
/// - "Horizontal" = D/RightArrow − A/LeftArrow + left stick x, clamped to [-1, 1];
///   "Vertical" = W/UpArrow − S/DownArrow + left stick y, clamped.
/// - "Mouse X"/"Mouse Y" = mouse motion this frame × kMouseAxisSensitivity while the cursor is
///   locked, plus right stick × `stickLookRate` × the frame's real time. Per-frame amounts.
/// - "Mouse ScrollWheel" = wheel y this frame [notches].
/// - Axes registered with `RegisterKeyAxis`, and any name a source sets with an `AxisEvent`
///   (that value adds to the axis and stays until set again).
class Devices : public EngineSystem {
 public:
  /// Axis units per pixel of mouse motion on "Mouse X" and "Mouse Y".
  static constexpr float kMouseAxisSensitivity = 0.1f;

  /// Starts with a `HeadlessDeviceSource`; the window program replaces it with `SetSource`.
  explicit Devices(Engine& engine);
  ~Devices() override;

  void SetSource(std::unique_ptr<DeviceSource> source);
  DeviceSource& source() { return *source_; }
  /// The headless source while it is the one in use, else null.
  HeadlessDeviceSource* headless() { return headless_; }

  void BeginFrame() override;

  // Keys (also mouse buttons as kMouse0..kMouse2, and gamepad buttons).
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  /// A key or button is held, or a finger is on the screen.
  bool anyKey() const;
  /// A key or button went down this frame, or a touch began (a screen tap counts).
  bool anyKeyDown() const;

  // Mouse. Positions [pixels], origin bottom left, y up.
  glm::vec2 mousePosition() const { return mousePosition_; }
  /// [pixels] motion this frame.
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  /// [notches] wheel turn this frame.
  glm::vec2 mouseScrollDelta() const { return mouseScroll_; }
  /// 0 left, 1 right, 2 middle.
  bool GetMouseButton(int button) const { return GetKey(MouseButtonKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseButtonKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseButtonKey(button)); }

  // Touches.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The touch at `index` in [0, touchCount()); outside that, an error line and a blank touch.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  /// Text typed this frame (UTF-8).
  const std::string& inputString() const { return inputString_; }

  // Named device axes.
  float GetAxis(std::string_view name) const;
  /// Whether `name` is a device axis (built in, registered or set by the source).
  bool HasAxis(std::string_view name) const;
  /// Adds (or replaces) an axis read from keys: positive keys − negative keys, clamped to
  /// [-1, 1], plus any value the source sets under that name.
  void RegisterKeyAxis(std::string name, KeyCode positive, KeyCode negative,
                       KeyCode altPositive = KeyCode::kNone, KeyCode altNegative = KeyCode::kNone);

  // Gamepad.
  bool gamepadConnected() const { return gamepadConnected_; }
  /// Sticks [-1, 1] (y up positive), triggers [0, 1]; 0 without a gamepad.
  float GetGamepadAxis(GamepadAxis axis) const;
  /// [axis units/s] what a fully deflected right stick adds to "Mouse X"/"Mouse Y".
  float stickLookRate = 150.0f;

  Cursor& cursor() { return cursor_; }
  const Cursor& cursor() const { return cursor_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

 private:
  enum class AxisKind { kKeys, kMouseX, kMouseY, kWheel, kSet };
  struct AxisBinding {
    AxisKind kind = AxisKind::kSet;
    std::array<KeyCode, 2> positive{KeyCode::kNone, KeyCode::kNone};
    std::array<KeyCode, 2> negative{KeyCode::kNone, KeyCode::kNone};
    GamepadAxis stick = GamepadAxis::kCount;  // kCount: no stick
  };
  struct PendingEnd {
    int fingerId;
    TouchPhase phase;
  };

  void StartFrame();
  /// Applies one event; false if it belongs to the next frame.
  bool Apply(const DeviceEvent& event);
  void ApplyKey(KeyCode key, bool down);
  bool ApplyTouch(const TouchEvent& event);
  void ReleaseEverything();
  Touch* FindTouch(int fingerId);
  bool EndPending(int fingerId) const;

  Engine& engine_;
  std::unique_ptr<DeviceSource> source_;
  HeadlessDeviceSource* headless_ = nullptr;
  DeviceFrame frame_;
  std::vector<DeviceEvent> deferred_;  // events that wait for the next frame

  std::array<bool, kKeyCodeCount> held_{};
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> up_{};

  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  glm::vec2 mouseScroll_{0.0f};

  std::vector<Touch> touches_;
  std::vector<PendingEnd> pendingEnds_;  // touches that began and ended within one poll

  std::string inputString_;

  std::map<std::string, AxisBinding, std::less<>> axes_;
  std::map<std::string, float, std::less<>> setAxes_;

  bool gamepadConnected_ = false;
  std::array<float, static_cast<size_t>(GamepadAxis::kCount)> gamepadAxes_{};

  Cursor cursor_;
  Screen screen_;
};

}  // namespace eng
