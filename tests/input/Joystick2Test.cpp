/*
 * Checks the on-screen stick from its layout to the axis values it produces. MakeStick builds the
 * area, ring and knob, applies the test's settings and runs one frame so that the stick sets
 * itself up. The tests then feed in touches or device axis values through ControlsWorld and
 * compare the named axes with the positions of ring and knob. Sizes are in canvas units while
 * touches and travel are in pixels, so the two differ once the canvas is scaled.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "input/Joystick2.h"

namespace orbel::test {
namespace {

constexpr float kEps = 1e-4f;

/// A stick area over the left half of the screen (pivot in its middle), with the ring and the
/// knob as its children. Before the stick runs, the knob is anchored in the area's centre and
/// sits 200 canvas units from the area's lower-left corner on both axes.
struct StickRig {
  // The rig owns none of these objects; they belong to the world's engine, so a rig must not be
  // used after its ControlsWorld is gone.
  eng::GameObject* area = nullptr;
  eng::GameObject* ring = nullptr;
  eng::GameObject* knob = nullptr;
  Joystick2* stick = nullptr;

  eng::RectTransform& ringRect() const { return ControlsWorld::Rect(*ring); }
  eng::RectTransform& knobRect() const { return ControlsWorld::Rect(*knob); }
};

// Runs configure while the build is still open, so sizes, options and axis names are in place
// before the stick first runs. The single frame at the end performs that set-up, and callers get a
// stick that is ready for touches.
StickRig MakeStick(ControlsWorld& w, const std::function<void(Joystick2&)>& configure) {
  StickRig rig;
  w.engine.BeginBuild();
  rig.area = &w.Box("Stick", {0.0f, 0.0f}, {640.0f, 720.0f});
  auto& area = ControlsWorld::Rect(*rig.area);
  area.pivot = glm::vec2(0.5f);
  // With the pivot in the middle the position is half the size: 320 - 640 / 2 and 360 - 720 / 2
  // both give 0, which puts the lower-left corner at the screen's corner.
  area.anchoredPosition = {320.0f, 360.0f};

  rig.ring = &w.Box(*rig.area, "Ring", {0.0f, 0.0f}, {200.0f, 200.0f});
  // Ring and knob lie over the area. They must not catch touches themselves, or the touch would
  // not land on the object that carries the stick.
  rig.ring->GetComponent<eng::Image>()->raycastTarget = false;
  rig.knob = &w.Box(*rig.area, "Knob", {0.0f, 0.0f}, {80.0f, 60.0f});
  rig.knob->GetComponent<eng::Image>()->raycastTarget = false;
  // Centred pivots make position() the middle of the ring or knob, which is what the tests compare
  // with the finger.
  for (eng::RectTransform* r : {&rig.ringRect(), &rig.knobRect()})
    r->pivot = glm::vec2(0.5f);
  auto& knob = rig.knobRect();
  knob.anchorMin = knob.anchorMax = glm::vec2(0.5f);
  knob.anchoredPosition = {-120.0f, -160.0f};  // (200, 200) from the area's corner

  rig.stick = &rig.area->AddComponent<Joystick2>();
  rig.stick->border = &rig.ringRect();
  rig.stick->joystick = &knob;
  configure(*rig.stick);
  w.engine.EndBuild();
  w.Frames(1);
  return rig;
}

// The size is kept only in `set` mode. In the default `current` mode the stick replaces it with
// the knob's smaller side.
void SetSize(Joystick2& s, float size) {
  s.sizeType = Joystick2::Size::set;
  s.size = size;
}

TEST(Joystick2Setup, AutoSizeOnAFullHdScreen) {
  ControlsWorld w;
  w.source().ResizeScreen(1920, 1080);
  const StickRig rig = MakeStick(w, [](Joystick2& s) { s.sizeType = Joystick2::Size::auto_; });
  const Joystick2& s = *rig.stick;

  // A tenth of sqrt(1920 * 1080); the canvas scales 1.5 at this width.
  EXPECT_FLOAT_EQ(s.size, 144.0f);
  EXPECT_FLOAT_EQ(s.scale, 1.5f);
  // The travel range is in pixels: 144 units * 1.5 = 216. The sizes below stay in canvas units,
  // with the ring twice as wide as the knob.
  EXPECT_FLOAT_EQ(s.MovementRange, 216.0f);
  EXPECT_EQ(rig.knobRect().sizeDelta, glm::vec2(144.0f));
  EXPECT_EQ(rig.ringRect().sizeDelta, glm::vec2(288.0f));
  EXPECT_EQ(rig.ringRect().anchorMax, glm::vec2(0.0f));

  // Re-anchoring kept the knob where the layout put it, and the ring joined it there.
  EXPECT_NEAR(rig.knobRect().position().x, 300.0f, kEps);
  // The knob rested 200 units from the corner, and 200 * 1.5 = 300 pixels. Moving its anchors to
  // the corner must change only its anchored position, not where it appears.
  EXPECT_NEAR(rig.knobRect().position().y, 300.0f, kEps);
  EXPECT_NEAR(s.joystickPos.x, 200.0f, kEps);
  EXPECT_EQ(s.borderPos, s.joystickPos);
  EXPECT_EQ(rig.ringRect().anchoredPosition, s.joystickPos);
  EXPECT_NEAR(glm::length(s.origin), 0.0f, kEps);
}

TEST(Joystick2Setup, CurrentAndSetSizes) {
  {
    ControlsWorld w;
    const StickRig rig = MakeStick(w, [](Joystick2&) {});  // `current` by default
    EXPECT_FLOAT_EQ(rig.stick->size, 60.0f);               // the knob's smaller side
    // The canvas scale is 1 here, so range and size are the same number.
    EXPECT_FLOAT_EQ(rig.stick->MovementRange, 60.0f);
    EXPECT_EQ(rig.ringRect().sizeDelta, glm::vec2(120.0f));
  }
  {
    ControlsWorld w;
    const StickRig rig = MakeStick(w, [](Joystick2& s) { SetSize(s, 90.0f); });
    EXPECT_FLOAT_EQ(rig.stick->MovementRange, 90.0f);
    // The chosen size replaces both sides, turning the 80 by 60 knob into a square.
    EXPECT_EQ(rig.knobRect().sizeDelta, glm::vec2(90.0f));
  }
}

TEST(Joystick2Touch, RingAndKnobComeUnderTheFingerOnAScaledCanvas) {
  ControlsWorld w;
  w.source().ResizeScreen(1920, 1080);
  const StickRig rig = MakeStick(w, [](Joystick2& s) { s.sizeType = Joystick2::Size::auto_; });

  // This point is away from the resting place at (300, 300), so both parts have to move to pass.
  w.TouchDown(0, {500.0f, 600.0f});
  EXPECT_TRUE(rig.stick->pointerDown);
  for (eng::RectTransform* r : {&rig.ringRect(), &rig.knobRect()}) {
    EXPECT_NEAR(r->position().x, 500.0f, kEps);
    EXPECT_NEAR(r->position().y, 600.0f, kEps);
  }
  // Deflection is measured from the touch-down point, so touching alone gives 0 wherever the
  // finger lands.
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);

  // A full deflection is the travel radius in pixels: 144 units at scale 1.5.
  w.TouchMove(0, {716.0f, 600.0f});
  // The finger moved 716 - 500 = 216 pixels, exactly the travel range.
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), 1.0f);
  EXPECT_NEAR(rig.knobRect().position().x, 716.0f, kEps);
}

struct DragCase {
  const char* label;
  glm::vec2 drag;  // [pixels] from the touch-down point
  float x, y;      // expected outputs
  glm::vec2 knob;  // expected knob offset from the touch-down point [pixels]
};

TEST(Joystick2Touch, DragOutputsClampPerAxisWhileTheKnobStaysOnTheCircle) {
  // Travel radius 100 px, full deflection 2.
  const float r = 100.0f / std::sqrt(2.0f);
  // Outputs clamp each axis on its own, while the knob's offset is shortened as a vector. For
  // (100, 100) both axes reach 100 / 100 * 2 = 2, but the offset of about 141.4 is cut to 100, or
  // 70.7 per axis. For (-300, -30) x clamps to -2 and y gives -0.6, while the knob's offset
  // shrinks from about 301.5 to 100.
  const DragCase cases[] = {
      {"exactly the range to the right", {100, 0}, 2, 0, {100, 0}},
      {"twice the range", {200, 0}, 2, 0, {100, 0}},
      {"diagonal at 45 degrees", {100, 100}, 2, 2, {r, r}},
      {"inside the range", {-50, 25}, -1, 0.5f, {-50, 25}},
      {"far left, a little down", {-300, -30}, -2, -0.6f, {-99.50372f, -9.950372f}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new world per case keeps the previous drag and its axis values out of the next one.
    ControlsWorld w;
    const StickRig rig = MakeStick(w, [](Joystick2& s) {
      SetSize(s, 100.0f);
      s.sens = 2.0f;
    });
    const glm::vec2 start{300.0f, 300.0f};
    w.TouchDown(0, start);
    w.TouchMove(0, start + c.drag);
    EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), c.x, kEps);
    EXPECT_NEAR(ControlsWorld::Axis("Vertical"), c.y, kEps);
    const glm::vec2 knob = rig.knobRect().position() - start;
    // The tolerance is wider than for the outputs, because these are differences of pixel
    // positions in the hundreds, where float rounding is coarser.
    EXPECT_NEAR(knob.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(knob.y, c.knob.y, 1e-3f);
  }
}

TEST(Joystick2Touch, InversionNegatesEachAxis) {
  ControlsWorld w;
  MakeStick(w, [](Joystick2& s) {
    SetSize(s, 100.0f);
    s.invertX = true;
  });
  w.TouchDown(0, {300.0f, 300.0f});
  w.TouchMove(0, {350.0f, 320.0f});
  // Only X is inverted: 50 / 100 becomes -0.5, while 20 / 100 keeps its sign as 0.2.
  EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), -0.5f, kEps);
  EXPECT_NEAR(ControlsWorld::Axis("Vertical"), 0.2f, kEps);
}

TEST(Joystick2Touch, HoldingStillKeepsTheValueAndReleaseReturnsToRest) {
  ControlsWorld w;
  const StickRig rig = MakeStick(w, [](Joystick2& s) { SetSize(s, 100.0f); });
  // Read after MakeStick has run its frame, since set-up re-anchors the knob and so changes this
  // value.
  const glm::vec2 restKnob = rig.knobRect().anchoredPosition;
  w.TouchDown(0, {400.0f, 400.0f});
  w.TouchMove(0, {460.0f, 360.0f});
  // No touch event arrives in these frames and the device axes are idle; neither may reset the
  // held value.
  w.Frames(3);
  EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), 0.6f, kEps);
  EXPECT_NEAR(ControlsWorld::Axis("Vertical"), -0.4f, kEps);

  w.TouchUp(0);
  EXPECT_FALSE(rig.stick->pointerDown);
  EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);
  EXPECT_EQ(ControlsWorld::Axis("Vertical"), 0.0f);
  EXPECT_EQ(rig.knobRect().anchoredPosition, restKnob);
  EXPECT_EQ(rig.ringRect().anchoredPosition, rig.stick->borderPos);
}

TEST(Joystick2Touch, HiddenStickShowsOnlyWhileTouched) {
  ControlsWorld w;
  const StickRig rig = MakeStick(w, [](Joystick2& s) { s.hide = true; });
  EXPECT_FALSE(rig.ring->activeSelf());
  EXPECT_FALSE(rig.knob->activeSelf());
  // The touch reaches the area, which carries the stick, while ring and knob are still inactive.
  w.TouchDown(0, {200.0f, 500.0f});
  EXPECT_TRUE(rig.ring->activeSelf());
  EXPECT_TRUE(rig.knob->activeSelf());
  w.TouchUp(0);
  EXPECT_FALSE(rig.ring->activeSelf());
  EXPECT_FALSE(rig.knob->activeSelf());
}

TEST(Joystick2Touch, OnlyHorizontalNeverTouchesVertical) {
  ControlsWorld w;
  InputManager::Instance().AddAxis("Vertical");
  // Stands for a value owned by something else. The device axis at 1, the 80 pixel vertical drag
  // and the release, which zeroes the axes in use, must all leave it at 0.7.
  InputManager::Instance().SetAxis("Vertical", 0.7f);
  const StickRig rig = MakeStick(w, [](Joystick2& s) {
    SetSize(s, 100.0f);
    s.axesToUse = Joystick2::AxisOption::OnlyHorizontal;
  });
  EXPECT_FALSE(rig.stick->m_VerticalVirtualAxis.has_value());
  w.source().SetAxis("Vertical", 1.0f);
  w.TouchDown(0, {300.0f, 300.0f});
  w.TouchMove(0, {340.0f, 380.0f});
  EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), 0.4f, kEps);
  w.TouchUp(0);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), 0.7f);
}

TEST(Joystick2Device, DeviceAxisDrivesTheIdleStick) {
  ControlsWorld w;
  MakeStick(w, [](Joystick2& s) {
    s.sens = 2.0f;
    s.invertY = true;
  });
  w.source().SetAxis("Horizontal", 0.5f);
  w.source().SetAxis("Vertical", 0.25f);
  w.Frames(1);
  // Device values pass through the same settings as a drag: 0.5 * 2 = 1, and 0.25 * 2 negated is
  // -0.5.
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), -0.5f);
  w.source().SetAxis("Horizontal", 0.0f);
  w.source().SetAxis("Vertical", 0.0f);
  // With no finger down, a device axis back at zero must bring the output back to zero too instead
  // of leaving the last value standing.
  w.Frames(1);
  EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);
  EXPECT_EQ(ControlsWorld::Axis("Vertical"), 0.0f);
}

TEST(Joystick2Device, DeviceAxisOverridesAHeldDragOnlyWhileNonZero) {
  ControlsWorld w;
  MakeStick(w, [](Joystick2& s) {
    SetSize(s, 100.0f);
    s.sens = 2.0f;
  });
  w.TouchDown(0, {300.0f, 300.0f});
  w.TouchMove(0, {350.0f, 330.0f});
  EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), 1.0f, kEps);

  w.source().SetAxis("Horizontal", -0.25f);
  w.Frames(1);
  // The device value wins while it is not zero: -0.25 * 2 = -0.5 replaces the drag's 50 / 100 * 2
  // = 1.
  EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), -0.5f, kEps);
  EXPECT_NEAR(ControlsWorld::Axis("Vertical"), 0.6f, kEps);  // the other axis keeps the drag

  // The key lets go while the finger still holds the stick: the finger's value is back.
  w.source().SetAxis("Horizontal", 0.0f);
  w.Frames(3);
  EXPECT_NEAR(ControlsWorld::Axis("Horizontal"), 1.0f, kEps);

  w.TouchUp(0);
  EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);
}

TEST(Joystick2Device, UnknownDeviceAxisDisablesTheFallback) {
  ControlsWorld w;
  // "Strafe" is unknown to the platform when the stick sets itself up, and that is when the answer
  // is stored.
  const StickRig rig = MakeStick(w, [](Joystick2& s) { s.horizontalAxisName = "Strafe"; });
  EXPECT_FALSE(rig.stick->horizontalAxisExists);
  EXPECT_TRUE(rig.stick->verticalAxisExists);
  EXPECT_TRUE(rig.stick->AxisExists("Mouse X"));
  EXPECT_FALSE(rig.stick->AxisExists("Nope"));

  // A name the platform only learns later does not count.
  w.source().SetAxis("Strafe", 1.0f);
  w.Frames(1);
  EXPECT_EQ(ControlsWorld::Axis("Strafe"), 0.0f);
  // The stick still added the name to the manager, so the 0 above is a real axis at rest and not
  // the answer for an unknown name.
  EXPECT_NE(InputManager::Instance().GetAxisId("Strafe"), -1);
}

TEST(Joystick2Settings, TogglesFlipWhateverTheArgument) {
  ControlsWorld w;
  const StickRig rig = MakeStick(w, [](Joystick2&) {});
  Joystick2& s = *rig.stick;
  // The argument is ignored: passing true twice switches the inversion on and then off, and
  // passing false below switches it on.
  s.ToogleInvertX(true);
  EXPECT_TRUE(s.invertX);
  s.ToogleInvertX(true);
  EXPECT_FALSE(s.invertX);
  s.ToogleInvertY(false);
  EXPECT_TRUE(s.invertY);
}

}  // namespace
}  // namespace orbel::test
