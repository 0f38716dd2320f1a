
/*
 * Exercises the script runner end to end: each test feeds a short script as text to the parser,
 * runs it against a real engine holding a small hand-built scene, and then checks the status, the
 * failure text, the printed output or the scene itself. A Probe component in that scene records
 * the input it sees once per frame, so an entry's index tells which frame a scripted command first
 * took effect in. The engine and the output stream last for a whole test while the runner is
 * replaced on each run, so a second script in the same test starts from the scene state the first
 * one left.
 */
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Devices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "input/InputManager.h"
#include "player/PlayerScript.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"
#include "support/TempDir.h"

namespace orbel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

/// What one frame's Update saw.
struct Seen {
  // Held stays true for as long as the button is pressed, while down is true only in the first
  // frame that reads it as held. Tests compare the two as pairs to pin the exact frame of a press.
  bool actionHeld = false;
  bool actionDown = false;
  bool jumpHeld = false;
  bool jumpDown = false;
  bool runHeld = false;
  float horizontal = 0.0f;
  // Read straight from the devices and not through the InputManager, so it shows key commands
  // without the button delay.
  bool keyW = false;
  int touches = 0;
};

/// Lists fields of every kind and writes down what the input looked like in each frame.
class Probe final : public eng::Component, public eng::Inspectable {
 public:
  // Raised by the CountButton listener; scripts read it back as Probe.Probe.clicks, object name
  // first and component type second.
  int clicks = 0;
  float speed = 2.5f;
  bool flag = true;
  std::string label = "probe";
  glm::vec3 offset{1.0f, 2.0f, 3.0f};
  std::vector<int> list{4, 5};
  eng::Ref<eng::GameObject> target;
  // Never assigned, so it gives the dump and the expectations a null reference to work on.
  eng::Ref<eng::GameObject> nothing;

  // One entry per Update, so seen[0] is frame 1 and the size equals the number of frames run since
  // the scene was loaded.
  std::vector<Seen> seen;
  std::vector<std::string> submitted;

  // The order of these calls is part of what is tested: the dump must keep it, and the message for
  // an unknown field lists the names starting with clicks and speed. Adding or moving a field
  // means updating those expectations.
  void Inspect(eng::FieldSink& sink) const override {
    sink.Field("clicks", clicks);
    sink.Field("speed", speed);
    sink.Field("flag", flag);
    sink.Field("label", label);
    sink.Field("offset", offset);
    sink.Field("list", list);
    // References go through their own call with a raw pointer; they come out as the object's name,
    // or as null for an empty one.
    sink.Reference("target", target.get());
    sink.Reference("nothing", nothing.get());
  }

 protected:
  void Update() override {
    InputManager& input = InputManager::Instance();
    Seen s;
    s.actionHeld = input.GetButton("Action");
    s.actionDown = input.GetButtonDown("Action");
    s.jumpHeld = input.GetButton("Jump");
    s.jumpDown = input.GetButtonDown("Jump");
    s.runHeld = input.GetButton("Run");
    s.horizontal = input.GetAxis("Horizontal");
    s.keyW = engine().devices().GetKey(eng::KeyCode::kW);
    s.touches = engine().devices().touchCount();
    seen.push_back(s);
    // Lets a script make the game itself quit, as opposed to the script's own quit command, so
    // that the runner's handling of both can be told apart.
    if (input.GetButton("Quit"))
      engine().application().Quit();
  }
};

/// Not inspectable: dumps list it by type only.
class Plain final : public eng::Component {};

/// Reports "Jump" in its first frame, the way an on-screen button reports a press.
class FakeJumpButton final : public eng::Component {
 protected:
  // Registering here puts "Jump" at index 0 of the manager's lists. A later "press Action"
  // therefore lands at index 1, which the button state test relies on.
  void Awake() override { InputManager::Instance().AddButton("Jump"); }
  void Update() override {
    // Reports once only; the button then stays held because nothing releases it.
    if (!reported_)
      InputManager::Instance().SetButton("Jump", true);
    reported_ = true;
  }

 private:
  bool reported_ = false;
};

