// The sandbox's keyboard and mouse: keys feed the virtual input, and a script's own virtual
// input is left alone.
#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/platform/KeyCode.h"

namespace orbel::test {
namespace {

eng::HeadlessDeviceSource& Keys(SandboxWorld& world) {
  eng::HeadlessDeviceSource* source = world.engine.devices().headless();
  EXPECT_NE(source, nullptr);
  return *source;
}

TEST(SandboxControls, KeysWalkThePlayerAndTakeTheNotebook) {
  SandboxWorld world;
  // Where() is a 2D position whose y holds the world z, so walking forward from the start should
  // raise this value.
  const float startZ = world.Where().y;
  Keys(world).PressKey(eng::KeyCode::kW);
  world.Frames(3);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 1.0f);
  // The axis has to fall back to 0 on release, or the player would walk on without a key held.
  Keys(world).ReleaseKey(eng::KeyCode::kW);
  world.Frames(3);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 0.0f);
  EXPECT_GT(world.Where().y, startZ);

  // E is "Action": the notebook ahead opens the quiz.
  Keys(world).PressKey(eng::KeyCode::kE);
  world.Frames(3);
  EXPECT_TRUE(world.quizOpen());
  Keys(world).ReleaseKey(eng::KeyCode::kE);
  world.Frame();
  EXPECT_FALSE(world.Input().GetButton("Action"));
}

TEST(SandboxControls, KeysAtRestLeaveScriptedInputAlone) {
  SandboxWorld world;
  // No key is down here, so five frames give the keyboard handling a chance to overwrite 0.5 with
  // 0 if it wrote its resting state.
  world.Input().SetAxis("Vertical", 0.5f);
  world.Input().SetButton("Run", true);
  world.Frames(5);
  EXPECT_FLOAT_EQ(world.Input().GetAxis("Vertical"), 0.5f);
  EXPECT_TRUE(world.Input().GetButton("Run"));
}

TEST(SandboxControls, NumberKeysSelectASlot) {
  SandboxWorld world;
  Keys(world).PressKey(eng::KeyCode::kAlpha3);
  world.Frame();
  // Slots count from zero: key 3 selects index 2 and key 1 index 0.
  EXPECT_EQ(world.gc().itemSelected, 2);
  // Key 3 goes up before the next frame, so key 1 is the sole number key held when the slot is
  // checked.
  Keys(world).ReleaseKey(eng::KeyCode::kAlpha3);
  Keys(world).PressKey(eng::KeyCode::kAlpha1);
  world.Frame();
  EXPECT_EQ(world.gc().itemSelected, 0);
}

}  // namespace
}  // namespace orbel::test
