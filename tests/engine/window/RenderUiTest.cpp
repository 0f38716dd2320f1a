// The GL renderer's UI pass read back from an offscreen window: images and their fills,
// sprite regions, raw images, text and the input field's caret, drawing order and batching.

#include "RenderTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

/// A canvas of one pixel per unit over a black screen (no camera, so the clear colour is
/// black).
class RenderUi : public RenderFixture {
 protected:
  // Builds the canvas on top of the base fixture, so the window, renderer and engine must be ready
  // first.
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base method only returns from that method, so it has to be asked for here
    // before any canvas is built.
    if (IsSkipped())
      return;
    canvas = &engine.CreateObject("Canvas");
    auto& c = canvas->AddComponent<Canvas>();
    // Keeps the numbers given to `Box` equal to the pixel coordinates that `At` and
    // `CountDifferent` read.
    c.scaleMode = CanvasScaleMode::kConstantPixelSize;
    canvas->AddComponent<RectTransform>();
  }

  /// A child rectangle of the canvas placed by its lower-left corner [pixels].
  GameObject& Box(const std::string& name, glm::vec2 corner, glm::vec2 size) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetParent(&canvas->transform());
    auto& r = o.AddComponent<RectTransform>();
    // With both anchors on the parent's lower-left corner `sizeDelta` is the size itself, and the
    // zero pivot makes `anchoredPosition` the lower-left corner: {20, 20} with {40, 30} covers x
    // 20 to 60 and y 20 to 50.
    r.anchorMin = r.anchorMax = glm::vec2(0.0f);
    r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = corner;
    r.sizeDelta = size;
    return o;
  }

  // With no sprite set the image is a plain rectangle of `color`. Tests keep the reference and
  // change it between frames.
  Image& MakeImage(glm::vec2 corner, glm::vec2 size, glm::vec4 color) {
    auto& image = Box("Image", corner, size).AddComponent<Image>();
    image.color = color;
    return image;
  }

  // White on the black screen, so `CountDifferent` against black counts the pixels the glyphs
  // cover.
  Text& MakeText(const std::string& text, glm::vec2 corner, glm::vec2 size, TextAnchor anchor) {
    auto& label = Box("Text", corner, size).AddComponent<Text>();
    label.text = text;
    label.fontSize = 20;
    label.color = glm::vec4(1.0f);
    label.alignment = anchor;
    return label;
  }

  // Parent of everything `Box` makes; stays null when the test is skipped.
  GameObject* canvas = nullptr;
};

std::shared_ptr<Texture> Quadrants() {
  // 8 x 8: red top left, green top right, blue bottom left, white bottom right.
  std::vector<std::uint8_t> rgba;
  // Rows are stored top first, so small `y` is the upper half here, while in `At` small `y` is the
  // bottom of the screen.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool top = y < 4;
      const bool left = x < 4;
      const glm::u8vec4 c =
          top ? (left ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 255))
              : (left ? glm::u8vec4(0, 0, 255, 255) : glm::u8vec4(255, 255, 255, 255));
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return std::make_shared<Texture>(8, 8, std::move(rgba), "quadrants");
}

TEST_F(RenderUi, ImageFillsItsRectangleTintedByItsControl) {
  Image& image = MakeImage({20, 20}, {40, 30}, {0, 0, 1, 1});
  Frame();
  EXPECT_TRUE(Near(At(40, 35), {0, 0, 255}));
  EXPECT_TRUE(Near(At(21, 21), {0, 0, 255}));
  EXPECT_TRUE(Near(At(10, 10), {0, 0, 0}));
  // The right edge is at 20 + 40 = 60, so column 61 is just outside, as (21, 21) above is just
  // inside.
  EXPECT_TRUE(Near(At(61, 35), {0, 0, 0}));

  // A control that cannot be used shows its graphic with the disabled tint.
  auto& button = image.gameObject().AddComponent<Button>();
  button.interactable = false;
  Frame();
  // The tint multiplies the image's own colour: blue drops from 255 to about 100, while red and
  // green stay at zero.
  EXPECT_TRUE(Near(At(40, 35), {0, 0, 100}, 2));
}