// Creates an image under the parent. With anchors and pivot all at zero, the anchored position is
// the box's own minimum corner measured from the parent's, so a corner of {100, 100} with size
// {200, 80} covers x 100 to 300 and y 100 to 180.
eng::GameObject& UiBox(eng::Scene& scene, eng::GameObject& parent, const char* name,
                       glm::vec2 corner, glm::vec2 size) {
  eng::GameObject& o = scene.CreateObject(name);
  o.transform().SetParent(&parent.transform());
  auto& r = o.AddComponent<eng::RectTransform>();
  r.anchorMin = r.anchorMax = glm::vec2(0.0f);
  r.pivot = glm::vec2(0.0f);
  r.anchoredPosition = corner;
  r.sizeDelta = size;
  o.AddComponent<eng::Image>();
  return o;
}

// Fills the scene for all tests here. Names, positions and creation order are all relied on by the
// expectations below, so a change here can shift object numbering, stacking or component lists.
void BuildTestScene(eng::Scene& scene) {
  scene.CreateObject("InputManager").AddComponent<InputManager>();

  eng::GameObject& player = scene.CreateObject("Player");
  player.AddComponent<eng::BoxCollider>();
  // There is no floor in this scene, so gravity is off to keep the player at height zero while
  // frames run.
  player.AddComponent<eng::RigidBody>().SetUseGravity(false);

  // The number is part of the real name and no other object shares it, which checks that a literal
  // match works for names that look like numbered copies. It sits one unit above the player so
  // that level facing can be checked too.
  eng::GameObject& notebook = scene.CreateObject("Notebook (3)");
  notebook.transform().SetPosition({0.0f, 1.0f, 10.0f});

  eng::GameObject& probeObject = scene.CreateObject("Probe");
  Probe& probe = probeObject.AddComponent<Probe>();
  probeObject.AddComponent<Plain>();
  probe.target = player;
  scene.CreateObject("Jump Button").AddComponent<FakeJumpButton>();

  scene.CreateObject("Hidden").SetActive(false);
  // Three objects with one name, at x = 0, 1 and 2, with the middle one inactive. Position
  // identifies which copy a lookup returned.
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& desk = scene.CreateObject("Desk");
    desk.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
    desk.SetActive(i != 1);
  }

  eng::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<eng::Canvas>();
  canvas.AddComponent<eng::RectTransform>();
  eng::GameObject& button = UiBox(scene, canvas, "CountButton", {100, 100}, {200, 80});
  // The listener holds a reference to the probe, so the probe has to stay alive for as long as the
  // button can be clicked.
  button.AddComponent<eng::Button>().onClick.AddListener([&probe] { ++probe.clicks; });
  eng::GameObject& answer = UiBox(scene, canvas, "Answer", {400, 100}, {300, 40});
  answer.AddComponent<eng::InputField>().onSubmit.AddListener(
      [&probe](const std::string& text) { probe.submitted.push_back(text); });
  UiBox(scene, canvas, "Covered", {800, 100}, {100, 100}).AddComponent<eng::Button>();
  // Spans 750 to 950 by 50 to 250 and so encloses "Covered" at 800 to 900 by 100 to 200. It is
  // created after it as a later sibling, which puts it on top and makes it take the click.
  UiBox(scene, canvas, "Cover", {750, 50}, {200, 200});
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // Config reads dir_ while the engine is being built, which works because dir_ is declared before
  // engine and is thus initialised first.
  ScriptRunnerTest() : engine(Config(dir_)) {
    engine.scenes().Register("RunnerTest", BuildTestScene);
    EXPECT_TRUE(engine.LoadSceneNow("RunnerTest"));
  }

  /// Parses and runs a script; returns the runner's status.
  int Run(const std::string& text) {
    std::vector<std::string> errors;
    auto script = ScriptParser::ParseText(text, "t.orbel", errors);
    EXPECT_TRUE(script.has_value()) << (errors.empty() ? "" : errors.front());
    // The fatal ASSERT macros need a function that returns void, so a parse error is recorded by
    // the EXPECT above and ended with -1, a value that matches neither of the statuses 0 and 1 the
    // tests compare with.
    if (!script)
      return -1;
    // A fresh runner resets failure, checksPassed and framesRun for each script, whereas the
    // engine and the text in out carry over.
    runner = std::make_unique<ScriptRunner>(engine, out);
    return runner->Run(*script);
  }

  // Dereferences without a check, so this and Object below are only for things the scene is known
  // to contain.
  Probe& probe() { return *engine.FindComponent<Probe>(); }
  eng::GameObject& Object(const char* name) { return *ScriptRunner::FindObject(engine, name); }

 private:
  using TempDir = eng::test::TempDir;

  static eng::EngineConfig Config(const TempDir& dir) {
    eng::EngineConfig config;
    config.dataDir = dir.path();
    // A fixed seed keeps engine randomness the same from run to run.
    config.seed = 3;
    return config;
  }

  // Must stay above engine: members are destroyed in reverse order, so the engine is gone before
  // its data folder is.
  TempDir dir_;

 protected:
  eng::Engine engine;
  std::ostringstream out;
  std::unique_ptr<ScriptRunner> runner;
};

