/*
 * Checks how key bindings are created, read from a text file and reported on when lines are wrong,
 * and how input names map to inputs and back. The file tests prepare the scratch data folder, call
 * LoadOrCreate and then look at three things: the bindings returned, the problems reported and the
 * file on disk. An existing file must come out of a load unchanged, whether it was good, partly
 * wrong or unreadable.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputWorld.h"
#include "engine/core/Storage.h"
#include "input/KeyBindings.h"

namespace orbel::test {
namespace {

using eng::KeyCode;
using Input = KeyBindings::Input;

// The second member is the wheel direction, which is 0 for a key; wheel inputs use kNone with +1
// or -1 instead.
Input Key(KeyCode k) {
  return Input{k, 0};
}

// Binary mode keeps line endings as they are on disk, so the comparison covers the exact text. A
// file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes through the full action list, so an action missing from one side is noticed. The lists are
// compared in order, and the trace names the action that differs.
void ExpectSameBindings(const KeyBindings& a, const KeyBindings& b) {
  for (const std::string& action : KeyBindings::Actions()) {
    SCOPED_TRACE(action);
    EXPECT_EQ(a.InputsOf(action), b.InputsOf(action));
  }
}

TEST(KeyBindingsFile, FirstRunWritesTheDefaultsAndReadsThemBack) {
  InputWorld w;
  eng::Storage& storage = w.engine.storage();
  const std::filesystem::path file = std::filesystem::path(storage.dataDir()) / "bindings.txt";
  // Without this the load might take the reading path, and nothing would show that the defaults
  // get written.
  ASSERT_FALSE(std::filesystem::exists(file));

  std::vector<std::string> report;
  const KeyBindings first = KeyBindings::LoadOrCreate(storage, "bindings.txt", &report);
  EXPECT_TRUE(report.empty());
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string written = FileText(file);
  EXPECT_EQ(written, KeyBindings::Defaults().ToText());
  // The newlines at both ends pin the whole line, so an extra input before or after would fail the
  // search.
  EXPECT_NE(written.find("\nRun = LeftShift, RightShift, GamepadLeftShoulder, GamepadLeftStick\n"),
            std::string::npos);
  EXPECT_NE(written.find("\nNext Item = WheelDown, GamepadDpadRight\n"), std::string::npos);
  ExpectSameBindings(first, KeyBindings::Defaults());

  // The next start reads the file, and reads every line of it cleanly.
  const KeyBindings second = KeyBindings::LoadOrCreate(storage, "bindings.txt", &report);
  EXPECT_TRUE(report.empty());
  ExpectSameBindings(second, KeyBindings::Defaults());
  // No temp file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(storage.dataDir()))
    ++files;
  EXPECT_EQ(files, 1);
}

TEST(KeyBindingsFile, APlayersEditsAreReadAndNeverOverwritten) {
  InputWorld w;
  eng::Storage& storage = w.engine.storage();
  // Mixes a Windows line ending, a lower-case key name and a comment after the value; all must be
  // read without a report.
  const std::string edited = "Jump = J, GamepadY\r\nUse = g  # lower case is fine\n";
  ASSERT_TRUE(storage.WriteText("bindings.txt", edited));

  std::vector<std::string> report;
  const KeyBindings b = KeyBindings::LoadOrCreate(storage, "bindings.txt", &report);
  EXPECT_TRUE(report.empty());
  EXPECT_EQ(b.InputsOf("Jump"), (std::vector<Input>{Key(KeyCode::kJ), Key(KeyCode::kGamepadY)}));
  EXPECT_EQ(b.InputsOf("Use"), std::vector<Input>{Key(KeyCode::kG)});
  // Actions the file leaves out keep their defaults.
  EXPECT_EQ(b.InputsOf("Pause"), KeyBindings::Defaults().InputsOf("Pause"));
  // The exact text has to survive, including the "\r\n" and the comment, which writing the parsed
  // bindings back would lose.
  EXPECT_EQ(*storage.ReadText("bindings.txt"), edited);
}

TEST(KeyBindingsFile, BadLinesAreReportedWithFileAndLineAndSkipped) {
  InputWorld w;
  eng::Storage& storage = w.engine.storage();
  const std::string text =
      "# my controls\n"              // 1
      "Run = LeftShift\n"            // 2
      "Jump Space\n"                 // 3: no '='
      "Jmp = Space\n"                // 4: no such action
      "Action = E, Shfit, Mouse0\n"  // 5: one unknown key; E and Mouse0 still count
      "\n"                           // 6
      "Look Behind =\n"              // 7: unbound on purpose, not a problem
      "Run = RightShift\n"           // 8: a second line for Run
      " = Q\n"                       // 9: no action name
      "Jump = Spcae\n";              // 10: nothing known: Jump keeps its binding
  ASSERT_TRUE(storage.WriteText("bindings.txt", text));

  std::vector<std::string> report;
  const KeyBindings b = KeyBindings::LoadOrCreate(storage, "bindings.txt", &report);
  const std::string file = storage.Resolve("bindings.txt")->string();

  struct Expected {
    int line;
    const char* says;
  };
  // Listed in file order, as the report must be. These are fragments to search for; the file and
  // line prefix is checked separately in the loop.
  const std::vector<Expected> expected = {
      {3, "expected \"Action = Input, Input, ...\", found \"Jump Space\""},
      {4, "unknown action \"Jmp\"; the actions are Run, Look Behind, Jump"},
      {5, "unknown input \"Shfit\" for Action; expected a key name"},
      {8, "Run is already bound on line 2; this line replaces it"},
      {9, "unknown action \"\""},
      {10, "unknown input \"Spcae\" for Jump"},
  };
  // Has to stop the test on a mismatch, because the loop indexes the report by position.
  ASSERT_EQ(report.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(report[i]);
    const std::string prefix = file + ":" + std::to_string(expected[i].line) + ": ";
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(report[i].rfind(prefix, 0), 0u);
    EXPECT_NE(report[i].find(expected[i].says), std::string::npos);
  }

  EXPECT_EQ(b.InputsOf("Run"), std::vector<Input>{Key(KeyCode::kRightShift)});
  EXPECT_EQ(b.InputsOf("Action"), (std::vector<Input>{Key(KeyCode::kE), Key(KeyCode::kMouse0)}));
  EXPECT_TRUE(b.InputsOf("Look Behind").empty());
  // The skipped lines changed nothing.
  EXPECT_EQ(b.InputsOf("Jump"), KeyBindings::Defaults().InputsOf("Jump"));
  EXPECT_EQ(b.InputsOf("Use"), KeyBindings::Defaults().InputsOf("Use"));
  EXPECT_EQ(*storage.ReadText("bindings.txt"), text);
}

TEST(KeyBindingsFile, AnUnreadableFileFallsBackToTheDefaultsAndIsLeftAlone) {
  InputWorld w;
  eng::Storage& storage = w.engine.storage();
  // The path exists but cannot be read as text, so this must not be taken for a first run in which
  // the defaults are written out.
  ASSERT_TRUE(storage.CreateFolder("bindings.txt"));  // a folder where the file should be

  std::vector<std::string> report;
  const KeyBindings b = KeyBindings::LoadOrCreate(storage, "bindings.txt", &report);
  // Stops the test if the report is empty, since the next line reads its first entry.
  ASSERT_EQ(report.size(), 1u);
  EXPECT_NE(report[0].find("bindings.txt: could not read the bindings"), std::string::npos);
  ExpectSameBindings(b, KeyBindings::Defaults());
  EXPECT_TRUE(std::filesystem::is_directory(*storage.Resolve("bindings.txt")));
}

TEST(KeyBindingsNames, EveryInputNameRoundTrips) {
  // Starts at 1, leaving out code 0; "None" is checked below as a name that is not accepted.
  for (int k = 1; k < eng::kKeyCodeCount; ++k) {
    const Input in = Key(static_cast<KeyCode>(k));
    // InputFromName returns an optional, and an empty one never equals an input, so an
    // unrecognised name fails here as well.
    EXPECT_EQ(KeyBindings::InputFromName(KeyBindings::InputName(in)), in);
  }
  // Names are matched without regard to case, as the lower-case spelling shows.
  EXPECT_EQ(KeyBindings::InputFromName("wheelup"), (Input{KeyCode::kNone, +1}));
  EXPECT_EQ(KeyBindings::InputFromName("WheelDown"), (Input{KeyCode::kNone, -1}));
  EXPECT_FALSE(KeyBindings::InputFromName("None").has_value());
  EXPECT_FALSE(KeyBindings::InputFromName("Shfit").has_value());
}

}  // namespace
}  // namespace orbel::test
