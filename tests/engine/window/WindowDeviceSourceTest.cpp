/*
 * Pushes hand-built SDL events onto SDL's real queue and checks what the engine's devices report
 * after a frame. The path is event, SDL queue, SdlDeviceSource, Devices, assertion, so nothing a
 * test pushes can be seen until it runs a frame. Events pushed between two frames are seen
 * together, which the tests use to put several edges in one frame. The fixture shares one engine,
 * one offscreen window and one source, and a derived fixture reopens the same setup with the mouse
 * treated as touch. The key and controller tables are tested directly, without a window or a
 * queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "engine/platform/sdl/SdlDeviceSource.h"
#include "engine/ui/DeviceInputFeed.h"
#include "engine/ui/EventSystem.h"

namespace eng {
namespace {

// Expected positions below are worked out from this size and compared exactly: a finger at 0.25,
// 0.25 is x = 0.25 * 320 = 80 and, counted from the bottom, y = 200 - 0.25 * 200 = 150. Changing
// either number means changing those literals too.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

/// SDL events pushed on SDL's real queue, read by the source when the devices poll it.
class WindowDeviceSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }

  void Open(bool mouseAsTouch) {
    OpenOffscreenWindow(window, kWidth, kHeight, mouseAsTouch);
    // A skip raised inside the helper only returns from the helper, so it has to be checked here
    // before the window handle is used.
    if (IsSkipped())
      return;
    auto owned = std::make_unique<SdlDeviceSource>(window.handle(), mouseAsTouch);
    // The raw pointer is taken before the move, since devices then owns the source and owned is
    // empty.
    source = owned.get();
    devices.SetSource(std::move(owned));
    Frame();  // the window's own start-up events
  }

  // One step of a sixtieth of a second. Edges such as GetKeyDown hold for a single frame, so each
  // call also ends those of the call before.
  void Frame() { engine.RunFrame(1.0f / 60.0f); }

  // SDL_PushEvent copies the event, so callers may pass a local or change and push the same one
  // again. It returns 1 only when the event was queued; 0 means a filter dropped it. A failed
  // ASSERT leaves this helper only, and the test goes on.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void Key(SDL_Scancode code, bool down, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = static_cast<Uint8>(repeat);
    Push(e);
  }
  // Takes SDL's normalised coordinates: 0 to 1 across the window, with y growing downwards. The
  // device id matters only where it is SDL_MOUSE_TOUCHID, SDL's mark for a touch made from the
  // mouse.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  // Coordinates are window pixels from the top left. Passing SDL_TOUCH_MOUSEID as which marks the
  // event as one SDL made from a touch.
  void MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    Push(e);
  }
  void MouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    Push(e);
  }

  Engine engine;
  // Bound from engine, so it must stay declared after it: members are initialised in order of
  // declaration.
  Devices& devices = engine.devices();
  SdlWindow window;
  SdlDeviceSource* source = nullptr;
};

TEST_F(WindowDeviceSourceTest, KeysKeepTheirEdgesAcrossFramesAndRepeatsAreNotPresses) {
  Key(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_TRUE(devices.GetKeyDown(KeyCode::kW));
  EXPECT_TRUE(devices.GetKey(KeyCode::kW));
  EXPECT_FLOAT_EQ(devices.GetAxis("Vertical"), 1.0f);

  Key(SDL_SCANCODE_W, true, 1);  // the keyboard's auto-repeat
  Frame();
  EXPECT_FALSE(devices.GetKeyDown(KeyCode::kW));
  EXPECT_TRUE(devices.GetKey(KeyCode::kW));

  Key(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_TRUE(devices.GetKeyUp(KeyCode::kW));
  EXPECT_FALSE(devices.GetKey(KeyCode::kW));

  // A tap within one frame still shows both edges.
  Key(SDL_SCANCODE_SPACE, true);
  Key(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_TRUE(devices.GetKeyDown(KeyCode::kSpace));
  EXPECT_TRUE(devices.GetKeyUp(KeyCode::kSpace));
}

TEST(WindowKeyMapTest, ScancodesMapByPlaceOnTheKeyboard) {
  const std::vector<std::pair<SDL_Scancode, KeyCode>> cases = {
      {SDL_SCANCODE_A, KeyCode::kA},
      {SDL_SCANCODE_Z, KeyCode::kZ},
      {SDL_SCANCODE_1, KeyCode::kAlpha1},
      {SDL_SCANCODE_9, KeyCode::kAlpha9},
      {SDL_SCANCODE_0, KeyCode::kAlpha0},
      {SDL_SCANCODE_F1, KeyCode::kF1},
      {SDL_SCANCODE_F12, KeyCode::kF12},
      {SDL_SCANCODE_RETURN, KeyCode::kReturn},
      {SDL_SCANCODE_KP_ENTER, KeyCode::kReturn},
      {SDL_SCANCODE_ESCAPE, KeyCode::kEscape},
      {SDL_SCANCODE_LSHIFT, KeyCode::kLeftShift},
      {SDL_SCANCODE_RALT, KeyCode::kRightAlt},
      {SDL_SCANCODE_LEFT, KeyCode::kLeftArrow},
      {SDL_SCANCODE_DOWN, KeyCode::kDownArrow},
      {SDL_SCANCODE_F13, KeyCode::kNone},
      {SDL_SCANCODE_CAPSLOCK, KeyCode::kNone},
  };
  for (const auto& [scancode, key] : cases) {
    EXPECT_EQ(SdlDeviceSource::KeyFromScancode(scancode), key)
        << SDL_GetScancodeName(scancode) << " -> " << KeyName(key);
  }
}

TEST(WindowKeyMapTest, ControllerButtonsAndAxes) {
  EXPECT_EQ(SdlDeviceSource::KeyFromControllerButton(SDL_CONTROLLER_BUTTON_A), KeyCode::kGamepadA);
  EXPECT_EQ(SdlDeviceSource::KeyFromControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
            KeyCode::kGamepadDpadRight);
  // A button the engine has no key for gives kNone, as unmapped scancodes do.
  EXPECT_EQ(SdlDeviceSource::KeyFromControllerButton(SDL_CONTROLLER_BUTTON_MISC1), KeyCode::kNone);

  struct Case {
    GamepadAxis axis;
    int raw;
    float expected;
  };
  // Raw values run from -32768 to 32767. The 0.5 case fits a linear rescale with a dead zone of
  // 0.16: 19005 / 32767 = 0.58, and (0.58 - 0.16) / 0.84 = 0.5; 3000 is about 0.09 and falls
  // inside it.
  const std::vector<Case> cases = {
      {GamepadAxis::kLeftX, 32767, 1.0f},       {GamepadAxis::kLeftX, -32768, -1.0f},
      {GamepadAxis::kLeftY, 32767, -1.0f},  // SDL's down is our negative
      {GamepadAxis::kRightY, -32768, 1.0f},     {GamepadAxis::kRightX, 3000, 0.0f},  // dead zone
      {GamepadAxis::kLeftX, 19005, 0.5f},  // rescaled past the dead zone: 0.58 -> 0.5
      {GamepadAxis::kLeftTrigger, 32767, 1.0f}, {GamepadAxis::kRightTrigger, 0, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SdlDeviceSource::AxisValue(c.axis, c.raw), c.expected, 0.01f)
        << "axis " << static_cast<int>(c.axis) << " raw " << c.raw;
  }
}

TEST_F(WindowDeviceSourceTest, ControllerEventsReachTheGamepad) {
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  Push(button);
  Frame();
  EXPECT_TRUE(devices.GetKeyDown(KeyCode::kGamepadStart));
  button.type = SDL_CONTROLLERBUTTONUP;
  Push(button);
  Frame();
  EXPECT_TRUE(devices.GetKeyUp(KeyCode::kGamepadStart));
}

TEST_F(WindowDeviceSourceTest, MouseComesInBottomLeftPixelsWithUpwardMotion) {
  MouseMotion(10, 20, 4, 5);
  Frame();
  // SDL's y runs down and the engine's runs up: row 20 becomes 200 - 20 = 180, and a downward
  // motion of 5 becomes -5.
  EXPECT_EQ(devices.mousePosition(), glm::vec2(10.0f, kHeight - 20.0f));
  EXPECT_EQ(devices.mouseDelta(), glm::vec2(4.0f, -5.0f));

  // The press lands where the button event says, even without a motion there first.
  MouseButton(SDL_BUTTON_LEFT, true, 100, 50);
  MouseButton(SDL_BUTTON_RIGHT, true, 100, 50);
  Frame();
  EXPECT_TRUE(devices.GetMouseButtonDown(0));
  EXPECT_TRUE(devices.GetMouseButtonDown(1));
  EXPECT_EQ(devices.mousePosition(), glm::vec2(100.0f, kHeight - 50.0f));
  MouseButton(SDL_BUTTON_LEFT, false, 100, 50);
  Frame();
  EXPECT_TRUE(devices.GetMouseButtonUp(0));
  EXPECT_TRUE(devices.GetMouseButton(1));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  Push(wheel);
  // Only direction and preciseY change, while the whole-step y stays 1. The flipped -2 counts as
  // +2, so the frame's total is 1 + 2 = 3, which shows that preciseY is what is read.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports it reversed
  wheel.wheel.preciseY = -2.0f;
  Push(wheel);
  Frame();
  EXPECT_FLOAT_EQ(devices.mouseScrollDelta().y, 3.0f);
  EXPECT_FLOAT_EQ(devices.GetAxis("Mouse ScrollWheel"), 3.0f);
}

TEST_F(WindowDeviceSourceTest, MouseEventsMadeUpFromTouchesAreDropped) {
  Finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f);
  MouseMotion(160, 100, 1, 1, SDL_TOUCH_MOUSEID);
  MouseButton(SDL_BUTTON_LEFT, true, 160, 100, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_EQ(devices.touchCount(), 1);
  EXPECT_FALSE(devices.GetMouseButton(0));
  // The made-up motion of 1, 1 must not leak into the delta either.
  EXPECT_EQ(devices.mouseDelta(), glm::vec2(0.0f));
}

TEST_F(WindowDeviceSourceTest, FingersGetSmallIdsAndWindowPixelPositions) {
  Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f);
  Frame();
  ASSERT_EQ(devices.touchCount(), 1);
  EXPECT_EQ(devices.GetTouch(0).fingerId, 0);
  EXPECT_EQ(devices.GetTouch(0).phase, TouchPhase::kBegan);
  EXPECT_EQ(devices.GetTouch(0).position, glm::vec2(80.0f, 150.0f));

  Finger(SDL_FINGERDOWN, 2002, 0.5f, 1.0f);
  Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f);
  Frame();
  ASSERT_EQ(devices.touchCount(), 2);
  EXPECT_EQ(devices.GetTouch(0).phase, TouchPhase::kMoved);
  EXPECT_EQ(devices.GetTouch(0).deltaPosition, glm::vec2(80.0f, 0.0f));
  EXPECT_EQ(devices.GetTouch(1).fingerId, 1);
  EXPECT_EQ(devices.GetTouch(1).position, glm::vec2(160.0f, 0.0f));

  Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f);
  Frame();
  // A lifted finger stays in the list for the frame that reports its end and is gone in the next.
  EXPECT_EQ(devices.GetTouch(0).phase, TouchPhase::kEnded);
  EXPECT_EQ(devices.GetTouch(1).phase, TouchPhase::kStationary);

  // The lifted finger's id is free again; the other finger keeps its own.
  Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(devices.touchCount(), 2);
  // The index is not the finger id: the remaining finger moves up to index 0 with id 1, and the
  // new one follows it with the freed id 0.
  EXPECT_EQ(devices.GetTouch(0).fingerId, 1);
  EXPECT_EQ(devices.GetTouch(1).fingerId, 0);
  EXPECT_EQ(devices.GetTouch(1).phase, TouchPhase::kBegan);

  // Focus loss cancels them; lifts that come later are ignored.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frame();
  ASSERT_EQ(devices.touchCount(), 2);
  EXPECT_EQ(devices.GetTouch(0).phase, TouchPhase::kCanceled);
  EXPECT_EQ(devices.GetTouch(1).phase, TouchPhase::kCanceled);
  Finger(SDL_FINGERUP, 2002, 0.5f, 1.0f);
  Finger(SDL_FINGERMOTION, 3003, 0.2f, 0.2f);
  Frame();
  EXPECT_EQ(devices.touchCount(), 0);
}

TEST_F(WindowDeviceSourceTest, TypedTextArrivesInTheFrame) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "4", sizeof(text.text.text));
  Push(text);
  // Two text events in one frame are joined in order, the second being a two-byte UTF-8 character.
  // The next frame starts empty.
  SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof(text.text.text));  // é
  Push(text);
  Frame();
  EXPECT_EQ(devices.inputString(), "4\xC3\xA9");
  Frame();
  EXPECT_EQ(devices.inputString(), "");
}

class WindowMouseAsTouchTest : public WindowDeviceSourceTest {
 protected:
  // Replaces the base SetUp rather than adding to it, so the window is opened once, in this mode.
  void SetUp() override { Open(true); }
};

TEST_F(WindowMouseAsTouchTest, TheLeftButtonIsOnlyATouchSoTheUiSeesOnePress) {
  MouseButton(SDL_BUTTON_LEFT, true, 160, 100);
  Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // what SDL makes of that click
  // The right button has no touch standing in for it, so it must still arrive as a mouse button.
  MouseButton(SDL_BUTTON_RIGHT, true, 160, 100);
  Frame();
  EXPECT_FALSE(devices.GetMouseButton(0));
  EXPECT_TRUE(devices.GetMouseButton(1));
  ASSERT_EQ(devices.touchCount(), 1);

  int presses = 0;
  for (const PointerSample& sample : DeviceInputFeed::Pointers(devices))
    presses += sample.phase == PointerPhase::kDown ? 1 : 0;
  // The click came in as both a button and a finger event; counting both would give 2.
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace eng
