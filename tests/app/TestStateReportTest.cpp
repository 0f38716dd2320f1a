/*
 * Builds a small UI in a headless engine, asks for the state report as JSON and checks what it
 * says about buttons, page, player and stored preferences. What a browser would supply comes in
 * through PageFacts, filled in by each test, and the rest is read from the engine. The report must
 * also work with no engine at all.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/TestStateReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/UIButton.h"
#include "player/PlayerScript.h"
#include "support/TempDir.h"

namespace orbel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A headless engine on a scratch data folder with one canvas at 1280 x 720 (one canvas unit a
/// pixel) and helpers to put buttons on it.
class StateReport : public ::testing::Test {
 protected:
  StateReport() : engine(Config(data)), canvas(MakeCanvas("Canvas", 0)) {}

  // Static because it runs in the initializer list, before the fixture is fully built.
  static eng::EngineConfig Config(const eng::test::TempDir& dir) {
    eng::EngineConfig config;
    config.dataDir = dir.path().string();
    return config;
  }

  // A canvas with a higher sorting order lies above the others and can cover their buttons.
  eng::GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    eng::GameObject& o = engine.CreateObject(name);
    o.AddComponent<eng::Canvas>().sortingOrder = sortingOrder;
    o.AddComponent<eng::RectTransform>();
    return o;
  }

  /// A rectangle with an image, by its lower-left corner [pixels].
  eng::GameObject& Box(eng::GameObject& parent, const std::string& name, glm::vec2 corner,
                       glm::vec2 size) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetParent(&parent.transform());
    auto& r = o.AddComponent<eng::RectTransform>();
    // With anchors and pivot all at zero, the position is the distance between the lower-left
    // corners of parent and box, and sizeDelta is the plain size.
    r.anchorMin = r.anchorMax = glm::vec2(0.0f);
    r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    // The image is what takes a tap; the bare panel in the first test covers a button by its image
    // alone.
    o.AddComponent<eng::Image>();
    return o;
  }

  /// A button with its label on a child, as the game's UI kit makes them.
  eng::Button& LabelledButton(const std::string& name, const std::string& label, glm::vec2 corner,
                              glm::vec2 size = {200, 50}) {
    eng::GameObject& o = Box(canvas, name, corner, size);
    eng::GameObject& text = engine.CreateObject(name + "Label");
    text.transform().SetParent(&o.transform());
    text.AddComponent<eng::RectTransform>().StretchToParent();
    auto& t = text.AddComponent<eng::Text>();
    t.text = label;
    // The label fills the whole button, so as a tap target it would lie over the very button it
    // names.
    t.raycastTarget = false;
    return o.AddComponent<eng::Button>();
  }

  nlohmann::json Report(const PageFacts& page) {
    return nlohmann::json::parse(TestStateReport::Json(&engine, page));
  }

  // The drawing stays 1280 x 720 at any ratio and only the CSS size changes: a ratio of 2 gives
  // 640 x 360 CSS pixels.
  static PageFacts Page(double pixelRatio = 1.0) {
    PageFacts page;
    page.pixelRatio = pixelRatio;
    page.cssWidth = 1280.0 / pixelRatio;
    page.cssHeight = 720.0 / pixelRatio;
    page.drawingHeight = 720;
    return page;
  }

  // The order of these members matters: the engine needs the folder's path, and the canvas is
  // created in the engine. Destruction runs the other way, so the folder goes last.
  eng::test::TempDir data{"orbel-state"};
  eng::Engine engine;
  eng::GameObject& canvas;
};

TEST_F(StateReport, ListsTheButtonsATapWouldReach) {
  LabelledButton("StartButton", "Start", {100, 500});
  eng::GameObject& plain = Box(canvas, "Plain", {100, 400}, {200, 50});
  plain.AddComponent<eng::Button>();
  // Not interactable, so it must be left out although it is visible.
  LabelledButton("Off", "Off", {100, 300}).interactable = false;
  LabelledButton("Gone", "Gone", {100, 200}).gameObject().SetActive(false);
  LabelledButton("Covered", "Covered", {100, 100});
  // A panel on a canvas above lies over the last button's centre.
  eng::GameObject& top = MakeCanvas("Top", 5);
  // The covered button spans x 100..300 and y 100..150, so its centre is (200, 125). The panel
  // spans x 150..250 and y 110..140: it hides the centre but leaves the edges free, which shows
  // that the centre decides.
  Box(top, "Panel", {150, 110}, {100, 30});
  // An on-screen control holding a virtual button, named by it.
  Box(canvas, "RunControl", {900, 100}, {120, 120}).AddComponent<UIButton>().btnName = "Run";
  engine.RunFrame(kFrame);

  const nlohmann::json buttons = Report(Page())["buttons"];
  // Six were made; the disabled, the inactive and the covered one are missing.
  ASSERT_EQ(buttons.size(), 3u) << buttons.dump();
  EXPECT_EQ(buttons[0]["label"], "Start");
  EXPECT_EQ(buttons[1]["label"], "Plain") << "without a label, the object's name";
  EXPECT_EQ(buttons[2]["label"], "Run");
}

TEST_F(StateReport, ButtonRectanglesAreCssPixelsFromThePagesTopLeft) {
  LabelledButton("StartButton", "Start", {100, 100}, {200, 50});
  engine.RunFrame(kFrame);
  PageFacts page = Page(2.0);
  page.cssLeft = 10.0;
  page.cssTop = 4.0;

  const nlohmann::json button = Report(page)["buttons"].at(0);
  // Drawing pixels x 100..300, y 100..150 from the bottom of 720: CSS pixels from the top left.
  EXPECT_DOUBLE_EQ(button["x"].get<double>(), 10.0 + 50.0);
  // The y axis flips: the top edge, 150 from the bottom, is 570 drawing pixels from the top, or
  // 285 CSS pixels at ratio 2, and with the page offset 289.
  EXPECT_DOUBLE_EQ(button["y"].get<double>(), 4.0 + (720.0 - 150.0) / 2.0);
  EXPECT_DOUBLE_EQ(button["w"].get<double>(), 100.0);
  EXPECT_DOUBLE_EQ(button["h"].get<double>(), 25.0);
}

TEST_F(StateReport, SceneFramePageFactsAndThePlayer) {
  // Two frames, so that the frame number compared below is not just its starting value.
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  PageFacts page = Page(1.5);
  page.hidden = true;
  page.focused = false;
  page.audioUnlocked = true;
  page.fps = 57.0;
  page.frameMs = 3.25;
  page.engineMs = 1.25;
  page.drawMs = 2.0;
  nlohmann::json state = Report(page);
  EXPECT_EQ(state["ready"], true);
  EXPECT_EQ(state["scene"], engine.activeScene().name());
  EXPECT_EQ(state["frame"], engine.time().frameCount());
  // Nothing paused the engine itself; the page's hidden flag alone does this.
  EXPECT_EQ(state["paused"], true) << "a hidden page counts as paused";
  EXPECT_EQ(state["focused"], false);
  EXPECT_EQ(state["audioUnlocked"], true);
  EXPECT_EQ(state["fps"], 57.0);
  EXPECT_EQ(state["frameMs"], 3.25);
  EXPECT_EQ(state["engineMs"], 1.25);
  EXPECT_EQ(state["drawMs"], 2.0);
  EXPECT_EQ(state["touchControls"], false);
  EXPECT_DOUBLE_EQ(state["canvas"]["width"].get<double>(), 1280.0 / 1.5);
  EXPECT_DOUBLE_EQ(state["canvas"]["pixelRatio"].get<double>(), 1.5);
  EXPECT_TRUE(state["player"].is_null()) << "no player outside a school";

  eng::GameObject& player = engine.CreateObject("Player");
  player.transform().SetPosition({3.0f, 1.0f, -7.5f});
  player.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  // The player is added after the last frame and the report finds it at once, so it does not
  // depend on another frame having run.
  player.AddComponent<PlayerScript>();
  state = Report(page);
  EXPECT_FLOAT_EQ(state["player"]["x"].get<float>(), 3.0f);
  EXPECT_FLOAT_EQ(state["player"]["z"].get<float>(), -7.5f);
  EXPECT_NEAR(state["player"]["yaw"].get<double>(), 90.0, 1e-3) << "facing +x";
}

TEST_F(StateReport, PrefsAreTheStoredFile) {
  EXPECT_EQ(Report(Page())["prefs"], nlohmann::json::object()) << "nothing stored yet";
  engine.prefs().SetInt("Captions", 0);
  engine.prefs().SetFloat("MasterVolume", 0.5f);
  // The setters change only the values in memory. The report shows what a reload would find, so
  // the values appear only after Save.
  EXPECT_EQ(Report(Page())["prefs"], nlohmann::json::object()) << "not saved, not stored";
  engine.prefs().Save();
  const nlohmann::json prefs = Report(Page())["prefs"];
  EXPECT_EQ(prefs["Captions"], 0);
  EXPECT_FLOAT_EQ(prefs["MasterVolume"].get<float>(), 0.5f);

  // A file that is not an object reads as nothing stored.
  engine.storage().WriteText(eng::Prefs::kFileName, "[1, 2");
  // The text is also cut off in mid-array, so a parse failure must not escape from the report
  // either.
  EXPECT_EQ(Report(Page())["prefs"], nlohmann::json::object());
}

TEST(StateReportBeforeTheEngine, SaysNotReadyInTheSameShape) {
  PageFacts page;
  page.cssWidth = 844.0;
  page.cssHeight = 390.0;
  page.pixelRatio = 2.0;
  // Before the engine exists the report keeps its keys and value types, with empty values in place
  // of real ones, so a reader can use the same code from the first moment.
  const nlohmann::json state = nlohmann::json::parse(TestStateReport::Json(nullptr, page));
  EXPECT_EQ(state["ready"], false);
  EXPECT_EQ(state["scene"], "");
  EXPECT_EQ(state["frame"], 0);
  EXPECT_TRUE(state["player"].is_null());
  EXPECT_EQ(state["buttons"], nlohmann::json::array());
  EXPECT_EQ(state["prefs"], nlohmann::json::object());
  // Page sizes are already CSS pixels and are passed on without dividing by the ratio.
  EXPECT_EQ(state["canvas"]["width"], 844.0);
  for (const char* key : {"frameMs", "engineMs", "drawMs", "fps", "paused", "focused",
                          "audioUnlocked", "fullscreen", "touchControls"}) {
    EXPECT_TRUE(state.contains(key)) << key;
  }
}

}  // namespace
}  // namespace orbel
