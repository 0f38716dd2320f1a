/*
 * Checks which object a pointer press reaches and which events follow from it, mostly by feeding
 * pointer samples into an engine and comparing the journal that Recorder components write. A table
 * of overlapping layouts covers the choice of the topmost target; the tests after it follow one
 * pointer or two through press, drag, release and cancel, and then look at hover queries, raycast
 * lists, scripted clicks and event triggers. Down, MoveTo and Up each run a whole frame, so the
 * order of calls in a test is the order of frames.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes drags only, like a scrolling list behind its buttons.
class DragOnly : public Component, public IDragHandler {
 public:
  int drags = 0;
  void OnDrag(PointerEventData& /*e*/) override { ++drags; }
};

// A fresh fixture per table row.
class Routing : public UiFixture {
 public:
  using UiFixture::Box;
  using UiFixture::canvas;
  using UiFixture::Events;
  using UiFixture::MakeCanvas;
  using UiFixture::Record;
  using UiFixture::Tap;
  // The base test class leaves TestBody pure virtual; this empty one makes Routing a concrete
  // class that the table test can build as a local variable.
  void TestBody() override {}
};

// One layout of the table. build sets it up on a given fixture, whose own canvas has sorting order
// 0.
struct TopmostCase {
  const char* name;
  /// Builds overlapping boxes covering (50, 50) and returns the name of the one that must take
  /// the press.
  std::function<std::string(Routing&, GameObject& canvas)> build;
};

TEST(RoutingTable, PressGoesToTheTopmostRaycastTarget) {
  const TopmostCase cases[] = {
      {"the later sibling is on top",
       [](Routing& r, GameObject& c) {
         r.Record(r.Box(c, "A", {0, 0}, {100, 100}));
         r.Record(r.Box(c, "B", {0, 0}, {100, 100}));
         return std::string("B");
       }},
      {"a child is above its parent and its parent's earlier siblings",
       [](Routing& r, GameObject& c) {
         GameObject& a = r.Box(c, "A", {0, 0}, {100, 100});
         r.Record(a);
         r.Record(r.Box(a, "Child", {0, 0}, {100, 100}));
         r.Record(r.Box(c, "B", {200, 200}, {10, 10}));  // later, but elsewhere
         return std::string("Child");
       }},
      {"a higher sorting order wins though its canvas was made first",
       [](Routing& r, GameObject& c) {
         // The fixture's canvas has order 0, so the orders are 5, 1 and 0. Going by creation, Low
         // would be the newest canvas and its B would win; by order it is A.
         GameObject& overlay = r.MakeCanvas("Overlay", 5);
         r.Record(r.Box(overlay, "A", {0, 0}, {100, 100}));
         GameObject& low = r.MakeCanvas("Low", 1);
         r.Record(r.Box(low, "B", {0, 0}, {100, 100}));
         r.Record(r.Box(c, "C", {0, 0}, {100, 100}));
         return std::string("A");
       }},
      {"a graphic that is not a raycast target is ignored",
       [](Routing& r, GameObject& c) {
         r.Record(r.Box(c, "A", {0, 0}, {100, 100}));
         GameObject& b = r.Box(c, "B", {0, 0}, {100, 100});
         r.Record(b);
         // B keeps its Recorder, so a press that still landed on B would show in the journal as
         // B.Down.
         b.GetComponent<Image>()->raycastTarget = false;
         return std::string("A");
       }},
      {"an inactive object is ignored",
       [](Routing& r, GameObject& c) {
         r.Record(r.Box(c, "A", {0, 0}, {100, 100}));
         GameObject& b = r.Box(c, "B", {0, 0}, {100, 100});
         r.Record(b);
         b.SetActive(false);
         return std::string("A");
       }},
      {"a disabled graphic is ignored",
       [](Routing& r, GameObject& c) {
         r.Record(r.Box(c, "A", {0, 0}, {100, 100}));
         GameObject& b = r.Box(c, "B", {0, 0}, {100, 100});
         r.Record(b);
         b.GetComponent<Image>()->SetEnabled(false);
         return std::string("A");
       }},
      {"a disabled canvas hides its whole tree",
       [](Routing& r, GameObject& c) {
         r.Record(r.Box(c, "A", {0, 0}, {100, 100}));
         GameObject& top = r.MakeCanvas("Top", 9);
         r.Record(r.Box(top, "B", {0, 0}, {100, 100}));
         // B and its image stay enabled; only the canvas above them is off, and that is enough for
         // the press to fall through to A.
         top.GetComponent<Canvas>()->SetEnabled(false);
         return std::string("A");
       }},
      {"a label without handlers passes the press to its button",
       [](Routing& r, GameObject& c) {
         GameObject& button = r.Box(c, "Button", {0, 0}, {100, 100});
         r.Record(button);
         // No Image and no Recorder here: the Text is the graphic that gets hit, and the press
         // climbs from it to the parent that handles it.
         GameObject& label = r.Box(button, "Label", {0, 0}, {100, 100}, false);
         label.AddComponent<Text>().text = "Go";
         return std::string("Button");
       }},
      {"a handler switched off does not take the press",
       [](Routing& r, GameObject& c) {
         GameObject& a = r.Box(c, "A", {0, 0}, {100, 100});
         r.Record(a);
         GameObject& b = r.Box(a, "B", {0, 0}, {100, 100});
         // Only the Recorder is disabled. B's image is still the topmost hit, so the press has to
         // climb past B to its parent A.
         r.Record(b).SetEnabled(false);
         return std::string("A");
       }},
  };
  for (const TopmostCase& k : cases) {
    SCOPED_TRACE(k.name);
    // A new fixture for each row gives it an empty journal and an engine without the boxes of
    // earlier rows.
    Routing fixture;
    const std::string expected = k.build(fixture, fixture.canvas);
    fixture.Tap({50, 50});
    // The exact list also rules out events on the other boxes, and a drag: both samples of the tap
    // are at the same point.
    EXPECT_THAT(fixture.Events(),
                ElementsAre(expected + ".Down", expected + ".Up", expected + ".Click"));
  }
}

