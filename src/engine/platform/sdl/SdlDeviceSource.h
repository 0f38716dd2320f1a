#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/DeviceFrame.h"
#include "engine/platform/DeviceSource.h"
#include "engine/platform/KeyCode.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

/// The device source of the window program: drains SDL's event queue once per frame and turns
/// keyboard, mouse, touch, game controller, text and window events into device events.
///
/// Positions become drawable pixels with the origin at the bottom left (SDL's mouse works in
/// window pixels from the top left; on high-DPI displays the two differ). Touches arrive in
/// [0, 1] of the window and are scaled the same way; each finger gets the lowest free small id
/// while it is down. Mouse events that SDL makes up from touches are dropped, since the touches
/// themselves arrive. Any number of game controllers feed the one gamepad of `Devices`.
class SdlDeviceSource : public DeviceSource {
 public:
  using EventHandler = std::function<void(const SDL_Event&)>;

  /// `window` sets the pixel scale and the size reported; it must outlive the source. With
  /// `mouseAsTouch` (SDL's mouse-touch hint on) the left button and the motion reach the game
  /// only as the touch SDL makes of them, so the UI does not see every click twice and the
  /// mouse never turns the view.
  explicit SdlDeviceSource(SDL_Window* window, bool mouseAsTouch = false);
  ~SdlDeviceSource() override;
  SdlDeviceSource(const SdlDeviceSource&) = delete;
  SdlDeviceSource& operator=(const SdlDeviceSource&) = delete;

  /// Drains SDL's queue. Every SDL event goes to the event handler first (the loop's quit,
  /// fullscreen and focus handling), then becomes device events.
  void Poll(DeviceFrame& frame) override;
  /// A touch device SDL knows of, or the mouse acting as a finger.
  bool hasTouchScreen() const override;
  /// Turns one SDL event into device events appended to `frame` (Poll uses it for each).
  void Translate(const SDL_Event& event, DeviceFrame& frame);
  void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }

  /// Our key for an SDL scancode (the key's place on the keyboard, so WASD stays WASD on any
  /// layout); kNone for keys the game has no code for.
  static KeyCode KeyFromScancode(int scancode);
  /// Our key for an SDL game controller button; kNone for buttons without one.
  static KeyCode KeyFromControllerButton(int button);
  /// An SDL controller axis reading in [-32768, 32767] as ours: sticks in [-1, 1] with y up and
  /// the dead zone applied, triggers in [0, 1].
  static float AxisValue(GamepadAxis axis, int raw);

  /// Game controllers open now.
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  struct Finger {
    std::int64_t touchId;
    std::int64_t fingerId;
    int id;  // ours
  };

  /// Drawable pixels per window pixel, on each axis.
  glm::vec2 PixelScale() const;
  glm::vec2 MouseToDrawable(float x, float y) const;
  glm::vec2 TouchToDrawable(float x, float y) const;
  ScreenEvent CurrentScreen() const;
  /// Our id for the SDL finger; `add` gives a new finger the lowest free id. -1 if unknown.
  int FingerId(std::int64_t touchId, std::int64_t fingerId, bool add);
  void ReleaseFinger(std::int64_t touchId, std::int64_t fingerId);
  void AddController(int deviceIndex, DeviceFrame& frame);
  void RemoveController(int instanceId, DeviceFrame& frame);

  SDL_Window* window_;
  bool mouseAsTouch_;
  bool sizeReported_ = false;
  glm::ivec2 reportedSize_{0};  ///< [drawable pixels] last size told to the devices
  EventHandler handler_;
  std::vector<Finger> fingers_;
  std::map<int, void*> controllers_;  // instance id -> SDL_GameController*
};

}  // namespace eng