// ---- virtual input ------------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, PressReadsLikeAnOnScreenButtonsReport) {
  ASSERT_EQ(Run("press Action\nwait 3\nrelease Action\nwait 2\n"), 0);
  ASSERT_EQ(probe().seen.size(), 5u);
  std::vector<std::pair<bool, bool>> action;
  std::vector<std::pair<bool, bool>> jump;
  for (const Seen& s : probe().seen) {
    action.emplace_back(s.actionHeld, s.actionDown);
    jump.emplace_back(s.jumpHeld, s.jumpDown);
  }
  // Reported before frame 1, applied at its end: held from frame 2, down in frame 2 only; the
  // release reported before frame 4 reads in frame 5.
  EXPECT_THAT(action,
              ElementsAre(std::pair(false, false), std::pair(true, true), std::pair(true, false),
                          std::pair(true, false), std::pair(false, false)));
  // The button control reported in frame 1: the same frames see it.
  EXPECT_EQ(std::vector(action.begin(), action.begin() + 3),
            std::vector(jump.begin(), jump.begin() + 3));
}

TEST_F(ScriptRunnerTest, PressShowsInTheStateAfterOneFrame) {
  // The first expectations run before any frame: the name is already registered, but the state is
  // still false. The first wait applies the report, and the second one clears the down flag again.
  EXPECT_EQ(Run("press Action\n"
                "expect InputManager.InputManager.buttons[0] == \"Jump\"\n"
                "expect InputManager.InputManager.buttons[1] == \"Action\"\n"
                "expect InputManager.InputManager.buttonsStates[1] == false\n"
                "wait 1\n"
                "expect InputManager.InputManager.buttonsStates[1] == true\n"
                "expect InputManager.InputManager.buttonsDown[1] == true\n"
                "wait 1\n"
                "expect InputManager.InputManager.buttonsDown[1] == false\n"),
            0)
      << runner->failure();
}

TEST_F(ScriptRunnerTest, HoldKeepsTheButtonForItsTime) {
  ASSERT_EQ(Run("hold Run 0.5s\nwait 3\n"), 0);
  // Half a second is 30 frames at 60 per second, and the wait adds 3.
  EXPECT_EQ(runner->framesRun(), 33);
  int held = 0;
  for (const Seen& s : probe().seen)
    held += s.runHeld ? 1 : 0;
  // The press shows one frame late and so does the release, so the held frames are 2 to 31: still
  // 30, with the first and the last of the 33 frames outside.
  EXPECT_EQ(held, 30);  // half a second of frames
  EXPECT_FALSE(probe().seen.front().runHeld);
  EXPECT_FALSE(probe().seen.back().runHeld);
}

TEST_F(ScriptRunnerTest, ReleaseInTheSameGapAsThePressIsRefused) {
  // The manager would keep the press and drop the release: the button would stay held.
  EXPECT_EQ(Run("wait 1\npress Action\nrelease Action\n"), 1);
  EXPECT_THAT(runner->failure(),
              HasSubstr("t.orbel:3: \"Action\" was pressed after the last frame"));
  // One frame between press and release is enough to be accepted.
  EXPECT_EQ(Run("press Action\nwait 1\nrelease Action\nwait 1\n"), 0) << runner->failure();
}

TEST_F(ScriptRunnerTest, AxisIsReadAtOnceAndStays) {
  // Unlike a button, an axis value set before a frame is read in that same frame, and it holds
  // until the next axis command.
  ASSERT_EQ(Run("axis Horizontal 0.5\nwait 2\naxis Horizontal -1\nwait 1\n"), 0);
  ASSERT_EQ(probe().seen.size(), 3u);
  EXPECT_FLOAT_EQ(probe().seen[0].horizontal, 0.5f);
  EXPECT_FLOAT_EQ(probe().seen[1].horizontal, 0.5f);
  EXPECT_FLOAT_EQ(probe().seen[2].horizontal, -1.0f);
}