TEST_F(UiFixture, ClickNeedsTheReleaseOverThePressedObject) {
  Record(Box(canvas, "A", {0, 0}, {100, 100}));
  Record(Box(canvas, "B", {200, 0}, {100, 100}));

  // Pressed on A, released on B: A hears the up (and its drag ends), nobody clicks.
  Down({50, 50});
  // The release itself carries the move from x = 50 to x = 250. Those 200 pixels pass the drag
  // threshold, so A.BeginDrag and A.Drag come before A.Up.
  Up({250, 50});
  EXPECT_THAT(Events(), ElementsAre("A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"));

  // Leaving and coming back before the release still clicks.
  journal.clear();
  Down({50, 50});
  MoveTo({600, 600});
  // The second A.Drag comes from this release, which moves the pointer back from (600, 600). It
  // ends over A, so the click follows the up and precedes the end of the drag.
  Up({60, 60});
  EXPECT_THAT(Events(), ElementsAre("A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.Click",
                                    "A.EndDrag"));

  // Pressed on nothing, released on A: nothing at all.
  journal.clear();
  Down({500, 500});
  // With no object pressed, neither the long move nor the release over A has anyone to report to.
  Up({50, 50});
  EXPECT_THAT(Events(), IsEmpty());

  // A cancelled touch lets go without a click.
  Down({50, 50});
  Frame({{0, {50, 50}, PointerPhase::kCancel}});
  EXPECT_THAT(Events(), ElementsAre("A.Down", "A.Up"));
}

TEST_F(UiFixture, DragsCarryTheMovementSinceTheLastDragEvent) {
  Recorder& a = Record(Box(canvas, "A", {0, 0}, {100, 100}));
  Down({10, 10});
  MoveTo({15, 10});  // within the 10-pixel threshold: no drag yet
  EXPECT_THAT(Events(), ElementsAre("A.Down"));
  MoveTo({30, 10});
  MoveTo({30, 25});
  Frame({{0, {30, 25}, PointerPhase::kStationary}});  // no movement, no event
  MoveTo({300, 400});                                 // far outside A: still A's drag
  Up({300, 400});
  EXPECT_THAT(Events(), ElementsAre("A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Drag", "A.Up",
                                    "A.EndDrag"));
  // The first delta is counted from the press, not from the move that stayed within the threshold:
  // 30 - 10 = 20, not 30 - 15. The last is (300 - 30, 400 - 25) = (270, 375). The release repeats
  // that position and adds none.
  EXPECT_THAT(a.dragDeltas, ElementsAre(glm::vec2(20, 0), glm::vec2(0, 15), glm::vec2(270, 375)));
  EXPECT_EQ(a.last.pressPosition, glm::vec2(10, 10));
  EXPECT_EQ(a.last.position, glm::vec2(300, 400));

  // A handler that opts out of the threshold drags from the first pixel.
  a.useThreshold = false;
  a.dragDeltas.clear();
  journal.clear();
  Down({10, 10});
  MoveTo({11, 10});
  EXPECT_THAT(Events(), ElementsAre("A.Down", "A.BeginDrag", "A.Drag"));
  EXPECT_THAT(a.dragDeltas, ElementsAre(glm::vec2(1, 0)));
}

