/*
 * Feeds touches, mouse input, keys and a screen resize into the headless device source and checks
 * what reaches the UI end of the engine. The device calls come first and RunFrame after them,
 * because the asserts look at what that frame delivered: pointer lines in the fixture's journal,
 * text handed to a submit listener, or the size a canvas holds.
 */
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "engine/ui/InputField.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

class DeviceInputFeedTest : public UiFixture {
 protected:
  HeadlessDeviceSource& source() { return *engine.devices().headless(); }
};

TEST_F(DeviceInputFeedTest, TouchesAndTheMouseReachWidgets) {
  Record(Box(canvas, "Left", {0, 0}, {100, 100}));
  Record(Box(canvas, "Right", {200, 0}, {100, 100}));

  // Two fingers at once, each to its own widget.
  source().BeginTouch(3, {50, 50});
  source().BeginTouch(4, {250, 50});
  engine.RunFrame(kFrame);
  source().EndTouch(3);
  source().EndTouch(4);
  engine.RunFrame(kFrame);
  EXPECT_THAT(Events(), ElementsAre("Left.Down", "Right.Down", "Left.Up", "Left.Click", "Right.Up",
                                    "Right.Click"));

  journal.clear();
  source().MoveMouseTo({260, 40});
  source().PressMouseButton(0);
  source().ReleaseMouseButton(0);  // a click inside one frame still counts
  engine.RunFrame(kFrame);
  EXPECT_THAT(Events(), ElementsAre("Right.Down", "Right.Up", "Right.Click"));
}

TEST_F(DeviceInputFeedTest, TypingAndReturnGoToTheFocusedField) {
  auto& box = Box(canvas, "Answer", {0, 0}, {200, 50});
  auto& field = box.AddComponent<InputField>();
  std::vector<std::string> submitted;
  field.onSubmit.AddListener([&](const std::string& text) { submitted.push_back(text); });
  // The click gives the field the focus; without it the typed text below would have no field to go
  // to.
  ASSERT_TRUE(engine.ui().Click(box));
  engine.RunFrame(kFrame);

  source().TypeText("43");
  engine.RunFrame(kFrame);
  source().PressKey(KeyCode::kBackspace);
  engine.RunFrame(kFrame);
  source().ReleaseKey(KeyCode::kBackspace);
  // The field holds "4" after the backspace. The "2" and Return share a frame, so the text must be
  // applied before the key for "42" to be submitted.
  source().TypeText("2");
  source().PressKey(KeyCode::kReturn);
  engine.RunFrame(kFrame);
  EXPECT_THAT(submitted, ElementsAre("42"));
}

TEST_F(DeviceInputFeedTest, ScreenResizeReachesCanvases) {
  source().ResizeScreen(1920, 1080);
  engine.RunFrame(kFrame);
  EXPECT_EQ(canvas.GetComponent<Canvas>()->screenSize(), glm::ivec2(1920, 1080));
}

}  // namespace
}  // namespace eng::test
