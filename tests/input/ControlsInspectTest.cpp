/*
 * Pins the field names, and their order, that seven on-screen control components report through
 * Inspect. A helper template puts the component on a new canvas box, hands it a sink that keeps
 * the names and drops the values, and returns the list for comparison with a literal one. A
 * rename, a reorder or an added field therefore fails here, while a changed value passes. No frame
 * runs between adding a component and inspecting it, so the lists must not depend on an update
 * having happened.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "engine/core/Inspect.h"
#include "input/AxisController.h"
#include "input/AxisControllerScrollbar.h"
#include "input/AxisControllerUIButton.h"
#include "input/Joystick2.h"
#include "input/SwipeInput.h"
#include "input/SwipeLook.h"
#include "input/UIButton.h"

namespace orbel::test {
namespace {

/// Keeps the field names in the order given.
class NameSink : public eng::FieldSink {
 public:
  // Appended in call order with repeats kept, so a field reported twice shows up as a mismatch.
  std::vector<std::string> names;
  // Each overload has to append to the same list, because the order is compared across field
  // types. The characters are copied into a std::string, so a name stays valid even if the view
  // pointed at a temporary.
  void Field(std::string_view n, bool) override { names.emplace_back(n); }
  void Field(std::string_view n, int) override { names.emplace_back(n); }
  void Field(std::string_view n, float) override { names.emplace_back(n); }
  void Field(std::string_view n, const std::string&) override { names.emplace_back(n); }
  void Field(std::string_view n, const glm::vec3&) override { names.emplace_back(n); }
  void Field(std::string_view n, const std::vector<int>&) override { names.emplace_back(n); }
  // The name is kept whatever the pointer holds, so a reference that was not assigned counts like
  // a set one.
  void Reference(std::string_view n, const eng::GameObject*) override { names.emplace_back(n); }
};

template <class T>
std::vector<std::string> NamesOf(ControlsWorld& w) {
  // Every call adds another box to the same world; the earlier ones stay, which does no harm
  // because each call has its own sink.
  eng::GameObject& o = w.Box("Control", {0.0f, 0.0f}, {10.0f, 10.0f});
  NameSink sink;
  o.AddComponent<T>().Inspect(sink);
  return sink.names;
}

// The script runner's `expect Object.Component.field` reads these names.
TEST(ControlsInspect, FieldsAreListedUnderTheirOwnNames) {
  ControlsWorld w;
  // Shared by two expectations: SwipeInput reports exactly these ten, and SwipeLook starts with
  // them.
  const std::vector<std::string> axisFields = {"sens",
                                               "axesToUse",
                                               "invertX",
                                               "invertY",
                                               "horizontalAxisName",
                                               "verticalAxisName",
                                               "m_UseX",
                                               "m_UseY",
                                               "m_HorizontalVirtualAxis",
                                               "m_VerticalVirtualAxis"};
  std::vector<std::string> look = axisFields;
  // The six extra names must follow the ten shared ones, since the vectors are compared element by
  // element.
  look.insert(look.end(),
              {"zone", "waitingTouches", "lblInfo", "touch.fingerId", "touch.position", "prevPos"});

  // This list is written out in full because the shared one is not a prefix of it: MovementRange
  // comes second and startPos falls between verticalAxisName and m_UseX.
  EXPECT_EQ(NamesOf<Joystick2>(w), (std::vector<std::string>{"sens",
                                                             "MovementRange",
                                                             "axesToUse",
                                                             "invertX",
                                                             "invertY",
                                                             "horizontalAxisName",
                                                             "verticalAxisName",
                                                             "startPos",
                                                             "m_UseX",
                                                             "m_UseY",
                                                             "m_HorizontalVirtualAxis",
                                                             "m_VerticalVirtualAxis",
                                                             "border",
                                                             "joystick",
                                                             "rt",
                                                             "sizeType",
                                                             "size",
                                                             "joystickPos",
                                                             "borderPos",
                                                             "hide",
                                                             "returnPos",
                                                             "scale",
                                                             "origin",
                                                             "horizontalAxisExists",
                                                             "verticalAxisExists",
                                                             "pointerDown"}));
  EXPECT_EQ(NamesOf<SwipeLook>(w), look);
  EXPECT_EQ(NamesOf<SwipeInput>(w), axisFields);
  EXPECT_EQ(NamesOf<UIButton>(w), (std::vector<std::string>{"key", "btnName"}));
  EXPECT_EQ(NamesOf<AxisController>(w),
            (std::vector<std::string>{"axisName", "range", "sens", "grav", "val", "keys"}));
  // The first five names match AxisController; the key list then gives way to the pressed state
  // and the two buttons.
  EXPECT_EQ(NamesOf<AxisControllerUIButton>(w),
            (std::vector<std::string>{"axisName", "range", "sens", "grav", "val", "pressed",
                                      "positive", "negative"}));
  // A dotted name such as zeroColor.a is one plain string to the sink, listed next to its parent
  // field and not nested in it.
  EXPECT_EQ(NamesOf<AxisControllerScrollbar>(w),
            (std::vector<std::string>{"axis", "bg", "zeroColor", "zeroColor.a", "deadZone"}));
}

}  // namespace
}  // namespace orbel::test
