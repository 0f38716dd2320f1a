/*
 * Checks what the four desktop input components list through Inspect after a bindings file with
 * one good and one bad line has been loaded. The components sit on one object, a single frame
 * makes the feed read the file, and each component then fills a sink of its own. Names are
 * compared for all four, and text for one binding and one reported problem.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsWorld.h"
#include "engine/core/Inspect.h"
#include "engine/core/Storage.h"
#include "input/DesktopInput.h"
#include "input/PointerLock.h"
#include "input/QuizKeyboard.h"
#include "input/TouchControlsSwitch.h"

namespace orbel::test {
namespace {

/// Keeps field names in the order given, and the text of string fields.
class TextSink : public eng::FieldSink {
 public:
  std::vector<std::string> names;
  std::map<std::string, std::string> text;
  void Field(std::string_view n, bool) override { names.emplace_back(n); }
  void Field(std::string_view n, int) override { names.emplace_back(n); }
  void Field(std::string_view n, float) override { names.emplace_back(n); }
  // Strings are the one type whose value is kept as well, because bindings and problems are
  // reported as text.
  void Field(std::string_view n, const std::string& v) override {
    names.emplace_back(n);
    text[std::string(n)] = v;
  }
  void Field(std::string_view n, const glm::vec3&) override { names.emplace_back(n); }
  void Field(std::string_view n, const std::vector<int>&) override { names.emplace_back(n); }
  void Reference(std::string_view n, const eng::GameObject*) override { names.emplace_back(n); }
};

// The script runner's `expect Object.Component.field` reads these names.
TEST(DesktopInspect, FieldsAreListedUnderTheirOwnNames) {
  ControlsWorld w;
  eng::GameObject& o = w.engine.CreateObject("Desktop");
  auto& desktop = o.AddComponent<DesktopInput>();
  auto& lock = o.AddComponent<PointerLock>();
  auto& quiz = o.AddComponent<QuizKeyboard>();
  auto& controls = o.AddComponent<TouchControlsSwitch>();
  // Written after the components are added but before the first frame, which is when the feed
  // reads it.
  ASSERT_TRUE(w.engine.storage().WriteText("bindings.txt", "Jump = Space, GamepadB\nOops\n"));
  w.Frames(1);

  TextSink d;
  desktop.Inspect(d);
  std::vector<std::string> expected = {"bindingsFile", "gc", "lookScale", "stickDeadZone"};
  // Taken from the action list itself, so a new action extends the expectation in the right place
  // without an edit here.
  for (const std::string& action : KeyBindings::Actions())
    expected.push_back("bindings." + action);
  // Index 0 alone, since "Oops" is the one line that cannot be read.
  expected.push_back("bindingProblems[0]");
  EXPECT_EQ(d.names, expected);
  // The binding comes back in the notation of the file. If a name were missing, operator[] would
  // give an empty string and both text checks would fail.
  EXPECT_EQ(d.text["bindings.Jump"], "Space, GamepadB");
  EXPECT_NE(d.text["bindingProblems[0]"].find("bindings.txt:2: expected"), std::string::npos);

  TextSink l, q, c;
  lock.Inspect(l);
  quiz.Inspect(q);
  controls.Inspect(c);
  EXPECT_EQ(l.names, (std::vector<std::string>{"gc", "locked"}));
  EXPECT_EQ(q.names, (std::vector<std::string>{"quiz"}));
  EXPECT_EQ(c.names, (std::vector<std::string>{"controls", "stickThreshold", "touchMode"}));
}

}  // namespace
}  // namespace orbel::test
