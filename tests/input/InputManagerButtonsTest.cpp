/*
 * Tests how the manager turns button reports into a held state with down and up edges. Reports
 * made during a frame are collected and merged at its end, so they show from the next frame on,
 * and one true among them outweighs any false. A probe component replays a table of reports frame
 * by frame and records what it sees; the remaining tests call the manager directly and step frames
 * by hand. Names must be registered first, either by AddButton or by constructing a handle.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputWorld.h"

namespace orbel::test {
namespace {

/// Reports scripted button states and records, in its `Update`, what the manager shows.
/// Each recorded frame is "H" (held), "D" (down edge) and "U" (up edge) or "-" for each.
class ButtonProbe : public eng::Component {
 public:
  std::string button = "Jump";
  /// Frame number -> the states reported in that frame, in order.
  std::map<int, std::vector<bool>> reports;
  /// Report in `LateUpdate` instead of `Update`.
  bool reportLate = false;
  std::vector<std::string> seen;

 protected:
  // Reads before it reports, so an entry shows the state left by earlier frames and not the report
  // made in the same Update.
  void Update() override {
    InputManager& input = InputManager::Instance();
    std::string s = "---";
    if (input.GetButton(button))
      s[0] = 'H';
    if (input.GetButtonDown(button))
      s[1] = 'D';
    if (input.GetButtonUp(button))
      s[2] = 'U';
    seen.push_back(s);
    if (!reportLate)
      Report();
  }
  void LateUpdate() override {
    if (reportLate)
      Report();
  }

 private:
  void Report() {
    // Update has already pushed this frame's entry, so size minus one is the frame number, counted
    // from 0. It holds for late reports too, as LateUpdate runs after Update.
    const int frame = static_cast<int>(seen.size()) - 1;
    auto it = reports.find(frame);
    if (it == reports.end())
      return;
    // Several values stand for several controls, or one control changing its mind, within a single
    // frame.
    for (bool v : it->second)
      InputManager::Instance().SetButton(button, v);
  }
};

struct TimingCase {
  const char* label;
  std::map<int, std::vector<bool>> reports;
  std::vector<std::string> expected;  // one entry per frame from frame 0
  bool reportLate = false;
};

TEST(InputManagerButtons, EdgesFollowTheReportsOneFrameLater) {
  // The index in an expected list is the frame number, so a report in frame 1 shows at index 2.
  // With {true, false} in frame 1 the true wins and the button stays held until the lone false of
  // frame 5 gives "--U" at index 6. With two controls, frames 2 and 3 each still contain a true,
  // so the release waits for frame 4 and shows at index 5.
  const std::vector<TimingCase> cases = {
      {"press in frame 1, release in frame 4",
       {{1, {true}}, {4, {false}}},
       {"---", "---", "HD-", "H--", "H--", "--U", "---"}},
      {"press reported every frame while held",
       {{1, {true}}, {2, {true}}, {3, {true}}, {4, {false}}},
       {"---", "---", "HD-", "H--", "H--", "--U", "---"}},
      {"reports made late in the frame count for that frame",
       {{1, {true}}, {4, {false}}},
       {"---", "---", "HD-", "H--", "H--", "--U", "---"},
       true},
      {"press and release in one frame counts as pressed and stays held",
       {{1, {true, false}}, {5, {false}}},
       {"---", "---", "HD-", "H--", "H--", "H--", "--U", "---"}},
      {"release then press in one frame counts as pressed",
       {{1, {false, true}}},
       {"---", "---", "HD-", "H--", "H--"}},
      {"two controls: no release while either reports true",
       {{1, {true, true}}, {2, {false, true}}, {3, {true, false}}, {4, {false, false}}},
       {"---", "---", "HD-", "H--", "H--", "--U", "---"}},
      {"a report repeating the current state sets no edge",
       {{1, {false}}, {2, {true}}, {4, {true}}, {5, {true}}, {6, {false}}, {8, {false}}},
       {"---", "---", "---", "HD-", "H--", "H--", "H--", "--U", "---", "---"}},
      {"release and press again in consecutive frames",
       {{1, {true}}, {3, {false}}, {4, {true}}},
       {"---", "---", "HD-", "H--", "--U", "HD-", "H--"}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.label);
    InputWorld world;
    // Without this the probe's reports would be ignored and each entry would stay "---".
    InputManager::Instance().AddButton("Jump");
    // Made after the manager, so its late reports come after the manager's own callbacks.
    auto& probe = world.engine.CreateObject("Probe").AddComponent<ButtonProbe>();
    probe.reports = c.reports;
    probe.reportLate = c.reportLate;
    // As many frames as expected entries, so the vectors have equal length and a difference means
    // a wrong state.
    world.Frames(static_cast<int>(c.expected.size()));
    EXPECT_EQ(probe.seen, c.expected);
  }
}

TEST(InputManagerButtons, ReportsAreHeldBackUntilTheEndOfTheFrame) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  input.AddButton("Action");
  world.Frames(1);

  input.SetButton("Action", true);
  // Joins the report already waiting for this button instead of adding a second, hence the count
  // of 1 below, and does not cancel the true.
  input.SetButton("Action", false);
  EXPECT_FALSE(input.GetButton("Action"));
  EXPECT_FALSE(input.GetButtonDown("Action"));
  EXPECT_EQ(input.pendingReportsForTest(), 1);

  world.Frames(1);
  // The frame's end applied the merged report and emptied the queue; the down edge is readable
  // until the next frame's end.
  EXPECT_TRUE(input.GetButton("Action"));
  EXPECT_TRUE(input.GetButtonDown("Action"));
  EXPECT_EQ(input.pendingReportsForTest(), 0);
}

TEST(InputManagerButtons, UnregisteredNamesReadFalseAndIgnoreReports) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  input.AddButton("Run");

  input.SetButton("Pause", true);
  input.SetButton("run", true);  // names are case-sensitive
  // Unknown names are dropped on the call itself, not filtered out later, so nothing is waiting
  // here.
  EXPECT_EQ(input.pendingReportsForTest(), 0);
  world.Frames(1);
  for (const char* name : {"Pause", "run"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(input.GetButton(name));
    EXPECT_FALSE(input.GetButtonDown(name));
    EXPECT_FALSE(input.GetButtonUp(name));
  }
  EXPECT_FALSE(input.GetButton("Run"));

  // The lost report does not surface once the name is registered.
  input.AddButton("Pause");
  // Gives a report that had been kept for "Pause" the chance to be applied now that the name
  // exists.
  world.Frames(1);
  EXPECT_FALSE(input.GetButton("Pause"));
  EXPECT_FALSE(input.GetButtonDown("Pause"));
}

TEST(InputManagerButtons, RegisteringTwiceKeepsOneEntryAndItsState) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  input.AddButton("Use");
  input.SetButton("Use", true);
  world.Frames(1);
  // Adding the name again while the button is held must neither duplicate the entry nor reset it
  // to released.
  input.AddButton("Use");
  EXPECT_EQ(input.buttons, std::vector<std::string>{"Use"});
  EXPECT_TRUE(input.GetButton("Use"));
}

TEST(InputManagerButtons, LateSetButtonAppliesOneStateWithItsEdges) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  input.AddButton("Quit");
  // Skips the waiting queue: state and edge change during the call, so no frame is run in this
  // test.
  input.LateSetButton("Quit", true);
  EXPECT_TRUE(input.GetButton("Quit"));
  EXPECT_TRUE(input.GetButtonDown("Quit"));
  input.LateSetButton("Quit", false);
  EXPECT_FALSE(input.GetButton("Quit"));
  EXPECT_TRUE(input.GetButtonUp("Quit"));
  input.LateSetButton("Nope", true);  // ignored
  EXPECT_FALSE(input.GetButton("Nope"));
}

TEST(InputManagerButtons, ButtonHandleRegistersReportsAndReads) {
  InputWorld world;
  const InputManager::Button look("Look Behind");
  // Both handles refer to one entry, so a report through either is seen through the other.
  const InputManager::Button sameName("Look Behind");
  InputManager& input = InputManager::Instance();
  EXPECT_EQ(input.buttons, std::vector<std::string>{"Look Behind"});

  look.Set(true);
  // A handle follows the same delay as SetButton: the report is waiting and the state has not
  // changed yet.
  EXPECT_FALSE(sameName.Get());
  world.Frames(1);
  EXPECT_TRUE(sameName.Get());
  EXPECT_TRUE(input.GetButtonDown("Look Behind"));
  // The release may come from a different handle than the press, because reports belong to the
  // name and not to the handle.
  sameName.Set(false);
  world.Frames(1);
  EXPECT_FALSE(look.Get());
  EXPECT_TRUE(input.GetButtonUp("Look Behind"));
}

}  // namespace
}  // namespace orbel::test