TEST_F(RenderUi, FilledImagesShowOnlyTheirPart) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    bool upperLeft, upperRight, lowerLeft, lowerRight;
  };
  // The radial rows fix the start and the direction: origin 0 starts at the top and runs
  // clockwise, so a quarter lights the upper right and three quarters leave only the upper left
  // dark. Origin 2 starts at the bottom, so its first quarter is the lower left.
  const Case cases[] = {
      {FillMethod::kHorizontal, 0, 0.5f, true, false, true, false},
      {FillMethod::kHorizontal, 1, 0.5f, false, true, false, true},
      {FillMethod::kVertical, 0, 0.5f, false, false, true, true},
      {FillMethod::kVertical, 1, 0.5f, true, true, false, false},
      {FillMethod::kRadial360, 0, 0.25f, false, true, false, false},
      {FillMethod::kRadial360, 0, 0.75f, false, true, true, true},
      {FillMethod::kRadial360, 2, 0.25f, false, false, true, false},
      {FillMethod::kHorizontal, 0, 0.0f, false, false, false, false},
  };
  // One image serves all cases, so each case sets method, origin and amount anew.
  Image& image = MakeImage({100, 100}, {60, 60}, {1, 1, 1, 1});
  image.type = ImageType::kFilled;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    Frame();
    // Red alone is enough to tell the white image from the black screen. The points sampled below,
    // 115 and 145, are the middles of the halves 100 to 130 and 130 to 160.
    auto lit = [&](int x, int y) { return At(x, y).r > 128; };
    EXPECT_EQ(lit(115, 145), c.upperLeft);
    EXPECT_EQ(lit(145, 145), c.upperRight);
    EXPECT_EQ(lit(115, 115), c.lowerLeft);
    EXPECT_EQ(lit(145, 115), c.lowerRight);
  }
}

TEST_F(RenderUi, SpriteRegionIsShownUprightAndCanKeepItsAspect) {
  Image& image = MakeImage({100, 100}, {60, 60}, glm::vec4(1.0f));
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Quadrants();
  sprite->rect = {4, 0, 4, 8};  // the right half: green above white
  image.sprite = sprite;
  Frame();
  // Sampled over half a texel in from the region's edges, where smoothing blends neighbours.
  EXPECT_TRUE(Near(At(110, 150), {0, 255, 0}));
  // The 4 x 8 texels are stretched over 60 x 60 pixels, 15 by 7.5 pixels each, so a sample 10
  // pixels in from the edges is clear of the blending.
  EXPECT_TRUE(Near(At(110, 110), {255, 255, 255}));
  EXPECT_TRUE(Near(At(150, 150), {0, 255, 0}));

  // Half as wide as high: kept aspect shows it 30 pixels wide in the middle of the 60.
  image.preserveAspect = true;
  Frame();
  // The region of 4 x 8 fits the height of 60 at a width of 30, which leaves x 115 to 145 covered
  // and both sides black.
  EXPECT_TRUE(Near(At(105, 150), {0, 0, 0}));
  EXPECT_TRUE(Near(At(130, 150), {0, 255, 0}));
  EXPECT_TRUE(Near(At(155, 150), {0, 0, 0}));
}

TEST_F(RenderUi, RawImageShowsItsUvRectangle) {
  auto& raw = Box("Raw", {100, 100}, {40, 40}).AddComponent<RawImage>();
  raw.texture = Quadrants();
  // Position, then size, in fractions of the texture with v counted from the bottom, unlike the
  // order in which the pixel rows are stored.
  raw.uvRect = {0.0f, 0.0f, 0.5f, 0.5f};  // bottom-left quarter: blue
  Frame();
  EXPECT_TRUE(Near(At(108, 108), {0, 0, 255}));
  // Blue near both opposite corners shows that the quarter is stretched over the whole 40 x 40
  // rectangle.
  EXPECT_TRUE(Near(At(132, 132), {0, 0, 255}));
  raw.uvRect = {0.5f, 0.5f, 0.5f, 0.5f};  // top right: green
  Frame();
  EXPECT_TRUE(Near(At(120, 120), {0, 255, 0}));
}

TEST_F(RenderUi, TextIsDrawnInsideItsRectangleWhereItIsAligned) {
  struct Case {
    TextAnchor anchor;
    bool inLeftHalf, inRightHalf, inTopHalf, inBottomHalf;
  };
  const Case cases[] = {
      {TextAnchor::kUpperLeft, true, false, true, false},
      {TextAnchor::kLowerRight, false, true, false, true},
      {TextAnchor::kMiddleCenter, true, true, true, true},
  };
  Text& label = MakeText("Hi", {40, 60}, {240, 120}, TextAnchor::kUpperLeft);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    label.alignment = c.anchor;
    Frame();
    const glm::ivec3 black{0, 0, 0};
    // Four strips surround the rectangle of x 40 to 280 and y 60 to 180. They overlap in the
    // screen's corners, which does not matter as the sum must be zero.
    EXPECT_EQ(CountDifferent(0, 0, kWidth, 60, black) +
                  CountDifferent(0, 180, kWidth, kHeight, black) +
                  CountDifferent(0, 0, 40, kHeight, black) +
                  CountDifferent(280, 0, kWidth, kHeight, black),
              0)
        << "nothing outside the rectangle";
    // The halves meet at x 160 and y 120. Centred text straddles both lines, so it has to show up
    // in all four counts.
    EXPECT_EQ(CountDifferent(40, 60, 160, 180, black) > 20, c.inLeftHalf);
    EXPECT_EQ(CountDifferent(160, 60, 280, 180, black) > 20, c.inRightHalf);
    EXPECT_EQ(CountDifferent(40, 120, 280, 180, black) > 20, c.inTopHalf);
    EXPECT_EQ(CountDifferent(40, 60, 280, 120, black) > 20, c.inBottomHalf);
  }
}

