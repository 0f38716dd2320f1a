/*
 * Checks the arithmetic that turns anchors, pivot, position and size into screen rectangles, and
 * the canvas scale factor that multiplies them. A table gives the expected numbers for two screen
 * sizes, and further tests cover nesting, local scale and placing by screen point. The rest check
 * how a new screen size travels from the event system to canvases when a frame runs, and how
 * siblings are reordered. In the layout tests rectangles are read straight after a field or the
 * screen size is changed, with no frame in between.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace eng::test {
namespace {

// Float products of anchors and scale factors are not exact, so each side is compared within a
// thousandth of a pixel.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row of inputs and the rectangles they must give. On each axis the size is the anchor span
// times the parent's size, plus sizeDelta. The pivot point lies at the pivot's fraction of that
// span, plus anchoredPosition, and the corner is the pivot point less pivot times size.
struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect at720;   // 1280 x 720: scale factor 1
  Rect at1080;  // 1920 x 1080 against the 1280 x 720 reference: scale factor 1.5
};

// The last row by hand, at 1280 x 720: the width is 0 + 40 and the height 720 - 100 = 620. The
// pivot point is at x = 1280 - 5 = 1275 and y = 360, so the corner is (1275 - 40, 360 - 310) =
// (1235, 50). On the larger screen each number is multiplied by 1.5.
const LayoutCase kLayoutCases[] = {
    {"centred, default",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {590, 310, 100, 100},
     {885, 465, 150, 150}},
    {"stretched with a 10-unit margin",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     {10, 10, 1260, 700},
     {15, 15, 1890, 1050}},
    {"lower-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {10, 20, 100, 50},
     {15, 30, 150, 75}},
    {"upper-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 50},
     {1170, 660, 100, 50},
     {1755, 990, 150, 75}},
    {"pivot at the lower left of a centred box",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {100, 100},
     {640, 360, 100, 100},
     {960, 540, 150, 150}},
    {"top bar stretched across",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, 0},
     {0, 50},
     {0, 670, 1280, 50},
     {0, 1005, 1920, 75}},
    {"right edge, pivot and position",
     {1, 0},
     {1, 1},
     {1, 0.5f},
     {-5, 0},
     {40, -100},
     {1235, 50, 40, 620},
     {1852.5f, 75, 60, 930}},
};

TEST_F(UiFixture, AnchorsPivotAndSizeGiveTheScreenRectangle) {
  GameObject& o = engine.CreateObject("Box");
  o.transform().SetParent(&canvas.transform());
  auto& r = o.AddComponent<RectTransform>();
  auto& c = *canvas.GetComponent<Canvas>();
  for (const LayoutCase& k : kLayoutCases) {
    SCOPED_TRACE(k.name);
    // One object serves all rows, so each row must set all five fields or it would inherit values
    // from the row before.
    r.anchorMin = k.anchorMin;
    r.anchorMax = k.anchorMax;
    r.pivot = k.pivot;
    r.anchoredPosition = k.anchoredPosition;
    r.sizeDelta = k.sizeDelta;
    c.SetScreenSize(1280, 720);
    ExpectRect(r.worldRect(), k.at720);
    c.SetScreenSize(1920, 1080);
    ExpectRect(r.worldRect(), k.at1080);
    // The local rectangle is the same in canvas units on both screens.
    EXPECT_NEAR(r.rect().width, k.at720.width, 1e-3f);
    // The local rectangle has its origin at the pivot: a centred pivot and a width of 1260 give x
    // = -630.
    EXPECT_NEAR(r.rect().x, -k.pivot.x * k.at720.width, 1e-3f);
  }
}

TEST_F(UiFixture, NestedRectanglesLayOutInsideTheirParent) {
  GameObject& panel = Box(canvas, "Panel", {100, 100}, {200, 200});
  GameObject& inner = engine.CreateObject("Inner");
  inner.transform().SetParent(&panel.transform());
  auto& r = inner.AddComponent<RectTransform>();
  r.StretchToParent();
  r.SetOffsetMin({10, 10});
  r.SetOffsetMax({-10, -20});
  // The panel spans 100 to 300 on both axes. The offsets move the inner corners to (110, 110) and
  // (290, 280), hence 180 x 170.
  ExpectRect(r.worldRect(), {110, 110, 180, 170});
  EXPECT_EQ(r.offsetMin(), glm::vec2(10, 10));
  EXPECT_EQ(r.offsetMax(), glm::vec2(-10, -20));
  EXPECT_EQ(r.parentRect(), panel.GetComponent<RectTransform>());

  // A plain object between two rectangles does not count as a parent rectangle.
  GameObject& group = engine.CreateObject("Group");
  group.transform().SetParent(&inner.transform());
  GameObject& badge = engine.CreateObject("Badge");
  badge.transform().SetParent(&group.transform());
  auto& b = badge.AddComponent<RectTransform>();
  // Both anchors sit on the inner rectangle's upper-right corner (290, 280), and the untouched
  // pivot is the centre, so the 20-unit badge starts at (280, 270).
  b.anchorMin = b.anchorMax = {1, 1};
  b.sizeDelta = {20, 20};
  ExpectRect(b.worldRect(), {280, 270, 20, 20});
  EXPECT_EQ(b.parentRect(), &r);
  EXPECT_EQ(b.canvas(), canvas.GetComponent<Canvas>());

  // Under a 1.5 canvas, positions and sizes scale together.
  canvas.GetComponent<Canvas>()->SetScreenSize(1920, 1080);
  ExpectRect(b.worldRect(), {420, 405, 30, 30});
  EXPECT_EQ(b.worldScale(), glm::vec2(1.5f));
}

TEST_F(UiFixture, LocalScaleGrowsTheRectangleAroundItsPivot) {
  GameObject& o = Box(canvas, "Icon", {100, 100}, {50, 40});
  o.transform().SetLocalScale({2, 3, 1});
  // The pivot is the lower-left corner here, so that corner stays put.
  ExpectRect(o.GetComponent<RectTransform>()->worldRect(), {100, 100, 100, 120});
  EXPECT_EQ(o.GetComponent<RectTransform>()->worldScale(), glm::vec2(2, 3));
}

TEST_F(UiFixture, SetPositionPutsThePivotOnAScreenPoint) {
  canvas.GetComponent<Canvas>()->SetScreenSize(1920, 1080);
  GameObject& panel = Box(canvas, "Panel", {100, 100}, {200, 200});
  GameObject& knob = Box(panel, "Knob", {0, 0}, {20, 20});
  auto& r = *knob.GetComponent<RectTransform>();
  // The centre is what lands on (400, 500): the knob is 20 x 1.5 = 30 pixels wide, so its corner
  // is 15 pixels back, at (385, 485).
  r.pivot = {0.5f, 0.5f};
  r.SetPosition({400, 500});
  EXPECT_NEAR(r.position().x, 400, 1e-3f);
  EXPECT_NEAR(r.position().y, 500, 1e-3f);
  ExpectRect(r.worldRect(), {385, 485, 30, 30});
  // In canvas units, relative to the panel's lower-left corner at (150, 150) pixels.
  EXPECT_NEAR(r.anchoredPosition.x, 250.0f / 1.5f, 1e-3f);
}

struct ScaleCase {
  glm::ivec2 screen;
  float match;
  float expected;
};

// The factor is the width ratio to the power 1 - match, times the height ratio to the power match.
// For 2560 x 360 the ratios are 2 and 0.5, and halfway they cancel to 1, where a plain average
// would give 1.25. For 1920 x 720 they are 1.5 and 1, giving the square root of 1.5.
TEST_F(UiFixture, CanvasScaleFactorBlendsTheLogsOfTheWidthAndHeightRatios) {
  auto& c = *canvas.GetComponent<Canvas>();
  c.referenceResolution = {1280, 720};
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.0f, 1.5f},
      {{1920, 1080}, 1.0f, 1.5f},
      {{1920, 720}, 0.0f, 1.5f},
      {{1920, 720}, 1.0f, 1.0f},
      {{1920, 720}, 0.5f, std::sqrt(1.5f)},
      {{640, 720}, 0.5f, std::sqrt(0.5f)},
      {{2560, 360}, 0.5f, 1.0f},
      {{1280, 720}, 7.0f, 1.0f},  // match clamped to 1
  };
  for (const ScaleCase& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.screen.x << "x" << k.screen.y << " match " << k.match);
    c.matchWidthOrHeight = k.match;
    c.SetScreenSize(k.screen.x, k.screen.y);
    EXPECT_NEAR(c.scaleFactor(), k.expected, 1e-5f);
  }
  // Scaling by the reference resolution would give 1 on this 1280 x 720 screen; the constant mode
  // returns its own factor instead.
  c.scaleMode = CanvasScaleMode::kConstantPixelSize;
  c.constantScaleFactor = 2.0f;
  EXPECT_EQ(c.scaleFactor(), 2.0f);
}

TEST_F(UiFixture, EventSystemHandsTheScreenSizeToCanvases) {
  engine.ui().SetScreenSize(1920, 1080);
  engine.RunFrame(kFrame);
  EXPECT_EQ(canvas.GetComponent<Canvas>()->screenSize(), glm::ivec2(1920, 1080));
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 1.5f);
  ExpectRect(canvas.GetComponent<RectTransform>()->worldRect(), {0, 0, 1920, 1080});
  // A canvas made between frames knows the screen at once.
  GameObject& late = MakeCanvas("Late", 0);
  EXPECT_EQ(late.GetComponent<Canvas>()->screenSize(), glm::ivec2(1920, 1080));
  // Nonsense sizes are refused.
  engine.ui().SetScreenSize(0, 1080);
  // A width of 0 leaves the earlier size in place, height included.
  EXPECT_EQ(engine.ui().screenSize(), glm::ivec2(1920, 1080));
}

TEST_F(UiFixture, EveryCanvasLearnsANewScreenWhateverCameAndWentBetweenFrames) {
  // Canvases made, switched off, left asleep on an inactive object or destroyed since the
  // last frame: each one still there hears of the next screen size, the sleeping one too.
  engine.RunFrame(kFrame);
  GameObject& later = MakeCanvas("Later", 1);
  GameObject& asleep = engine.CreateObject("Asleep");
  // Deactivated before the canvas is added, so the component is never woken here and must still be
  // found.
  asleep.SetActive(false);
  asleep.AddComponent<Canvas>();
  GameObject& off = MakeCanvas("Off", 2);
  off.GetComponent<Canvas>()->SetEnabled(false);
  GameObject& doomed = MakeCanvas("Doomed", 3);
  engine.ui().SetScreenSize(1920, 1080);
  engine.RunFrame(kFrame);
  for (GameObject* o : {&canvas, &later, &asleep, &off, &doomed})
    EXPECT_EQ(o->GetComponent<Canvas>()->screenSize(), glm::ivec2(1920, 1080)) << o->name();

  engine.Destroy(doomed);
  engine.RunFrame(kFrame);
  GameObject& last = MakeCanvas("Last", 4);
  // The size has to differ from the last one: with 1920 x 1080 again, a canvas that missed the
  // change would still hold the right numbers.
  engine.ui().SetScreenSize(800, 600);
  engine.RunFrame(kFrame);
  for (GameObject* o : {&canvas, &later, &asleep, &off, &last})
    EXPECT_EQ(o->GetComponent<Canvas>()->screenSize(), glm::ivec2(800, 600)) << o->name();
}

TEST_F(UiFixture, SiblingIndexReordersWithoutWakingSleepingObjects) {
  GameObject& a = Box(canvas, "A", {0, 0}, {10, 10});
  GameObject& b = Box(canvas, "B", {0, 0}, {10, 10});
  GameObject& c = Box(canvas, "C", {0, 0}, {10, 10});
  auto names = [&] {
    std::vector<std::string> out;
    for (Transform* t : canvas.transform().children())
      out.push_back(t->gameObject().name());
    return out;
  };
  a.GetComponent<RectTransform>()->SetAsLastSibling();
  EXPECT_THAT(names(), ::testing::ElementsAre("B", "C", "A"));
  // A leaves B, C behind and goes back in at slot 1, which gives B, A, C.
  a.GetComponent<RectTransform>()->SetSiblingIndex(1);
  EXPECT_THAT(names(), ::testing::ElementsAre("B", "A", "C"));
  c.GetComponent<RectTransform>()->SetAsFirstSibling();
  EXPECT_THAT(names(), ::testing::ElementsAre("C", "B", "A"));
  EXPECT_EQ(b.GetComponent<RectTransform>()->GetSiblingIndex(), 1);

  // Under an inactive parent, reordering must not run Awake on a child that never woke.
  GameObject& hidden = Box(canvas, "Hidden", {0, 0}, {10, 10});
  hidden.SetActive(false);
  GameObject& first = Box(hidden, "First", {0, 0}, {10, 10});
  Box(hidden, "Second", {0, 0}, {10, 10});
  Record(first);
  journal.clear();
  first.GetComponent<RectTransform>()->SetAsLastSibling();
  EXPECT_EQ(hidden.transform().GetChild(1), &first.transform());
  EXPECT_FALSE(first.activeInHierarchy());
  EXPECT_TRUE(first.activeSelf());
  engine.RunFrame(kFrame);
  // The raw journal is compared because Events() would hide an Update line, the very sign that
  // First had been woken.
  EXPECT_THAT(journal, ::testing::IsEmpty());
}

}  // namespace
}  // namespace eng::test
