#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "input/DesktopInput.h"
#include "input/QuizKeyboard.h"
#include "quiz/QuizFixture.h"

namespace orbel::test {
namespace {

using eng::KeyCode;

/// The quiz school with the keyboard players have: the desktop feed and the quiz keyboard,
/// which finds the quiz through the registry.
struct KeyboardQuiz : QuizSchool {
  QuizKeyboard* keyboard = nullptr;

  KeyboardQuiz() {
    registry->mathGame = math;
    keyboard = &engine.CreateObject("QuizKeyboard").AddComponent<QuizKeyboard>();
    engine.CreateObject("DesktopInput").AddComponent<DesktopInput>();
    Frame();
  }
  eng::HeadlessDeviceSource& source() { return *engine.devices().headless(); }
  void Type(const std::string& text) {
    source().TypeText(text);
    Frame();
  }
  /// A key as a keyboard sends it: the key itself, and the text it types.
  void Key(KeyCode key, const std::string& text) {
    source().PressKey(key);
    source().TypeText(text);
    source().ReleaseKey(key);
    Frame();
  }
  void Tap(KeyCode key) {
    source().PressKey(key);
    source().ReleaseKey(key);
    Frame();
  }
};

TEST(QuizKeyboardTest, TypedAnswersGoToTheFieldAndEnterSubmitsThem) {
  KeyboardQuiz q;
  EXPECT_EQ(q.keyboard->quiz.get(), q.math);
  q.Open(1);
  q.Frame();
  ASSERT_TRUE(q.answer->isFocused());

  // Digits are answers here, not item slots; Backspace edits, it does not quit.
  q.Key(KeyCode::kAlpha3, "3");
  EXPECT_EQ(q.answer->text(), "3");
  EXPECT_EQ(q.gc->itemSelected, 0);
  q.Tap(KeyCode::kBackspace);
  EXPECT_EQ(q.answer->text(), "");

  q.Type(q.RightAnswer());
  q.Tap(KeyCode::kReturn);
  EXPECT_EQ(q.marks[0]->texture, q.correct);
  EXPECT_EQ(q.math->problemForTest(), 2);

  // Enter ended the field's edit; the next frame's typing still lands in it.
  q.Key(KeyCode::kE, "e");  // a letter that is also "Action"
  EXPECT_EQ(q.answer->text(), "e");
  EXPECT_FALSE(School::Input().GetButton("Action"));
  q.Tap(KeyCode::kReturn);
  EXPECT_EQ(q.marks[1]->texture, q.incorrect);
  EXPECT_EQ(q.math->problemForTest(), 3);
}

TEST(QuizKeyboardTest, AFieldAlsoWiredToTheQuizTakesOneAnswerPerEnter) {
  KeyboardQuiz q;
  MathGameScript* math = q.math;
  q.answer->onSubmit.AddListener([math](const std::string&) { math->Check(); });
  q.Open(1);
  q.Frame();
  q.Type(q.RightAnswer());
  q.Tap(KeyCode::kReturn);
  EXPECT_EQ(q.math->problemForTest(), 2);
  EXPECT_EQ(q.marks[0]->texture, q.correct);
  EXPECT_EQ(q.marks[1]->texture, nullptr);
}

TEST(QuizKeyboardTest, EnterOutsideTheQuizAnswersNothing) {
  KeyboardQuiz q;
  q.Tap(KeyCode::kReturn);
  EXPECT_FALSE(q.answer->isFocused());
  EXPECT_EQ(q.math->problemForTest(), 0);
}

}  // namespace
}  // namespace orbel::test