// ---- devices ------------------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, KeysAndTouchesReachTheDevices) {
  ASSERT_EQ(Run("key down W\ntouch down 0 10 20\nwait 2\nkey up W\ntouch up 0\nwait 2\n"), 0)
      << runner->failure();
  ASSERT_EQ(probe().seen.size(), 4u);
  EXPECT_TRUE(probe().seen[0].keyW);
  EXPECT_TRUE(probe().seen[1].keyW);
  EXPECT_FALSE(probe().seen[2].keyW);
  // A finger put down before frame 1 already counts in frame 1.
  EXPECT_EQ(probe().seen[0].touches, 1);
  EXPECT_EQ(probe().seen[2].touches, 1);  // the frame it ends in still lists it
  EXPECT_EQ(probe().seen[3].touches, 0);
}

TEST_F(ScriptRunnerTest, TouchOfAFingerThatIsNotDownFails) {
  EXPECT_EQ(Run("touch down 1 5 5\ntouch up 1\ntouch move 1 6 6\n"), 1);
  EXPECT_EQ(runner->failure(), "t.orbel:3: finger 1 is not down");
  EXPECT_EQ(Run("touch down 2 5 5\ntouch down 2 6 6\n"), 1);
  EXPECT_EQ(runner->failure(), "t.orbel:2: finger 2 is already down");
}

// ---- UI -----------------------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, ClickByNameRunsTheHandlers) {
  // No wait follows the second click, so the check also shows that the handler has run by the time
  // the click command is done.
  EXPECT_EQ(Run("click CountButton\nwait 1\nclick CountButton\nexpect Probe.Probe.clicks == 2\n"),
            0)
      << runner->failure();
  EXPECT_EQ(probe().clicks, 2);
}

TEST_F(ScriptRunnerTest, ClicksThatCannotLandFail) {
  const std::pair<const char*, const char*> cases[] = {
      {"click Hidden", "t.orbel:1: cannot click \"Hidden\": it is inactive"},
      {"click Probe", "t.orbel:1: cannot click \"Probe\": it is not a UI object"},
      {"click Covered", "t.orbel:1: cannot click \"Covered\": something else lies on top"},
      {"click Nobody", "t.orbel:1: no object named \"Nobody\" in scene \"RunnerTest\""},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    // None of these scripts waits, so the scene is the same for each case.
    EXPECT_EQ(Run(line), 1);
    EXPECT_THAT(runner->failure(), HasSubstr(message));
  }
  EXPECT_EQ(probe().clicks, 0);
}

TEST_F(ScriptRunnerTest, TypedTextAndSubmitReachTheFocusedField) {
  // The click gives the field focus; type and submit name no target and go to whichever field has
  // it.
  ASSERT_EQ(Run("click Answer\ntype 12\nsubmit\nwait 1\n"), 0) << runner->failure();
  EXPECT_THAT(probe().submitted, ElementsAre("12"));
}

