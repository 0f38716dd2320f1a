/*
 * Drives the two swipe controls with scripted fingers and checks the virtual axes they write.
 * `MakeLook` builds one `SwipeLook` zone; the tests then press, move and lift fingers, let frames
 * pass, and read back the axes, the label and the component's own state. The zone follows one
 * finger at a time, from the frame it is found inside until it is no longer listed. `SwipeInput`
 * is checked through a probe component instead, because its values last only until the end of a
 * frame.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "engine/ui/Text.h"
#include "input/SwipeInput.h"
#include "input/SwipeLook.h"

namespace orbel::test {
namespace {

constexpr float kEps = 1e-4f;

/// A look zone from (100, 100) to (300, 200) on the screen, with a read-out label.
struct LookRig {
  SwipeLook* look = nullptr;
  eng::Text* label = nullptr;
};

// Builds the rig and runs one frame, so a test starts with the zone already waiting for touches.
// `configure` runs before `EndBuild` so that its options are in place when the component sets up
// its axes; the test that expects no horizontal axis relies on this.
LookRig MakeLook(ControlsWorld& w, const std::function<void(SwipeLook&)>& configure = {}) {
  LookRig rig;
  w.engine.BeginBuild();
  eng::GameObject& zone = w.Box("LookZone", {100.0f, 100.0f}, {200.0f, 100.0f});
  eng::GameObject& labelObject = w.Box("Info", {0.0f, 600.0f}, {400.0f, 40.0f}, false);
  rig.label = &labelObject.AddComponent<eng::Text>();
  rig.look = &zone.AddComponent<SwipeLook>();
  rig.look->zone = &ControlsWorld::Rect(zone);
  rig.look->lblInfo = rig.label;
  rig.look->horizontalAxisName = "Mouse X";
  if (configure)
    configure(*rig.look);
  w.engine.EndBuild();
  w.Frames(1);
  return rig;
}

TEST(SwipeLookZone, PointsOnTheBorderAreOutside) {
  struct Case {
    const char* label;
    glm::vec2 scale;  // local scale of the zone
    glm::vec2 pivot;
    glm::vec2 point;
    bool inside;
  };
  // The zone's corner is at (100, 100) and it is 200 x 100 units before scaling.
  const Case cases[] = {
      {"just inside the lower-left corner", {1, 1}, {0, 0}, {100.5f, 100.5f}, true},
      {"on the left edge", {1, 1}, {0, 0}, {100, 150}, false},
      {"on the right edge", {1, 1}, {0, 0}, {300, 150}, false},
      {"on the bottom edge", {1, 1}, {0, 0}, {150, 100}, false},
      {"on the top edge", {1, 1}, {0, 0}, {150, 200}, false},
      {"just inside the upper-right corner", {1, 1}, {0, 0}, {299.5f, 199.5f}, true},
      {"beyond the unscaled width, inside the scaled one", {2, 1}, {0, 0}, {450, 150}, true},
      {"on the scaled right edge", {2, 1}, {0, 0}, {500, 150}, false},
      // With the pivot in the middle the zone grows both ways from (100, 100).
      {"centred pivot, left of the placed point", {1, 1}, {0.5f, 0.5f}, {10, 60}, true},
      {"centred pivot, on the left edge", {1, 1}, {0.5f, 0.5f}, {0, 60}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ControlsWorld w;
    const LookRig rig = MakeLook(w);
    eng::RectTransform& zone = *rig.look->zone;
    // Pivot and scale change after the rig has run a frame, so the zone test has to use the
    // current transform. With scale 2 the zone spans x 100 to 500; with a centred pivot it spans x
    // 0 to 200 and y 50 to 150, which puts (10, 60) inside and (0, 60) on the edge.
    zone.pivot = c.pivot;
    zone.transform().SetLocalScale({c.scale.x, c.scale.y, 1.0f});
    EXPECT_EQ(rig.look->IsPointInZone(c.point), c.inside);
  }
}

TEST(SwipeLookTracking, WritesTheFingersMovementEachFrame) {
  struct Case {
    const char* label;
    bool invertX, invertY;
    float x, y;  // after moving 12 px right and 10 px up at sens 0.5
  };
  // 12 px x 0.5 gives 6 and 10 px x 0.5 gives 5; the horizontal sign is flipped unless `invertX`
  // is set, the vertical one only when `invertY` is.
  const Case cases[] = {
      {"plain: right is negative, up is positive", false, false, -6.0f, 5.0f},
      {"inverted X", true, false, 6.0f, 5.0f},
      {"inverted Y", false, true, -6.0f, -5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ControlsWorld w;
    const LookRig rig = MakeLook(w, [&](SwipeLook& s) {
      s.sens = 0.5f;
      s.invertX = c.invertX;
      s.invertY = c.invertY;
    });
    w.TouchDown(4, {150.0f, 150.0f});
    EXPECT_FALSE(rig.look->waitingTouches);
    EXPECT_EQ(rig.look->touch.fingerId, 4);
    w.TouchMove(4, {162.0f, 160.0f});
    EXPECT_NEAR(ControlsWorld::Axis("Mouse X"), c.x, kEps);
    EXPECT_NEAR(ControlsWorld::Axis("Vertical"), c.y, kEps);
    // A finger that stops gives 0, every frame, while still followed.
    w.Frames(2);
    EXPECT_EQ(ControlsWorld::Axis("Mouse X"), 0.0f);
    EXPECT_EQ(ControlsWorld::Axis("Vertical"), 0.0f);
    EXPECT_FALSE(rig.look->waitingTouches);
  }
}

TEST(SwipeLookTracking, LabelsFollowTheStates) {
  ControlsWorld w;
  const LookRig rig = MakeLook(w);
  EXPECT_EQ(rig.label->text, "0 touches");

  w.TouchDown(1, {500.0f, 500.0f});  // outside the zone
  EXPECT_EQ(rig.label->text, "Waiting touches 1");
  w.TouchDown(2, {150.0f, 150.0f});
  EXPECT_EQ(rig.label->text, "Found touch (150.0, 150.0) 2 (150.0, 150.0) 2");
  w.TouchMove(2, {162.5f, 150.0f});
  EXPECT_EQ(rig.label->text, "Found (162.5, 150.0)");

  w.TouchUp(1);
  w.TouchUp(2);
  w.Frames(1);
  EXPECT_EQ(rig.label->text, "0 touches");
  EXPECT_TRUE(rig.look->waitingTouches);
}

TEST(SwipeLookTracking, OfTwoFingersInTheZoneTheLastListedIsFollowed) {
  ControlsWorld w;
  const LookRig rig = MakeLook(w);
  // Both touches begin before a single frame runs, so the zone sees them together. `TouchDown`
  // runs a frame of its own, and finger 3 would then be taken before finger 7 existed.
  w.source().BeginTouch(3, {120.0f, 120.0f});
  w.source().BeginTouch(7, {250.0f, 180.0f});
  w.Frames(1);
  EXPECT_EQ(rig.look->touch.fingerId, 7);
  EXPECT_EQ(rig.look->prevPos, glm::vec2(250.0f, 180.0f));

  w.TouchMove(3, {140.0f, 120.0f});
  EXPECT_EQ(ControlsWorld::Axis("Mouse X"), 0.0f);
  w.TouchMove(7, {240.0f, 180.0f});
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Mouse X"), 10.0f);
}

TEST(SwipeLookTracking, ASecondFingerWaitsUntilTheFirstIsGone) {
  ControlsWorld w;
  const LookRig rig = MakeLook(w);
  w.TouchDown(1, {150.0f, 150.0f});
  w.TouchDown(2, {200.0f, 150.0f});
  w.TouchMove(2, {230.0f, 150.0f});
  EXPECT_EQ(rig.look->touch.fingerId, 1);
  EXPECT_EQ(ControlsWorld::Axis("Mouse X"), 0.0f);

  // The first finger is still listed in its lift-off frame, then gone: the stick waits again,
  // and the frame after that finds the second finger.
  w.TouchUp(1);
  EXPECT_FALSE(rig.look->waitingTouches);
  w.Frames(1);
  EXPECT_TRUE(rig.look->waitingTouches);
  w.Frames(1);
  EXPECT_FALSE(rig.look->waitingTouches);
  EXPECT_EQ(rig.look->touch.fingerId, 2);
  // Measured from 230, where finger 2 was found, so 10 px left gives 10; its earlier slide from
  // 200 is not made up for.
  w.TouchMove(2, {220.0f, 150.0f});
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Mouse X"), 10.0f);
}

TEST(SwipeLookTracking, PickedUpWhenSlidingInAndFollowedOutOfTheZone) {
  ControlsWorld w;
  const LookRig rig = MakeLook(w);
  w.TouchDown(0, {100.0f, 150.0f});  // on the edge: not picked up
  EXPECT_TRUE(rig.look->waitingTouches);
  w.TouchMove(0, {110.0f, 150.0f});  // inside now: picked up, nothing written yet
  EXPECT_FALSE(rig.look->waitingTouches);
  EXPECT_EQ(ControlsWorld::Axis("Mouse X"), 0.0f);
  w.TouchMove(0, {600.0f, 400.0f});  // far outside, still followed
  // Counted from the pick-up point (110, 150): 600 - 110 = 490, negated, and 400 - 150 = 250.
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Mouse X"), -490.0f);
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), 250.0f);
}

TEST(SwipeLookTracking, OnlyVerticalLeavesTheHorizontalAxisAlone) {
  ControlsWorld w;
  const LookRig rig =
      MakeLook(w, [](SwipeLook& s) { s.axesToUse = SwipeLook::AxisOption::OnlyVertical; });
  // The optional stays empty and the name is not registered, so `GetAxisId` reports -1. The 20 px
  // to the right below then have nowhere to go, while the 10 px up still arrive.
  EXPECT_FALSE(rig.look->m_HorizontalVirtualAxis.has_value());
  EXPECT_EQ(InputManager::Instance().GetAxisId("Mouse X"), -1);
  w.TouchDown(0, {150.0f, 150.0f});
  w.TouchMove(0, {170.0f, 160.0f});
  EXPECT_FLOAT_EQ(ControlsWorld::Axis("Vertical"), 10.0f);
}

/// Records the axes as every `LateUpdate` sees them.
class AxisProbe : public eng::Component {
 public:
  std::vector<glm::vec2> seen;

 protected:
  void LateUpdate() override {
    seen.emplace_back(ControlsWorld::Axis("Horizontal"), ControlsWorld::Axis("Vertical"));
  }
};

TEST(SwipeInputDrag, ADragValueLivesUntilTheEndOfItsFrame) {
  ControlsWorld w;
  w.engine.BeginBuild();
  eng::GameObject& area = w.Box("SwipeArea", {640.0f, 0.0f}, {640.0f, 720.0f});
  auto& swipe = area.AddComponent<SwipeInput>();
  swipe.sens = 0.5f;
  auto& probe = w.engine.CreateObject("Probe").AddComponent<AxisProbe>();
  w.engine.EndBuild();
  w.Frames(1);

  w.TouchDown(0, {900.0f, 300.0f});
  w.TouchMove(0, {912.0f, 296.0f});
  // An extra frame without movement, so the last two records are the drag frame and the quiet one
  // after it.
  w.Frames(1);
  // Stops the test here if there are too few records, since `size() - 2` is unsigned and would
  // wrap to a huge index.
  ASSERT_GE(probe.seen.size(), 2u);
  const glm::vec2 dragFrame = probe.seen[probe.seen.size() - 2];
  EXPECT_NEAR(dragFrame.x, -6.0f, kEps);
  EXPECT_NEAR(dragFrame.y, -2.0f, kEps);
  EXPECT_EQ(probe.seen.back(), glm::vec2(0.0f));
  EXPECT_EQ(ControlsWorld::Axis("Horizontal"), 0.0f);

  // Every event writes its own movement, not the distance from the press.
  swipe.invertX = true;
  w.TouchMove(0, {922.0f, 306.0f});
  // 912 to 922 is 10 px, halved to 5 and now positive with `invertX`; measured from the press at
  // 900 it would be 11.
  EXPECT_NEAR(probe.seen.back().x, 5.0f, kEps);
  EXPECT_NEAR(probe.seen.back().y, 5.0f, kEps);
  w.TouchUp(0);
  EXPECT_EQ(probe.seen.back(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace orbel::test
