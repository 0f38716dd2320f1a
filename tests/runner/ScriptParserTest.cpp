/*
 * Checks the text format of test scripts by feeding short sources to ScriptParser and comparing
 * the commands or error messages that come back. A good source yields a Script with an optional
 * scene and a list of commands, while a bad one yields no Script and fills the caller's error
 * list. Most checks go through two helpers: Parse takes a whole text, and ParseOne builds on it
 * for a line that must give exactly one command. The tables hold one script line per row and run
 * under SCOPED_TRACE, so a failure shows the line it came from.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runner/ScriptParser.h"

namespace orbel {
namespace {

using ::testing::HasSubstr;

// The made-up file name is what error messages start with, so the tests below look for prefixes
// such as "test.orbel:4: ".
std::optional<Script> Parse(const std::string& text, std::vector<std::string>& errors) {
  return ScriptParser::ParseText(text, "test.orbel", errors);
}

// Returns a default command after recording a failure, because a fatal ASSERT cannot be used in a
// function that returns a value. The caller's loop therefore goes on to its next row.
ScriptCommand ParseOne(const std::string& line) {
  std::vector<std::string> errors;
  auto script = Parse(line, errors);
  EXPECT_TRUE(script.has_value()) << line << ": " << (errors.empty() ? "" : errors.front());
  // Checked before front() is called, since a script with no commands has no first element. A
  // source holding just a scene line would also end here, because the scene is not stored as a
  // command.
  if (!script || script->commands.size() != 1) {
    ADD_FAILURE() << line << ": expected one command";
    return {};
  }
  return script->commands.front();
}

// The defaults are compared too, so a row that leaves out frames or value still demands 0 there.
struct GoodLine {
  const char* line;
  CommandKind kind;
  const char* name = "";
  int frames = 0;
  float value = 0.0f;
};

TEST(ScriptParserTest, GoodLines) {
  // A bare number is a count of frames, while an "s" suffix means seconds at 60 frames each: 2.5s
  // gives 150 and 0.5s gives 30. A # starts a comment except inside quotes. Unquoted names keep
  // their inner spaces, and log keeps quotes that sit inside its text.
  const GoodLine cases[] = {
      {"press Action", CommandKind::kPress, "Action"},
      {"release \"Look Behind\"", CommandKind::kRelease, "Look Behind"},
      {"hold Run 2.5s", CommandKind::kHold, "Run", 150},
      {"hold Run 12", CommandKind::kHold, "Run", 12},
      {"axis Horizontal -1", CommandKind::kAxis, "Horizontal", 0, -1.0f},
      {"axis \"Mouse X\" 0.25", CommandKind::kAxis, "Mouse X", 0, 0.25f},
      {"wait 10", CommandKind::kWait, "", 10},
      {"wait 0.5s   # half a second", CommandKind::kWait, "", 30},
      {"wait 0", CommandKind::kWait, "", 0},
      {"type 12", CommandKind::kType, "12"},
      {"type \"a # b\"", CommandKind::kType, "a # b"},
      {"submit", CommandKind::kSubmit},
      {"click AnswerButton", CommandKind::kClick, "AnswerButton"},
      {"face Notebook (3)", CommandKind::kFace, "Notebook (3)"},
      {"dump \"Notebook (3)\"", CommandKind::kDump, "Notebook (3)"},
      {"dump Demo  Watcher", CommandKind::kDump, "Demo  Watcher"},
      {"log two  words", CommandKind::kLog, "two  words"},
      {"log say \"hi\" twice", CommandKind::kLog, "say \"hi\" twice"},
      {"log", CommandKind::kLog, ""},
      {"  quit  ", CommandKind::kQuit},
  };
  for (const GoodLine& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptCommand command = ParseOne(c.line);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.frames, c.frames);
    EXPECT_FLOAT_EQ(command.value, c.value);
    // Line numbers start at 1, not 0.
    EXPECT_EQ(command.line, 1);
  }
}

TEST(ScriptParserTest, KeysTouchesAndPlacing) {
  ScriptCommand key = ParseOne("key down escape");
  EXPECT_EQ(key.kind, CommandKind::kKeyDown);
  EXPECT_EQ(key.key, eng::KeyCode::kEscape);
  EXPECT_EQ(ParseOne("key tap W").kind, CommandKind::kKeyTap);

  ScriptCommand touch = ParseOne("touch move 2 100 200.5");
  EXPECT_EQ(touch.kind, CommandKind::kTouchMove);
  EXPECT_EQ(touch.finger, 2);
  EXPECT_FLOAT_EQ(touch.position.x, 100.0f);
  EXPECT_FLOAT_EQ(touch.position.y, 200.5f);
  EXPECT_EQ(ParseOne("touch up 2").kind, CommandKind::kTouchUp);

  // The last number is split off as the distance, giving 2.5 here, while "(3)" stays in the name
  // because of its brackets.
  ScriptCommand near = ParseOne("place near Notebook (3) 2.5");
  EXPECT_EQ(near.name, "Notebook (3)");
  // Must be an ASSERT, as reading an empty optional on the next line would be undefined behaviour.
  ASSERT_TRUE(near.distance.has_value());
  EXPECT_FLOAT_EQ(*near.distance, 2.5f);
  // A name that ends in a number is quoted so the number stays part of it.
  ScriptCommand quoted = ParseOne("place near \"Desk 4\"");
  EXPECT_EQ(quoted.name, "Desk 4");
  EXPECT_FALSE(quoted.distance.has_value());
}

TEST(ScriptParserTest, Expectations) {
  struct Case {
    const char* line;
    Expectation::Subject subject;
    const char* object;
    const char* component;
    const char* field;
    CompareOp op;
    ScriptValue::Kind kind;
  };
  using S = Expectation::Subject;
  using K = ScriptValue::Kind;
  // Quotes let an object name contain dots, as in "a.b", and the field keeps its own dots and
  // index, as in position.y or buttons[0]. The active, scene and time forms leave the parts they
  // do not use empty.
  const Case cases[] = {
      {"expect Player.PlayerScript.stamina < 100", S::kField, "Player", "PlayerScript", "stamina",
       CompareOp::kLess, K::kNumber},
      {"expect Notebook (3).NotebookScript.up == true", S::kField, "Notebook (3)", "NotebookScript",
       "up", CompareOp::kEqual, K::kBool},
      {"expect \"a.b\".Transform.position.y >= -2", S::kField, "a.b", "Transform", "position.y",
       CompareOp::kGreaterEqual, K::kNumber},
      {"expect IM.InputManager.buttons[0] != \"Run\"", S::kField, "IM", "InputManager",
       "buttons[0]", CompareOp::kNotEqual, K::kString},
      {"expect Cam.CameraScript.player == null", S::kField, "Cam", "CameraScript", "player",
       CompareOp::kEqual, K::kNull},
      {"expect Gate.active == false", S::kActive, "Gate", "", "", CompareOp::kEqual, K::kBool},
      {"expect scene == \"Results\"", S::kScene, "", "", "", CompareOp::kEqual, K::kString},
      {"expect time.timeScale == 0", S::kTime, "", "", "timeScale", CompareOp::kEqual, K::kNumber},
      {"expect time.unscaledTime >= 2", S::kTime, "", "", "unscaledTime", CompareOp::kGreaterEqual,
       K::kNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Expectation e = ParseOne(c.line).expect;
    EXPECT_EQ(e.subject, c.subject);
    EXPECT_EQ(e.object, c.object);
    EXPECT_EQ(e.component, c.component);
    EXPECT_EQ(e.field, c.field);
    EXPECT_EQ(e.op, c.op);
    // Compares the kind of value alone; the number, text or flag itself is not checked here.
    EXPECT_EQ(e.value.kind, c.kind);
  }
}

TEST(ScriptParserTest, BadLinesNameTheirLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each message is a fragment, so the wording around it may change freely. Some rows are near
  // misses of good lines: "wait 2.5" lacks the "s" and is no whole frame count, and "hold Run
  // 0.001s" comes to 0.06 of a frame, although "wait 0" is accepted.
  const Case cases[] = {
      {"jump", "unknown command \"jump\""},
      {"wait", "expected a duration"},
      {"wait ten", "not \"ten\""},
      {"wait 2.5", "not \"2.5\""},
      {"wait -3", "negative"},
      {"hold Run", "expected a duration"},
      {"hold Run 0.001s", "at least one frame"},
      {"axis Horizontal left", "expected a number for the axis value"},
      {"press", "expected a button name"},
      {"press A B", "unexpected \"B\""},
      {"key down Hyper", "unknown key \"Hyper\""},
      {"key press W", "expected down, up or tap"},
      {"touch down 0 100", "expected the y position"},
      {"touch down -1 1 2", "expected a finger id"},
      {"touch up 0 5", "unexpected \"5\""},
      {"click", "expected an object name"},
      {"click \"unclosed", "a quote is not closed"},
      {"dump \"A\" B", "one pair of quotes"},
      {"place Player", "expected near"},
      {"place near X 0", "above 0"},
      {"expect Player.PlayerScript.stamina", "expected a comparison"},
      {"expect Player.PlayerScript.stamina ==", "expected a value after =="},
      {"expect Player.PlayerScript.name == Bob", "\"quoted string\""},
      {"expect Player.PlayerScript.flag < true", "< compares numbers only"},
      {"expect Player == 1", "expected OBJECT.Component.field"},
      {"expect Player.PlayerScript == 1", "expected Component.field"},
      {"expect Player.active == 1", "active is compared with true or false"},
      {"expect scene == Results", "\"quoted string\""},
      {"expect scene == 3", "the scene is compared with a \"quoted name\""},
      {"expect time.speed == 1", "expected time.timeScale, time.time, time.unscaledTime or"},
      {"expect time.timeScale == true", "the clock is compared with a number"},
      {"submit now", "unexpected \"now\""},
      {"quit 0", "unexpected \"0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Declared inside the loop so that messages from one row cannot count towards the next.
    std::vector<std::string> errors;
    // Two good lines first: the message must carry the bad line's own number.
    const auto script = Parse(std::string("log a\n\nwait 1\n") + c.line + "\n", errors);
    EXPECT_FALSE(script.has_value());
    // Guards front() below, and on failure leaves the whole test, so later rows are not tried.
    ASSERT_EQ(errors.size(), 1u);
    // The blank second line counts, which puts the bad line at 4. The colon and space after it
    // stop a number such as 40 from matching.
    EXPECT_THAT(errors.front(), HasSubstr("test.orbel:4: "));
    EXPECT_THAT(errors.front(), HasSubstr(c.message));
  }
}

TEST(ScriptParserTest, EveryBadLineIsReported) {
  std::vector<std::string> errors;
  EXPECT_FALSE(Parse("wait x\r\npress Action\r\nfly\r\n", errors).has_value());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("test.orbel:1: "));
  EXPECT_THAT(errors[1], HasSubstr("test.orbel:3: unknown command \"fly\""));
}

TEST(ScriptParserTest, SceneOnlyAsTheFirstCommand) {
  std::vector<std::string> errors;
  // Comments and blank lines may come before the scene, as they are not commands. The scene goes
  // into its own field, leaving wait as the single command, still numbered 4 as in the source.
  auto script = Parse("# a comment\n\nscene \"Main Menu\"\nwait 1\n", errors);
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(script->scene, "Main Menu");
  ASSERT_EQ(script->commands.size(), 1u);
  EXPECT_EQ(script->commands[0].line, 4);

  // Refused for its position, since a wait comes before it.
  EXPECT_FALSE(Parse("wait 1\nscene School\n", errors).has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("test.orbel:2: scene must be the first command"));
}

TEST(ScriptParserTest, ByteOrderMarkIsSkipped) {
  std::vector<std::string> errors;
  // The three bytes are the UTF-8 byte order mark; left in place they would become part of the
  // first word. The hex escape ends at "s" because that is no hex digit, so text starting with a
  // to f would need a split literal here.
  auto script = Parse("\xEF\xBB\xBFscene Sandbox\nwait 1\n", errors);
  // The streamed message is evaluated only if the assertion fails, so front() is not called on the
  // empty list of a good parse.
  ASSERT_TRUE(script.has_value()) << errors.front();
  EXPECT_EQ(script->scene, "Sandbox");
}

TEST(ScriptParserTest, EmptyScriptIsFine) {
  std::vector<std::string> errors;
  // An empty text gives a Script without commands, which callers can tell apart from the empty
  // optional of a failed parse.
  auto script = Parse("", errors);
  ASSERT_TRUE(script.has_value());
  EXPECT_TRUE(script->commands.empty());
  EXPECT_TRUE(errors.empty());
}

TEST(ScriptParserTest, MissingFileIsNamed) {
  std::vector<std::string> errors;
  // A file that cannot be opened is reported through the same error list as a syntax error, with
  // the path in the message.
  EXPECT_FALSE(ScriptParser::ParseFile("/no/such/dir/walk.orbel", errors).has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("/no/such/dir/walk.orbel"));
  EXPECT_THAT(errors[0], HasSubstr("cannot open"));
}

}  // namespace
}  // namespace orbel