// ---- checks -------------------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, ExpectationsPassAndFailWithTheirLine) {
  struct Case {
    const char* line;
    int status;
    const char* message;
  };
  // Equality on numbers has a small tolerance: 2.50001 passes as 2.5 while 2.51 does not. The
  // passing rows cover each kind of value and path, by name, index, vector part and reference; the
  // failing rows pin the message, which must show the actual value or what could be named instead.
  const Case cases[] = {
      {"expect Probe.Probe.speed == 2.5", 0, ""},
      {"expect Probe.Probe.speed == 2.50001", 0, ""},
      {"expect Probe.Probe.speed != 2.6", 0, ""},
      {"expect Probe.Probe.speed <= 2.5", 0, ""},
      {"expect Probe.Probe.clicks >= 0", 0, ""},
      {"expect Probe.Probe.label == \"probe\"", 0, ""},
      {"expect Probe.Probe.flag == true", 0, ""},
      {"expect Probe.Probe.offset.y == 2", 0, ""},
      {"expect Probe.Probe.offset[2] == 3", 0, ""},
      {"expect Probe.Probe.list[1] == 5", 0, ""},
      {"expect Probe.Probe.target == \"Player\"", 0, ""},
      {"expect Probe.Probe.nothing == null", 0, ""},
      {"expect Probe.Probe.target != null", 0, ""},
      {"expect Probe.Plain.enabled == true", 0, ""},
      {"expect Probe.active == true", 0, ""},
      {"expect Hidden.active == false", 0, ""},
      {"expect \"Notebook (3)\".Transform.position.z == 10", 0, ""},
      {"expect Notebook (3).Transform.position.y > 0.5", 0, ""},
      {"expect scene == \"RunnerTest\"", 0, ""},
      {"expect time.timeScale == 1", 0, ""},
      {"expect time.frameCount > 0", 0, ""},
      {"expect Probe.Probe.speed > 3", 1, "t.orbel:2: expected Probe.Probe.speed > 3 but was 2.5"},
      {"expect Probe.Probe.speed == 2.51", 1, "but was 2.5"},
      {"expect Probe.Probe.label == \"other\"", 1,
       "t.orbel:2: expected Probe.Probe.label == \"other\" but was \"probe\""},
      {"expect Probe.Probe.flag == false", 1, "but was true"},
      {"expect Probe.Probe.nothing != null", 1, "but was null"},
      {"expect Probe.Probe.offset == 1", 1, "but was [1.0,2.0,3.0], not a number"},
      {"expect Probe.Probe.label < 3", 1, "not a number"},
      {"expect Hidden.active == true", 1, "expected Hidden.active == true but was false"},
      {"expect scene == \"Results\"", 1, "expected scene == \"Results\" but was \"RunnerTest\""},
      {"expect time.timeScale == 0", 1, "expected time.timeScale == 0 but was 1.0"},
      {"expect Probe.Plain.x == 1", 1, "t.orbel:2: Plain does not list its fields"},
      {"expect Probe.Missing.x == 1", 1,
       "\"Probe\" has no component Missing (it has Transform, Probe, Plain)"},
      {"expect Probe.Probe.speeed == 1", 1, "Probe has no field speeed (fields: clicks, speed,"},
      {"expect Probe.Probe.list[7] == 1", 1, "no field list[7]"},
      {"expect Nobody.Probe.x == 1", 1, "t.orbel:2: no object named \"Nobody\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(std::string("wait 1\n") + c.line + "\nlog after\n"), c.status);
    if (c.status == 0) {
      EXPECT_EQ(runner->failure(), "");
      // Exactly one, since each case runs with its own runner and a log line is no check.
      EXPECT_EQ(runner->checksPassed(), 1);
    } else {
      EXPECT_THAT(runner->failure(), HasSubstr(c.message));
    }
  }
}

TEST_F(ScriptRunnerTest, AFailedCheckEndsTheRun) {
  EXPECT_EQ(Run("log before\nexpect Probe.Probe.clicks == 1\nlog after\nwait 5\n"), 1);
  // "after" is missing from the output and no frame was run, so nothing behind the failed line was
  // executed.
  EXPECT_EQ(out.str(), "before\n");
  EXPECT_EQ(runner->framesRun(), 0);
}

TEST_F(ScriptRunnerTest, QuitEndsEarlyWithSuccess) {
  // The expectation after quit would fail, as clicks is 0, so status 0 proves that it was never
  // reached.
  EXPECT_EQ(Run("wait 2\nquit\nexpect Probe.Probe.clicks == 9\nwait 5\n"), 0);
  EXPECT_EQ(runner->framesRun(), 2);
}

TEST_F(ScriptRunnerTest, TheGameQuittingBeforeTheEndFails) {
  // "Quit" reads held in frame 2, which asks the application to quit.
  EXPECT_EQ(Run("press Quit\nwait 10\n"), 0);
  // The wait asked for 10 frames and was cut short at 2. That still counts as success because no
  // command was left to run.
  EXPECT_EQ(runner->framesRun(), 2);
  // With a check still to come, the same early end is a failure, and it is reported at the line
  // that could not run.
  EXPECT_EQ(Run("press Quit\nwait 10\nexpect Probe.Probe.clicks == 0\n"), 1);
  EXPECT_THAT(runner->failure(), HasSubstr("t.orbel:3: the game quit after"));
  // Ending with quit says the script expected no more.
  EXPECT_EQ(Run("press Quit\nwait 10\nquit\n"), 0);
}