TEST_F(RenderUi, TextIsRenderedOnceAndAgainOnlyWhenItChanges) {
  Text& label = MakeText("Score 1", {10, 10}, {200, 40}, TextAnchor::kMiddleLeft);
  Frame();
  const int before = CountDifferent(10, 10, 210, 50, {0, 0, 0});
  EXPECT_GT(before, 20);
  Frame();
  // Two frames with the same string leave a single entry, so the second frame reused the first
  // one's text.
  EXPECT_EQ(renderer.text().size(), 1u);
  label.text = "Score 1000000";
  Frame();
  // The longer string covers more pixels, which shows that the new text replaced the kept picture.
  EXPECT_GT(CountDifferent(10, 10, 210, 50, {0, 0, 0}), before);
  label.text.clear();
  Frame();
  EXPECT_EQ(CountDifferent(0, 0, kWidth, kHeight, {0, 0, 0}), 0);
}

TEST_F(RenderUi, LongTextWrapsAtTheRectangleWidth) {
  // The rectangle spans x 10 to 130 and y 40 to 200. Text starts at the top, so pixels below y 150
  // can only come from wrapped lines.
  MakeText("one two three four five six seven", {10, 40}, {120, 160}, TextAnchor::kUpperLeft);
  Frame();
  const glm::ivec3 black{0, 0, 0};
  EXPECT_EQ(CountDifferent(130, 0, kWidth, kHeight, black), 0) << "no line runs past the edge";
  EXPECT_GT(CountDifferent(10, 40, 130, 150, black), 20) << "later lines below the first";
}

TEST_F(RenderUi, FocusedInputFieldShowsACaret) {
  GameObject& field = Box("Field", {50, 100}, {200, 30});
  // The text is empty and lies exactly over the field, so whatever lights up in this rectangle is
  // the caret.
  auto& text = MakeText("", {50, 100}, {200, 30}, TextAnchor::kMiddleLeft);
  auto& input = field.AddComponent<InputField>();
  input.textComponent = text;
  Frame();
  EXPECT_EQ(CountDifferent(50, 100, 250, 130, {0, 0, 0}), 0);
  input.ActivateInputField();
  Frame();
  const int caretPixels = CountDifferent(50, 100, 250, 130, {0, 0, 0});
  EXPECT_GE(caretPixels, 10) << "a thin bar as tall as a line";
  // At most three pixels wide over the field's full height of 30.
  EXPECT_LE(caretPixels, 3 * 30);
  // Half a blink later it is hidden.
  Frame(0.6f);
  EXPECT_EQ(CountDifferent(50, 100, 250, 130, {0, 0, 0}), 0);
  input.DeactivateInputField();
  // Another half blink would bring a caret that was still blinking back into view, so an empty
  // field now shows that the focus is gone.
  Frame(0.6f);
  EXPECT_EQ(CountDifferent(50, 100, 250, 130, {0, 0, 0}), 0);
}

TEST_F(RenderUi, LaterGraphicsDrawOnTopAndPlainOnesShareADraw) {
  // Red covers 50 to 150 and green 100 to 200 on both axes, so (125, 125) lies in the overlap and
  // must show the later one. The blue square ends at y 40, below both, and blends with black
  // alone.
  MakeImage({50, 50}, {100, 100}, {1, 0, 0, 1});
  MakeImage({100, 100}, {100, 100}, {0, 1, 0, 1});
  MakeImage({120, 20}, {20, 20}, {0, 0, 1, 0.5f});
  Frame();
  EXPECT_TRUE(Near(At(75, 75), {255, 0, 0}));
  EXPECT_TRUE(Near(At(125, 125), {0, 255, 0}));
  EXPECT_TRUE(Near(At(130, 30), {0, 0, 128}, 2)) << "half see-through over black";
  // Differing colours and alpha do not split the draw: three quads go out in one call and still
  // keep their order.
  EXPECT_EQ(renderer.lastFrame().uiDraws, 1);
  EXPECT_EQ(renderer.lastFrame().uiQuads, 3);
}

}  // namespace
}  // namespace eng::test
