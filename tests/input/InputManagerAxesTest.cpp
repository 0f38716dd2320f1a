/*
 * Tests the manager's axes: when a write becomes readable, how handles and names reach the same
 * value, and what unknown names and positions give. Two small components write and read within a
 * running frame, while the other tests call the manager directly. Unlike button reports, an axis
 * write is visible at once and stays until the next write.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputWorld.h"

namespace orbel::test {

/// Writes frame-numbered values through an axis handle in its `Update`.
class AxisWriter : public eng::Component {
 public:
  // Constructing the handle registers the name, so the writer needs no AddAxis call.
  InputManager::Axis axis{"Horizontal"};
  int frame = 0;

 protected:
  // Incremented before the write, so the first frame writes 1 and a reader can tell it from the
  // unwritten 0.
  void Update() override { axis.Set(static_cast<float>(++frame)); }
};

/// Records the axis value it reads in its `Update`.
class AxisReader : public eng::Component {
 public:
  std::vector<float> seen;

 protected:
  void Update() override { seen.push_back(InputManager::Instance().GetAxis("Horizontal")); }
};

namespace {

TEST(InputManagerAxes, WritesAreReadLaterInTheSameFrameAndStay) {
  InputWorld world;
  auto& before = world.engine.CreateObject("Before").AddComponent<AxisReader>();
  world.engine.CreateObject("Writer").AddComponent<AxisWriter>();
  auto& after = world.engine.CreateObject("After").AddComponent<AxisReader>();
  world.Frames(3);
  // Updates run in creation order: the later reader sees this frame's write, the earlier one
  // the value left from the frame before.
  EXPECT_EQ(after.seen, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(before.seen, (std::vector<float>{0, 1, 2}));
}

TEST(InputManagerAxes, HandleSetsAndAddsWithoutClampingOrReset) {
  InputWorld world;
  const InputManager::Axis look("Mouse X");
  // A second handle on the same name shares the entry and its value, so the list of axes still has
  // one name.
  const InputManager::Axis sameName("Mouse X");
  InputManager& input = InputManager::Instance();
  EXPECT_EQ(input.axes, std::vector<std::string>{"Mouse X"});
  EXPECT_EQ(look.Get(), 0.0f);

  look.Set(2.5f);
  // Update adds to the value where Set replaces it: 2.5 - 0.75 = 1.75.
  sameName.Update(-0.75f);
  EXPECT_FLOAT_EQ(look.Get(), 1.75f);
  look.Set(-1000.0f);
  world.Frames(2);
  EXPECT_EQ(sameName.Get(), -1000.0f);
  EXPECT_EQ(input.GetAxis("Mouse X"), -1000.0f);
}

TEST(InputManagerAxes, UnregisteredNameReadsZeroAndLosesWrites) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  input.SetAxis("Mouse X", 1.0f);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(input.axes.empty());

  input.AddAxis("Mouse X");
  // Registering starts the axis at 0; the 1.0 written before was dropped, not stored for later.
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  input.SetAxis("mouse x", 3.0f);  // names are case-sensitive
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST(InputManagerAxes, ReadsByPosition) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  input.AddAxis("Horizontal");
  input.AddAxis("Vertical");
  // Adding a name again must not append it, or position 2 would stop being out of range in the
  // table below.
  input.AddAxis("Horizontal");  // already there
  input.SetAxis("Horizontal", 0.25f);
  input.SetAxis("Vertical", -0.5f);

  struct Case {
    int id;
    float expected;
  };
  // Valid positions are 0 and 1, in order of registration; anything below or above reads 0.
  for (const Case c :
       {Case{-1, 0.0f}, Case{0, 0.25f}, Case{1, -0.5f}, Case{2, 0.0f}, Case{99, 0.0f}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(input.GetAxis(c.id), c.expected);
  }
  EXPECT_EQ(input.GetAxisId("Horizontal"), 0);
  EXPECT_EQ(input.GetAxisId("Vertical"), 1);
  // The result for an unknown name can be passed on to GetAxis, which reads 0 for -1.
  EXPECT_EQ(input.GetAxisId("Mouse X"), -1);
}

}  // namespace
}  // namespace orbel::test