// ---- dump ---------------------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, DumpPrintsOneLineOfJsonPerObject) {
  ASSERT_EQ(Run("dump Probe\nlog next\n"), 0);
  const std::string text = out.str();
  const size_t newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(text.substr(newline + 1), "next\n");
  // Parsing only the text up to the first newline fails if the dump is ever spread over several
  // lines.
  const auto dump = nlohmann::json::parse(text.substr(0, newline));
  EXPECT_EQ(dump["name"], "Probe");
  EXPECT_EQ(dump["active"], true);
  EXPECT_EQ(dump["tag"], "Untagged");
  const auto& components = dump["components"];
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[0]["type"], "Transform");
  EXPECT_EQ(components[0]["fields"]["position"], nlohmann::json::parse("[0.0, 0.0, 0.0]"));
  EXPECT_EQ(components[1]["type"], "Probe");
  // Compared as parsed JSON, where key order plays no part; that is why the order is checked on
  // the raw text at the end.
  EXPECT_EQ(components[1]["fields"], nlohmann::json::parse(R"({
    "clicks": 0, "speed": 2.5, "flag": true, "label": "probe", "offset": [1.0, 2.0, 3.0],
    "list": [4, 5], "target": "Player", "nothing": null})"));
  // Comparing the whole object shows that there is no "fields" key at all, not merely an empty
  // one.
  EXPECT_EQ(components[2], nlohmann::json::parse(R"({"type": "Plain"})"));
  // Fields keep the order the component lists them in, and floats their short form.
  EXPECT_THAT(text, HasSubstr(R"("fields":{"clicks":0,"speed":2.5,"flag":true)"));
}

TEST_F(ScriptRunnerTest, ObjectsSharingANameAreNumberedLikeEditorCopies) {
  // Numbers start at 0, follow creation order and count inactive objects too: "Desk (1)" is the
  // inactive one at x = 1, and "Desk (2)" the one at x = 2.
  EXPECT_EQ(Run("expect Desk.Transform.position.x == 0\n"
                "expect Desk (0).Transform.position.x == 0\n"
                "expect Desk (1).active == false\n"
                "expect Desk (2).Transform.position.x == 2\n"
                "expect Notebook (3).Transform.position.z == 10\n"),
            0)
      << runner->failure();
  // With three desks the last valid number is 2, and brackets that hold no number match nothing.
  EXPECT_EQ(ScriptRunner::FindObject(engine, "Desk (3)"), nullptr);
  EXPECT_EQ(ScriptRunner::FindObject(engine, "Desk ()"), nullptr);
  EXPECT_EQ(ScriptRunner::FindObject(engine, "Desk (x)"), nullptr);
  // A plain name finds an active one first.
  Object("Desk").SetActive(false);
  // The first desk has just been switched off and the second was inactive from the start, so the
  // plain name now falls to the third.
  EXPECT_FLOAT_EQ(Object("Desk").transform().position().x, 2.0f);
}

// ---- placing the player -------------------------------------------------------------------------

TEST_F(ScriptRunnerTest, PlaceNearPutsThePlayerInFrontFacingTheObject) {
  // The notebook is at z = 10 and the player at the origin, so a distance of 2 gives z = 8. The
  // frames after it let physics act, which would show up as drift or leftover velocity.
  ASSERT_EQ(Run("place near Notebook (3) 2\nwait 5\n"), 0) << runner->failure();
  eng::Transform& player = Object("Player").transform();
  // From the player's side (the origin), at the player's height, still there after some steps.
  EXPECT_NEAR(player.position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(player.position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(player.position().z, 8.0f, 1e-4f);
  EXPECT_NEAR(player.forward().z, 1.0f, 1e-4f);
  // The notebook is higher than the player, yet the view stays level: only the heading is turned.
  EXPECT_NEAR(player.forward().y, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(Object("Player").GetComponent<eng::RigidBody>()->velocity()), 0.0f,
              1e-4f);
}

TEST_F(ScriptRunnerTest, FaceTurnsThePlayerLevel) {
  // Straight along x but 3 units up, so a forward vector that followed the height would have a y
  // well above zero.
  Object("Probe").transform().SetPosition({5.0f, 3.0f, 0.0f});
  ASSERT_EQ(Run("face Probe\n"), 0);
  const glm::vec3 f = Object("Player").transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
  EXPECT_NEAR(f.y, 0.0f, 1e-4f);
  EXPECT_EQ(Run("face Nobody\n"), 1);
}

TEST_F(ScriptRunnerTest, FacingBeforeTheFirstFrameHoldsForTheGamesPlayer) {
  // The player script keeps its own heading from its first frame on.
  Object("Player").AddComponent<PlayerScript>();
  // Facing this way needs a forward x of -1. After ten frames it would be lost if the player
  // script had started from a heading other than the one the command set.
  Object("Probe").transform().SetPosition({-5.0f, 0.0f, 0.0f});
  ASSERT_EQ(Run("face Probe\nwait 10\n"), 0) << runner->failure();
  EXPECT_NEAR(Object("Player").transform().forward().x, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace orbel