TEST_F(UiFixture, DraggingSomethingBehindAButtonLetsGoOfTheButton) {
  GameObject& list = Box(canvas, "List", {0, 0}, {300, 300});
  auto& scroller = list.AddComponent<DragOnly>();
  // The button takes the press but does not take drags, so a drag that starts on it goes up to the
  // list.
  auto& button = Box(list, "Item", {0, 0}, {100, 100}).AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scroller.drags, 0);

  Down({50, 50});
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(button.state(), SelectionState::kPressed);
  EXPECT_EQ(button.targetGraphic.get(), button.gameObject().GetComponent<Graphic>());
  MoveTo({50, 55});  // within the threshold the button keeps the press
  EXPECT_TRUE(button.isPressed());
  // (50, 80) is 30 pixels from the press and still over the item, so it is the start of the list's
  // drag, not leaving the button, that ends the press and prevents the click.
  MoveTo({50, 80});
  EXPECT_FALSE(button.isPressed());
  Up({50, 80});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scroller.drags, 1);
}

TEST_F(UiFixture, TwoFingersAreFollowedOnTheirOwn) {
  Recorder& stick = Record(Box(canvas, "Stick", {0, 0}, {400, 720}));
  Recorder& look = Record(Box(canvas, "Look", {800, 0}, {480, 720}));
  stick.useThreshold = false;
  look.useThreshold = false;
  Frame({{3, {100, 100}, PointerPhase::kDown}, {7, {1000, 300}, PointerPhase::kDown}});
  Frame({{3, {120, 100}, PointerPhase::kMove}, {7, {990, 340}, PointerPhase::kMove}});
  // The stick's finger lifts while the look finger keeps going.
  Frame({{3, {120, 100}, PointerPhase::kUp}, {7, {980, 350}, PointerPhase::kMove}});
  Frame({{7, {1000, 350}, PointerPhase::kMove}});
  EXPECT_THAT(stick.dragDeltas, ElementsAre(glm::vec2(20, 0)));
  // Each delta is taken against the same finger's last position. For finger 7 that is (990 - 1000,
  // 340 - 300) = (-10, 40), then (-10, 10), then (20, 0); mixing up the fingers would give jumps
  // of hundreds of pixels.
  EXPECT_THAT(look.dragDeltas,
              ElementsAre(glm::vec2(-10, 40), glm::vec2(-10, 10), glm::vec2(20, 0)));
  EXPECT_EQ(look.last.pointerId, 7);
  EXPECT_TRUE(engine.ui().IsPointerPressed(7));
  EXPECT_FALSE(engine.ui().IsPointerPressed(3));
}

TEST_F(UiFixture, PointerEventsComeBeforeUpdateInTheSameFrame) {
  Record(Box(canvas, "A", {0, 0}, {100, 100}));
  // Lets A run a frame first; the clear then leaves the journal to the press frame alone.
  engine.RunFrame(kFrame);
  journal.clear();
  Down({50, 50});
  // Compares the raw journal, because Events() drops the Update line whose place is being checked.
  EXPECT_THAT(journal, ElementsAre("A.Down", "A.Update"));
}

TEST_F(UiFixture, IsPointerOverUiFollowsTheLastPosition) {
  Box(canvas, "Panel", {0, 0}, {100, 100});
  EXPECT_FALSE(engine.ui().IsPointerOverUI(0));  // never seen
  Down({50, 50});
  EXPECT_TRUE(engine.ui().IsPointerOverUI(0));
  MoveTo({500, 500});
  EXPECT_FALSE(engine.ui().IsPointerOverUI(0));
  Up({50, 50});
  EXPECT_TRUE(engine.ui().IsPointerOverUI(0));  // still known in the frame it lifted
  // A lifted touch is forgotten one frame later, so the query turns false although (50, 50) is
  // still over the panel.
  engine.RunFrame(kFrame);
  EXPECT_FALSE(engine.ui().IsPointerOverUI(0));
  // The mouse hovers without pressing and stays known.
  Frame({{EventSystem::kMousePointerId, {20, 20}, PointerPhase::kMove}});
  EXPECT_TRUE(engine.ui().IsPointerOverUI(EventSystem::kMousePointerId));
  Up({20, 20}, EventSystem::kMousePointerId);
  engine.RunFrame(kFrame);
  EXPECT_TRUE(engine.ui().IsPointerOverUI(EventSystem::kMousePointerId));
}

