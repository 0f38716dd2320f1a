/*
 * Drives sliders, scrollbars, input fields and dropdowns through simulated presses, drags, taps
 * and typing, then checks their values, visuals and notifications. Each fixture builds one control
 * on the shared canvas and registers listeners that append to a vector, so a test can compare the
 * exact sequence of calls, including the calls that must not happen. Positions are in screen
 * pixels with y pointing up, and expected values follow from the rectangle given to each control.
 * Where a result appears only after an update, the test runs a frame before looking.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---------------------------------------------------------------------------------------------
// Slider and scrollbar

class SliderTest : public UiFixture {
 protected:
  SliderTest() {
    // 200 pixels wide from x = 100; the fill and the handle live inside.
    GameObject& o = Box(canvas, "Slider", {100, 100}, {200, 20});
    slider = &o.AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->fillRect = Box(o, "Fill", {0, 0}, {0, 0}).GetComponent<RectTransform>();
    slider->handleRect = Box(o, "Handle", {0, 0}, {10, 0}).GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }

  Slider* slider;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheRectangle) {
  Down({150, 110});
  // The value is the pointer's share of the width times the range: (150 - 100) / 200 * 10 = 2.5.
  // One pixel more gives 51 / 200 * 10 = 2.55.
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  MoveTo({151, 110});  // no threshold: every pixel counts
  EXPECT_FLOAT_EQ(slider->value(), 2.55f);
  MoveTo({250, 300});  // leaving the bar vertically still follows x
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  MoveTo({900, 110});
  // Past the right end the share is held at 1, so the value stops at maxValue.
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  MoveTo({950, 110});  // unchanged: no call
  Up({950, 110});
  EXPECT_THAT(changes, ElementsAre(2.5f, 2.55f, 7.5f, 10.0f));
  // The fill reaches the value and the handle sits on it.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);
}

TEST_F(SliderTest, DirectionWholeNumbersAndInteractable) {
  slider->direction = SliderDirection::kRightToLeft;
  Tap({150, 110});
  // Measured from the right edge, x = 150 is 150 of 200 pixels along, or 0.75 of the range. The
  // fill therefore covers 0.25 to 1.
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.25f);  // filled from the right

  slider->direction = SliderDirection::kLeftToRight;
  slider->wholeNumbers = true;
  Tap({155, 110});
  // 55 / 200 * 10 = 2.75, rounded to the nearest whole number.
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);

  slider->interactable = false;
  // Would give about 9.5 of 10 if the slider still reacted.
  Tap({290, 110});
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

TEST_F(SliderTest, ValueStaysWithinTheRange) {
  slider->SetValue(42);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  slider->SetValue(-1);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  slider->SetValue(4);
  slider->maxValue = 2;  // a narrower range later still holds the value in
  // No setter ran after the range shrank, so the 4 set before has to be limited when it is read.
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
  slider->SetValueWithoutNotify(1);
  // Neither narrowing the range nor SetValueWithoutNotify adds an entry, and the recorded values
  // are the clamped ones, 10 and 0 rather than 42 and -1.
  EXPECT_THAT(changes, ElementsAre(10.0f, 0.0f, 4.0f));
  engine.RunFrame(kFrame);  // visuals follow a range changed by hand
  // Value 1 in the range 0 to 2 is half way.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
}

TEST_F(UiFixture, ScrollbarHandleFollowsThePointer) {
  GameObject& o = Box(canvas, "Scrollbar", {100, 100}, {200, 20});
  auto& bar = o.AddComponent<Scrollbar>();
  bar.size = 0.2f;  // a 40-pixel handle travels 160 pixels
  bar.handleRect = Box(o, "Handle", {0, 0}, {0, 0}).GetComponent<RectTransform>();
  std::vector<float> changes;
  bar.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  Down({200, 110});  // the handle's centre on the bar's centre
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  // The handle covers 0.2 of the bar and its start moves over the other 0.8: 0.5 * 0.8 = 0.4,
  // ending at 0.6.
  EXPECT_FLOAT_EQ(bar.handleRect->anchorMin.x, 0.4f);
  EXPECT_FLOAT_EQ(bar.handleRect->anchorMax.x, 0.6f);
  MoveTo({160, 110});
  // The handle's centre can run from x = 120 to 280, so 160 gives 40 / 160 = 0.25.
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  MoveTo({0, 110});
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  Up({0, 110});
  EXPECT_THAT(changes, ElementsAre(0.5f, 0.25f, 0.0f));

  // Five steps allow 0, 0.25, 0.5, 0.75 and 1.
  bar.numberOfSteps = 5;
  Tap({170, 110});  // 0.3125 snaps to 0.25
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
  bar.direction = ScrollbarDirection::kBottomToTop;  // a 20-high bar along y: no room to move
  Tap({170, 105});
  EXPECT_FLOAT_EQ(bar.value(), 0.25f);
}

// ---------------------------------------------------------------------------------------------
// Input field

class InputFieldTest : public UiFixture {
 protected:
  InputFieldTest() {
    GameObject& o = Box(canvas, "Answer", {100, 100}, {300, 40});
    field = &o.AddComponent<InputField>();
    GameObject& label = Box(o, "Text", {0, 0}, {300, 40}, false);
    field->textComponent = &label.AddComponent<Text>();
    // The label covers the same area as the field, so it is kept out of pointer hits and presses
    // reach the field.
    field->textComponent->raycastTarget = false;
    GameObject& hint = Box(o, "Placeholder", {0, 0}, {300, 40}, false);
    field->placeholder = &hint.AddComponent<Text>();
    // The three listeners write to one log with a prefix each, so the order between different
    // events can be checked as well.
    field->onValueChanged.AddListener(
        [this](const std::string& t) { log.push_back("value " + t); });
    field->onSubmit.AddListener([this](const std::string& t) { log.push_back("submit " + t); });
    field->onEndEdit.AddListener([this](const std::string& t) { log.push_back("end " + t); });
  }

  InputField* field;
  std::vector<std::string> log;
};

TEST_F(InputFieldTest, ClickTypeAndSubmit) {
  // The return value tells whether a focused field took the input.
  EXPECT_FALSE(engine.ui().TypeText("7"));  // nothing focused yet
  Tap({150, 120});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(engine.ui().focusedInputField(), field);
  EXPECT_TRUE(engine.ui().TypeText("12"));
  EXPECT_TRUE(engine.ui().TypeText("3"));
  EXPECT_TRUE(engine.ui().Backspace());
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(field->textComponent->text, "12");
  EXPECT_FALSE(field->placeholder->enabled());
  EXPECT_TRUE(engine.ui().SubmitKey());
  // Submitting also ends the edit: the log shows "submit" before "end", and later typing is
  // refused.
  EXPECT_FALSE(field->isFocused());
  // One change per call of TypeText, however many characters it brings.
  EXPECT_THAT(log, ElementsAre("value 12", "value 123", "value 12", "submit 12", "end 12"));
  EXPECT_FALSE(engine.ui().TypeText("4"));
  EXPECT_EQ(field->text(), "12");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEdit) {
  field->ActivateInputField();
  engine.ui().TypeText("5");
  Tap({1000, 600});  // empty screen
  EXPECT_FALSE(field->isFocused());
  EXPECT_THAT(log, ElementsAre("value 5", "end 5"));

  // Focus moves between fields, ending the first one's edit.
  field->ActivateInputField();
  auto& other = Box(canvas, "Name", {100, 300}, {300, 40}).AddComponent<InputField>();
  log.clear();
  Tap({150, 320});
  EXPECT_TRUE(other.isFocused());
  // The text typed in the first edit is still there, so ending the second one reports "5" again.
  EXPECT_THAT(log, ElementsAre("end 5"));

  // A field that goes inactive drops the focus without calls.
  log.clear();
  other.gameObject().SetActive(false);
  EXPECT_EQ(engine.ui().focusedInputField(), nullptr);
  EXPECT_THAT(log, IsEmpty());
}

// One row of the typing table; a limit of 0 means no limit.
struct TypingCase {
  const char* name;
  InputContentType type;
  int limit;
  const char* typed;
  const char* expected;
};

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTypedText) {
  const TypingCase cases[] = {
      {"integer", InputContentType::kIntegerNumber, 0, "-1a2-3.5", "-1235"},
      {"decimal", InputContentType::kDecimalNumber, 0, "-3.1.4x", "-3.14"},
      {"minus only in front", InputContentType::kIntegerNumber, 0, "4-", "4"},
      {"standard keeps all but control characters", InputContentType::kStandard, 0, "ab\ncd\t!",
       "abcd!"},
      {"limit counts characters, not bytes", InputContentType::kStandard, 3, "h\xC3\xA9llo",
       "h\xC3\xA9l"},
  };
  for (const TypingCase& k : cases) {
    SCOPED_TRACE(k.name);
    // Text left from the previous case would count towards the limit and decide whether a minus is
    // still in front, so each case starts empty.
    field->SetTextWithoutNotify("");
    field->contentType = k.type;
    field->characterLimit = k.limit;
    field->ActivateInputField();
    engine.ui().TypeText(k.typed);
    // Unfit characters are dropped one by one and the rest kept: "-1a2-3.5" loses the letter, the
    // second minus and the point, leaving "-1235". In the limit case, three characters take four
    // bytes.
    EXPECT_EQ(field->text(), k.expected);
    field->DeactivateInputField();
  }
}

TEST_F(InputFieldTest, CaretEditsInTheMiddleAndBackspaceRemovesWholeCharacters) {
  field->SetText("n\xC3\xA9");  // "né"
  field->ActivateInputField();
  // Activating puts the caret at the end, counted in characters: 2 here, though the text is three
  // bytes long.
  EXPECT_EQ(field->caretPosition(), 2);
  engine.ui().Backspace();
  EXPECT_EQ(field->text(), "n");
  field->SetText("ac");
  field->ActivateInputField();
  field->SetCaretPosition(1);
  engine.ui().TypeText("b");
  EXPECT_EQ(field->text(), "abc");
  // The caret moves past the inserted character, from 1 to 2.
  EXPECT_EQ(field->caretPosition(), 2);
  field->SetCaretPosition(0);
  engine.ui().Backspace();  // nothing before the caret
  EXPECT_EQ(field->text(), "abc");
  field->characterLimit = 2;
  field->SetText("toolong");
  // The limit also cuts text set from code, not just typed text.
  EXPECT_EQ(field->text(), "to");
  field->SetText("");
  // Emptying the text brings the placeholder back even though nothing has ended the edit.
  EXPECT_TRUE(field->placeholder->enabled());
}

// ---------------------------------------------------------------------------------------------
// Dropdown

class DropdownTest : public UiFixture {
 protected:
  DropdownTest() {
    GameObject& o = Box(canvas, "Difficulty", {100, 500}, {200, 30});
    dropdown = &o.AddComponent<Dropdown>();
    dropdown->options = {"Easy", "Normal", "Hard"};
    GameObject& label = Box(o, "Label", {0, 0}, {200, 30}, false);
    dropdown->captionText = &label.AddComponent<Text>();
    dropdown->captionText->raycastTarget = false;
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    // With a frame already run, tests can expect the caption to show the first option without
    // setting a value.
    engine.RunFrame(kFrame);
  }

  Dropdown* dropdown;
  std::vector<int> changes;
};

TEST_F(DropdownTest, ClickOpensAndAnOptionIsChosenByClick) {
  EXPECT_EQ(dropdown->captionText->text, "Easy");
  ASSERT_TRUE(engine.ui().Click(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->isExpanded());
  // Rows are found by object name, made of the option's index and its text.
  GameObject* hard = engine.Find("Item 2: Hard");
  ASSERT_NE(hard, nullptr);
  // The list hangs under the control, one control-high row per option.
  const Rect row = hard->GetComponent<RectTransform>()->worldRect();
  EXPECT_FLOAT_EQ(row.x, 100);
  // The control's bottom edge is at 500 and row 2 is the third one down, so its lower edge is at
  // 410.
  EXPECT_FLOAT_EQ(row.y, 500 - 3 * 30);
  EXPECT_FLOAT_EQ(row.width, 200);

  EXPECT_TRUE(engine.ui().Click(*hard));
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(dropdown->captionText->text, "Hard");
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_THAT(changes, ElementsAre(2));
  // The list counts as closed at once, but its objects are looked for only after a frame has run.
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.Find("Item 2: Hard"), nullptr);
  EXPECT_EQ(engine.Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, APressOutsideTheListClosesItUnchanged) {
  Tap({150, 515});
  ASSERT_TRUE(dropdown->isExpanded());
  Tap({150, 515});  // on the control again: the blocker lies over it now
  EXPECT_FALSE(dropdown->isExpanded());
  Tap({150, 515});
  Tap({900, 100});
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_THAT(changes, IsEmpty());
  // Choosing the option already shown closes the list without a call.
  Tap({150, 515});
  // Row 0 spans y = 470 to 500, directly below the control, and holds the current value.
  Tap({150, 485});  // row 0
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_THAT(changes, IsEmpty());
}

TEST_F(DropdownTest, ListOpensUpwardsWithoutRoomBelowAndValueIsClamped) {
  // Three rows need 90 pixels and only 20 are left below, so the list has to go up from the
  // control's top edge at 50.
  dropdown->rectTransform()->anchoredPosition = {100, 20};
  dropdown->Show();
  const Rect row = engine.Find("Item 0: Easy")->GetComponent<RectTransform>()->worldRect();
  EXPECT_FLOAT_EQ(row.y, 50 + 2 * 30);  // top row highest, the list starting at the top edge
  dropdown->Hide();
  dropdown->SetValue(9);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValue(-3);
  EXPECT_EQ(dropdown->value(), 0);
  // Showing and hiding the list reports nothing; the two entries come from SetValue, with 9 and -3
  // clamped to 2 and 0.
  EXPECT_THAT(changes, ElementsAre(2, 0));
  // Hiding the control takes the open list with it.
  dropdown->Show();
  dropdown->gameObject().SetActive(false);
  EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
}  // namespace eng::test