TEST_F(UiFixture, RaycastAllListsTargetsTopmostFirst) {
  GameObject& a = Box(canvas, "A", {0, 0}, {100, 100});
  // B is placed in A's units, so it covers 50 to 150 on both axes and sticks out of A. At (75, 75)
  // both are hit, the child first.
  GameObject& b = Box(a, "B", {50, 50}, {100, 100});
  Box(canvas, "C", {40, 40}, {20, 20}).GetComponent<Image>()->raycastTarget = false;
  auto names = [&](glm::vec2 p) {
    std::vector<std::string> out;
    for (Graphic* g : engine.ui().RaycastAll(p))
      out.push_back(g->gameObject().name());
    return out;
  };
  EXPECT_THAT(names({75, 75}), ElementsAre("B", "A"));
  EXPECT_THAT(names({25, 25}), ElementsAre("A"));
  EXPECT_THAT(names({500, 500}), IsEmpty());
  // The count takes in C too, although it is no raycast target. B at index 1 fits back-to-front
  // order: the parent, its child, then the later sibling.
  EXPECT_EQ(engine.ui().CollectGraphics().size(), 3u);
  EXPECT_EQ(engine.ui().CollectGraphics()[1], b.GetComponent<Graphic>());
}

TEST_F(UiFixture, ScriptClickGoesThroughTheRouting) {
  GameObject& start = Box(canvas, "Start", {100, 100}, {200, 80});
  int clicks = 0;
  auto& button = start.AddComponent<Button>();
  button.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(engine.ui().Click(start));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(engine.ui().IsPointerPressed(EventSystem::kScriptPointerId));

  button.interactable = false;
  // Click reports whether the object was reached, not whether the button acted: a button that is
  // not interactable still yields true while onClick stays silent.
  EXPECT_TRUE(engine.ui().Click(start));
  EXPECT_EQ(clicks, 1);
  button.interactable = true;

  // Something on top takes the click, and the script is told.
  Record(Box(canvas, "Cover", {0, 0}, {1280, 720}));
  EXPECT_FALSE(engine.ui().Click(start));
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(Events(), ElementsAre("Cover.Down", "Cover.Up", "Cover.Click"));

  // With the cover out of the way, the false below comes from start being inactive.
  engine.Find("Cover")->SetActive(false);
  start.SetActive(false);
  EXPECT_FALSE(engine.ui().Click(start));
  // An object with no rectangle and no canvas has no place on screen to click.
  GameObject& bare = engine.CreateObject("Bare");
  EXPECT_FALSE(engine.ui().Click(bare));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, EventTriggerCallsItsEntries) {
  GameObject& pad = Box(canvas, "Pad", {0, 0}, {100, 100});
  auto& trigger = pad.AddComponent<EventTrigger>();
  std::vector<std::string> calls;
  trigger.AddListener(EventTriggerType::kPointerDown, [&](PointerEventData& e) {
    calls.push_back("down " + std::to_string(static_cast<int>(e.position.x)));
  });
  trigger.AddListener(EventTriggerType::kPointerUp,
                      [&](PointerEventData&) { calls.push_back("up"); });
  trigger.AddListener(EventTriggerType::kPointerUp,
                      [&](PointerEventData&) { calls.push_back("up again"); });
  Tap({40, 40});
  EXPECT_THAT(calls, ElementsAre("down 40", "up", "up again"));
  // Three listeners but two entries: both kPointerUp listeners share one, and run in the order
  // they were added.
  EXPECT_EQ(trigger.triggers.size(), 2u);
}

TEST_F(UiFixture, APressedObjectDestroyedBeforeTheReleaseHearsNothing) {
  GameObject& a = Box(canvas, "A", {0, 0}, {100, 100});
  Record(a);
  Down({50, 50});
  engine.Destroy(a);
  engine.RunFrame(kFrame);
  // About 14 pixels from the press, enough to start a drag if the pointer still held A.
  MoveTo({60, 60});
  Up({60, 60});
  EXPECT_THAT(Events(), ElementsAre("A.Down"));
}

}  // namespace
}  // namespace eng::test
