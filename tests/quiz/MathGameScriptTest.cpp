/*
 * Drives a math quiz through a test school and checks the problems it poses, the clips it queues,
 * how it judges typed answers and how it closes. A test opens the quiz for a notebook, submits
 * answers, then reads marks, texts, queue and anger from the fixture. `Answer` submits and runs a
 * frame; `SetText` with `Check` runs none, so the queue can be read untouched. A second `Check` in
 * one frame is ignored, so a direct `Check` needs a frame before the next answer counts. Problems
 * are random, so expectations are read back from the quiz or counted over many rounds.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "quiz/QuizFixture.h"
#include "support/LogCapture.h"

namespace orbel::test {
namespace {

using Clips = std::vector<std::string>;

// Builds the name under which the spoken digit is queued: 7 gives "orbel_numbers[7]".
std::string Num(int i) {
  return "orbel_numbers[" + std::to_string(i) + "]";
}

/// The clips of the ordinary problem on screen, as the quiz should say them.
Clips OrdinaryClips(const QuizSchool& s) {
  // Operands are floats holding whole numbers, so the cast loses nothing and the result can serve
  // as a clip index.
  const int a = static_cast<int>(s.math->num1ForTest());
  const int b = static_cast<int>(s.math->num2ForTest());
  // Problems count from 1 but their clips from 0. Problem 2 reading 7-2 gives orbel_problems[1],
  // orbel_numbers[7], orbel_minus, orbel_numbers[2], orbel_equals.
  return {"orbel_problems[" + std::to_string(s.math->problemForTest() - 1) + "]", Num(a),
          s.math->signForTest() == 0 ? "orbel_plus" : "orbel_minus", Num(b), "orbel_equals"};
}

// Takes `a` by value, so the caller's list stays as it was and the copy is extended and returned.
Clips Join(Clips a, const Clips& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(MathGameOpen, PosesTheFirstProblemAndSpeaksItClipAfterClip) {
  eng::test::LogCapture log;
  QuizSchool s;
  s.player->stamina = 40.0f;
  s.Open(1);

  // Fresh marks and texts, the controller in its quiz state.
  for (eng::RawImage* mark : s.marks)
    EXPECT_EQ(mark->texture, nullptr);
  EXPECT_EQ(s.math->problemForTest(), 1);
  EXPECT_TRUE(s.math->questionInProgressForTest());
  EXPECT_FALSE(s.math->impossibleModeForTest());
  EXPECT_TRUE(s.gc->learningActiveForTest());
  EXPECT_FALSE(s.gc->mouseLocked);
  EXPECT_EQ(s.answer->text(), "");
  // The second and third lines are filled only by the impossible problem, so an ordinary one must
  // leave them empty.
  EXPECT_EQ(s.lines[1]->text, "");
  EXPECT_EQ(s.lines[2]->text, "");
  // Exactly one such line shows that opening the quiz poses one problem, not two.
  EXPECT_EQ(log.Count("New problem 0"), 1);

  const int a = static_cast<int>(s.math->num1ForTest());
  const int b = static_cast<int>(s.math->num2ForTest());
  const std::string op = s.math->signForTest() == 0 ? "+" : "-";
  EXPECT_EQ(s.lines[0]->text,
            "SOLVE MATH Q1: \n \n" + std::to_string(a) + op + std::to_string(b) + "=");
  // Two opening clips and the five of the problem make the seven that the frame counts below rely
  // on.
  const Clips expected = Join({"orbel_intro", "orbel_howto"}, OrdinaryClips(s));
  EXPECT_EQ(s.Queue(), expected);

  // Seven clips of 16 frames each, one after the other, the picture talking meanwhile.
  s.Frames(20);
  // After 20 frames the first clip, 16 frames long, is over and the second is playing, so this
  // also covers the handover between clips.
  EXPECT_TRUE(s.feed->GetBool("talking"));
  EXPECT_TRUE(s.voice->isPlaying());
  // Together with the 20 frames above this makes 132, past the 7 x 16 = 112 the clips need, so the
  // queue has run dry.
  s.Frames(7 * 16);
  EXPECT_EQ(s.probe->Clips(), expected);
  EXPECT_EQ(s.probe->mostAtOnce, 1) << "clips overlapped";
  // Compares neighbouring start times: a gap longer than one clip means silence between them, a
  // shorter one an overlap.
  for (std::size_t i = 1; i < s.probe->starts.size(); ++i)
    EXPECT_NEAR(s.probe->starts[i].at - s.probe->starts[i - 1].at, QuizSchool::kVoice, 1e-6)
        << "gap before " << s.probe->starts[i].clip;
  EXPECT_FALSE(s.feed->GetBool("talking"));
  EXPECT_EQ(s.math->audioInQueueForTest(), 0);
  // The game stands still under the quiz; the voice runs on real time.
  EXPECT_EQ(s.engine.time().timeScale(), 0.0f);
}

TEST(MathGameOpen, ReopeningResetsMarksAndTextsButKeepsWaitingClips) {
  QuizSchool s;
  s.Open(1);
  s.Frame();
  // A right answer keeps the quiz out of spoop mode, in which the reopened quiz would stay silent
  // and the clip order could not be judged.
  s.Answer(s.RightAnswer());
  EXPECT_EQ(s.marks[0]->texture, s.correct);
  const Clips waiting = s.Queue();
  ASSERT_FALSE(waiting.empty());

  // Closes the quiz in the middle, with clips still waiting, instead of letting it finish.
  s.quiz->SetActive(false);
  s.Open(2);
  EXPECT_EQ(s.marks[0]->texture, nullptr);
  EXPECT_EQ(s.math->problemForTest(), 1);
  const Clips reopened = s.Queue();
  // Guards the iterator arithmetic below, which would run past the end if the reopened queue were
  // shorter than the old one.
  ASSERT_GE(reopened.size(), waiting.size());
  EXPECT_EQ(Clips(reopened.begin(), reopened.begin() + static_cast<long>(waiting.size())), waiting);
  // The old clips keep their place at the front and the new quiz's introduction comes right after
  // them.
  EXPECT_EQ(reopened[waiting.size()], "orbel_intro");
}

// Many quizzes answered right: every problem's text and clips match its operands, the
// operators come up evenly, and the operands and praises follow the rounded picks (the end
// values half as often as those between).
TEST(MathGameProblems, OrdinaryProblemsReadAndSoundAsTheirOperandsAndPicksRoundHalfToEven) {
  QuizSchool s;
  std::map<int, int> operands;
  std::map<std::string, int> praises;
  int plus = 0;
  int problems = 0;
  for (int quizNo = 0; quizNo < 500; ++quizNo) {
    // Always the first notebook, since its third problem is ordinary too; from the second on it
    // has no right answer.
    s.Open(1);
    for (int n = 1; n <= 3; ++n) {
      ASSERT_EQ(s.math->problemForTest(), n);
      const int a = static_cast<int>(s.math->num1ForTest());
      const int b = static_cast<int>(s.math->num2ForTest());
      // Casting back and comparing proves that the operand is whole; 3.5 would become 3 and fail
      // here.
      ASSERT_EQ(static_cast<float>(a), s.math->num1ForTest());
      ASSERT_EQ(static_cast<float>(b), s.math->num2ForTest());
      const bool add = s.math->signForTest() == 0;
      ASSERT_EQ(s.lines[0]->text, "SOLVE MATH Q" + std::to_string(n) + ": \n \n" +
                                      std::to_string(a) + (add ? "+" : "-") + std::to_string(b) +
                                      "=");
      const Clips queue = s.Queue();
      // The next line steps back five clips from the end, which needs at least five to be there.
      ASSERT_GE(queue.size(), 5u);
      // Only the last five are compared, because an introduction, a praise or clips left from the
      // quiz before may stand in front of them.
      ASSERT_EQ(Clips(queue.end() - 5, queue.end()), OrdinaryClips(s));
      ++operands[a];
      ++operands[b];
      plus += add;
      ++problems;

      s.answer->SetText(s.RightAnswer());
      // `Check` is called directly so that the praise can be read from the front of the queue
      // before a frame starts playing it.
      s.math->Check();
      ASSERT_EQ(s.marks[n - 1]->texture, s.correct) << s.lines[0]->text << " " << s.RightAnswer();
      ASSERT_FALSE(s.Queue().empty());
      ++praises[s.Queue().front()];
      // Without this frame the next `Check` would count as a repeat of the same press and be
      // ignored.
      s.Frame();
    }
    ASSERT_EQ(s.lines[0]->text, "WOW! YOU EXIST!");
    // Closes at once instead of waiting out the two-second delay, which keeps 500 rounds short.
    s.quiz->SetActive(false);
  }
  EXPECT_FALSE(s.gc->spoopMode);

  // Ten distinct values with 0 lowest and 9 highest mean that each digit came up at least once and
  // nothing else did.
  ASSERT_EQ(operands.size(), 10u);
  EXPECT_EQ(operands.begin()->first, 0);
  EXPECT_EQ(operands.rbegin()->first, 9);
  // Rounding an even pick from 0 to 9 gives each inner digit a span of 1 out of 9, but 0 and 9
  // only half of that. The 1500 problems hold 3000 operands, so about 333 are expected for each
  // inner digit and 167 for each end.
  const double middle = 2.0 * problems / 9.0;  // expected count of each of 1..8
  for (int v = 1; v <= 8; ++v)
    EXPECT_NEAR(operands[v] / middle, 1.0, 0.2) << "operand " << v;
  EXPECT_NEAR(operands[0] / middle, 0.5, 0.15);
  EXPECT_NEAR(operands[9] / middle, 0.5, 0.15);
  EXPECT_NEAR(static_cast<double>(plus) / problems, 0.5, 0.05);

  ASSERT_EQ(praises.size(), 5u);
  // The same reasoning for picks from 0 to 4: 1500 praises over a span of 4 give 375 for each
  // inner one and about 188 for each end.
  const double praiseMiddle = problems / 4.0;
  EXPECT_NEAR(praises["orbel_praises[0]"] / praiseMiddle, 0.5, 0.15);
  EXPECT_NEAR(praises["orbel_praises[4]"] / praiseMiddle, 0.5, 0.15);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NEAR(praises["orbel_praises[" + std::to_string(i) + "]"] / praiseMiddle, 1.0, 0.2);
}

// The impossible problem's lines: "(a/b)+c=" or the open "a+(bXc=".
const std::regex kDivisionLine(R"(SOLVE MATH Q3: \n \(([0-9.]+)/([0-9.]+)\)\+([0-9.]+)=)");
// Both patterns capture the operands as groups 1 to 3 in printed order. They accept digits and
// points only, so a minus sign or an exponent fails the match.
const std::regex kTimesLine(R"(SOLVE MATH Q3: \n([0-9.]+)\+\(([0-9.]+)X([0-9.]+)=)");

// One run up to the third problem: which notebook is opened, whether that problem must be
// impossible, and what is typed for it.
struct ThirdProblemCase {
  const char* name;
  int notebook;
  bool impossible;
  /// What the player types for the third problem.
  enum class Typed { kRightAnswer, kPrintedValue, kPreviousSolution } typed;
};

class MathGameThirdProblem : public ::testing::TestWithParam<ThirdProblemCase> {};

// Answers two problems right, inspects the third on screen and in the queue, then types an answer.
// An impossible problem must reject even the value its first line works out to.
TEST_P(MathGameThirdProblem, IsImpossibleFromTheSecondNotebookOn) {
  const ThirdProblemCase c = GetParam();
  QuizSchool s;
  s.Open(c.notebook);
  s.Answer(s.RightAnswer());
  s.answer->SetText(s.RightAnswer());
  s.math->Check();  // right on problem 2: praise, then the third problem's clips
  ASSERT_EQ(s.math->problemForTest(), 3);
  EXPECT_EQ(s.math->impossibleModeForTest(), c.impossible);

  const Clips queue = s.Queue();
  ASSERT_FALSE(queue.empty());
  // `rfind` with position 0 matches only at the start, so this tests the prefix; which praise was
  // picked is random.
  EXPECT_EQ(queue.front().rfind("orbel_praises[", 0), 0u);
  std::string typed;
  if (!c.impossible) {
    EXPECT_EQ(s.lines[1]->text, "");
    EXPECT_EQ(s.lines[2]->text, "");
    EXPECT_EQ(Clips(queue.begin() + 1, queue.end()), OrdinaryClips(s));
    typed = s.RightAnswer();
  } else {
    // Holds iterators into the matched string, so it is used only while that line's text is
    // unchanged.
    std::smatch m;
    double firstValue = 0.0;
    bool firstIsDivision = false;
    for (int i = 0; i < 3; ++i) {
      const std::string& line = s.lines[i]->text;
      const bool division = std::regex_match(line, m, kDivisionLine);
      // Each line may take either form on its own. The times pattern is tried only if the division
      // pattern failed, and then refills `m` with its own groups.
      ASSERT_TRUE(division || std::regex_match(line, m, kTimesLine)) << line;
      std::array<double, 3> v{};
      for (int k = 0; k < 3; ++k) {
        // Group 0 is the whole match, so the operands start at 1.
        const std::string text = m[k + 1].str();
        v[k] = std::stod(text);
        EXPECT_GE(v[k], 1.0) << line;
        EXPECT_LE(v[k], 9999.0) << line;
        // Counts digits without the decimal point: 1234.567 has seven, the most that the number
        // format writes.
        EXPECT_LE(std::count_if(text.begin(), text.end(),
                                [](unsigned char ch) { return std::isdigit(ch) != 0; }),
                  7)
            << line;
      }
      // Only the first line decides the spoken form and the value typed below. For example,
      // (8/2)+3 gives 7, and 2+(3X4 gives 14.
      if (i == 0) {
        firstIsDivision = division;
        firstValue = division ? v[0] / v[1] + v[2] : v[0] + v[1] * v[2];
      }
    }
    const Clips form = firstIsDivision
                           ? Clips{"orbel_divided", "orbel_screech", "orbel_plus", "orbel_screech"}
                           : Clips{"orbel_plus", "orbel_screech", "orbel_times", "orbel_screech"};
    // Eight clips: the praise, the problem's number, then a screech in place of each operand with
    // the operators of the first line between them, and the equals clip.
    EXPECT_EQ(queue, Join(Join({queue.front(), "orbel_problems[2]", "orbel_screech"}, form),
                          {"orbel_equals"}));
    // The other case types the solution still held from problem 2, since the impossible problem
    // does not replace it.
    typed = c.typed == ThirdProblemCase::Typed::kPrintedValue
                ? MathGameScript::FormatNumber(static_cast<float>(firstValue))
                : MathGameScript::FormatNumber(s.math->solutionForTest());
  }
  // Problem 2 was submitted in the current frame, so the third answer needs a new one to be taken.
  s.Frame();
  s.Answer(typed);

  EXPECT_EQ(s.marks[2]->texture, c.impossible ? s.incorrect : s.correct) << typed;
  EXPECT_EQ(s.gc->spoopMode, c.impossible);
  // Anger grows by the number of the problem missed, here 3, times the rate.
  EXPECT_FLOAT_EQ(s.orbel->orbelAnger, c.impossible ? 3.0f * QuizSchool::kAngerRate : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Notebooks, MathGameThirdProblem,
    ::testing::Values(ThirdProblemCase{"FirstNotebook", 1, false,
                                       ThirdProblemCase::Typed::kRightAnswer},
                      ThirdProblemCase{"SecondNotebookPrintedValue", 2, true,
                                       ThirdProblemCase::Typed::kPrintedValue},
                      // The second problem's solution is still held; it must not count either.
                      ThirdProblemCase{"SeventhNotebookPreviousSolution", 7, true,
                                       ThirdProblemCase::Typed::kPreviousSolution}),
    [](const ::testing::TestParamInfo<ThirdProblemCase>& param) { return param.param.name; });

// One way of altering the right answer, with the sign of solution it needs and the expected
// verdict.
struct TypedCase {
  const char* name;
  /// The answer typed, made from the right one.
  std::function<std::string(const std::string&)> typed;
  // The minus cases need a solution below zero: for "-3", dropping the first character leaves "3",
  // the right digits with the wrong sign.
  bool negativeSolution;
  bool right;
};

class MathGameTypedAnswer : public ::testing::TestWithParam<TypedCase> {};

TEST_P(MathGameTypedAnswer, IsComparedAsTextWithTheSolution) {
  const TypedCase c = GetParam();
  QuizSchool s;
  // Answer right until a problem has the kind of solution the case needs.
  s.Open(1);
  // The sign of a solution is random, so problems are answered right until one fits, up to 300
  // times. A finished quiz is reopened inside the loop, so the condition looks at a problem that
  // is still open rather than at the last one answered.
  for (int tries = 0; tries < 300 && (s.math->solutionForTest() < 0.0f) != c.negativeSolution;
       ++tries) {
    s.Answer(s.RightAnswer());
    if (s.math->problemForTest() > 3) {
      s.quiz->SetActive(false);
      s.Open(1);
    }
  }
  // Stops the test if the tries ran out before a fitting problem came up.
  ASSERT_EQ(s.math->solutionForTest() < 0.0f, c.negativeSolution);
  // Read before answering, because an accepted answer moves the problem number on.
  const int n = s.math->problemForTest();
  const std::string typed = c.typed(s.RightAnswer());
  s.Answer(typed);
  EXPECT_EQ(s.marks[n - 1]->texture, c.right ? s.correct : s.incorrect)
      << "typed \"" << typed << "\"";
  EXPECT_EQ(s.gc->spoopMode, !c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MathGameTypedAnswer,
    ::testing::Values(
        TypedCase{"Exact", [](const std::string& r) { return r; }, false, true},
        TypedCase{"NegativeWithMinus", [](const std::string& r) { return r; }, true, true},
        TypedCase{"NegativeWithoutMinus", [](const std::string& r) { return r.substr(1); }, true,
                  false},
        TypedCase{"TrailingSpace", [](const std::string& r) { return r + " "; }, false, false},
        TypedCase{"LeadingSpace", [](const std::string& r) { return " " + r; }, false, false},
        TypedCase{"LeadingZero", [](const std::string& r) { return "0" + r; }, false, false},
        TypedCase{"DecimalPoint", [](const std::string& r) { return r + ".0"; }, false, false},
        TypedCase{"Empty", [](const std::string&) { return std::string(); }, false, false},
        TypedCase{"Words", [](const std::string&) { return std::string("five"); }, false, false}),
    [](const ::testing::TestParamInfo<TypedCase>& param) { return param.param.name; });

class MathGameFirstWrong : public ::testing::TestWithParam<int> {};

// The parameter is the problem answered wrong first. Earlier ones are answered right, so the anger
// measured comes from that single mistake.
TEST_P(MathGameFirstWrong, StartsSpoopModeAngersByTheProblemNumberAndSilencesTheQuiz) {
  const int wrongProblem = GetParam();
  eng::test::LogCapture log;
  QuizSchool s;
  s.Open(1);
  for (int n = 1; n < wrongProblem; ++n) {
    s.Answer(s.RightAnswer());
    EXPECT_EQ(s.marks[n - 1]->texture, s.correct);
  }
  // Lets a clip start, so that the later check that the voice has stopped means something.
  s.Frames(3);
  ASSERT_TRUE(s.voice->isPlaying());
  EXPECT_FALSE(s.gc->spoopMode);
  EXPECT_FALSE(s.feed->IsInState("angry"));

  // Operands run from 0 to 9, so no ordinary solution exceeds 18 and "100" is certain to be wrong.
  s.answer->SetText("100");
  s.math->Check();
  EXPECT_EQ(s.marks[wrongProblem - 1]->texture, s.incorrect);
  EXPECT_TRUE(s.gc->spoopMode);
  for (eng::GameObject* character : s.characters)
    EXPECT_TRUE(character->activeSelf()) << character->name();
  EXPECT_FLOAT_EQ(s.orbel->orbelAnger, static_cast<float>(wrongProblem) * QuizSchool::kAngerRate);
  EXPECT_EQ(log.Count("Get Angry"), 1);
  // The voice is cut and the queue emptied before the next problem is queued.
  EXPECT_FALSE(s.voice->isPlaying());
  // After a mistake in problem 1 or 2 the next problem's five clips are queued without a praise;
  // after the third no problem follows and the queue stays empty.
  if (wrongProblem < 3)
    EXPECT_EQ(s.Queue(), OrdinaryClips(s));
  else
    EXPECT_EQ(s.Queue(), Clips{});
  // Counts the clips started so far. The checks below compare against it, because queued clips may
  // exist in spoop mode but must not be played.
  const std::size_t heard = s.probe->starts.size();

  // The picture's state is looked at only after a frame has run since the wrong answer.
  s.Frame();
  EXPECT_TRUE(s.feed->IsInState("angry"));
  // In spoop mode the quiz says nothing more, this quiz or the next.
  s.Frames(40);
  EXPECT_EQ(s.probe->starts.size(), heard);
  EXPECT_FALSE(s.feed->GetBool("talking"));
  s.quiz->SetActive(false);
  // Opening another quiz must not bring the voice back.
  s.Open(2);
  s.Frames(40);
  EXPECT_EQ(s.probe->starts.size(), heard);
  // Nor is the teacher's picture seen again.
  EXPECT_EQ(s.feedObject->transform().position(), glm::vec3(-1000.0f, -1000.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(ProblemNumber, MathGameFirstWrong, ::testing::Values(1, 2, 3));

// Covers a picture laid out by a `RectTransform` under a canvas, where the position used for a
// plain object cannot be compared directly.
TEST(MathGameSpoopPicture, AScreenPictureLeavesTheScreen) {
  QuizSchool s;
  eng::GameObject& canvas = s.engine.CreateObject("QuizCanvas");
  canvas.AddComponent<eng::Canvas>();
  canvas.AddComponent<eng::RectTransform>();
  s.feedObject->transform().SetParent(&canvas.transform());
  auto& rect = s.feedObject->AddComponent<eng::RectTransform>();
  s.Open(1);
  // Starts spoop mode, so the quiz opened next has to put the picture away.
  s.Answer("wrong");
  s.quiz->SetActive(false);
  s.Open(2);
  // A picture on a screen canvas is placed in pixels: it ends wholly below and left of the screen.
  const eng::Rect shown = rect.worldRect();
  // The upper right corner lying below zero on both axes puts the whole rectangle outside the
  // screen.
  EXPECT_LT(shown.max().x, 0.0f);
  EXPECT_LT(shown.max().y, 0.0f);
}

TEST(MathGameWrong, EveryWrongAnswerAngersAgainButSpoopModeStartsOnce) {
  eng::test::LogCapture log;
  QuizSchool s;
  s.Open(1);
  for (int n = 1; n <= 3; ++n)
    s.Answer("wrong");
  for (eng::RawImage* mark : s.marks)
    EXPECT_EQ(mark->texture, s.incorrect);
  // Mistakes in problems 1, 2 and 3 add 1 + 2 + 3 = 6 times the rate.
  EXPECT_FLOAT_EQ(s.orbel->orbelAnger, 6.0f * QuizSchool::kAngerRate);
  EXPECT_EQ(log.Count("Get Angry"), 1);
  // The number moves on after wrong answers as well, and 4 means that the three problems are done.
  EXPECT_EQ(s.math->problemForTest(), 4);

  // The next quiz's wrong answers anger without another spoop start.
  s.quiz->SetActive(false);
  s.Open(2);
  s.Answer("wrong");
  // Anger carries over between quizzes: 6 from the first plus 1 for problem 1 of this one.
  EXPECT_FLOAT_EQ(s.orbel->orbelAnger, 7.0f * QuizSchool::kAngerRate);
  EXPECT_EQ(log.Count("Get Angry"), 1);
}

TEST(MathGameAnswerControl, TakesOneAnswerPerPressAndNoneAfterTheThird) {
  QuizSchool s;
  s.Open(1);
  s.Frame();
  // The button and the field's submit can both report one press.
  s.answer->SetText(s.RightAnswer());
  s.math->Check();
  // The first call has already moved on to problem 2 while the field's old answer might still be
  // judged. The second must be dropped, leaving the second mark blank.
  s.math->Check();
  EXPECT_EQ(s.math->problemForTest(), 2);
  EXPECT_EQ(s.marks[0]->texture, s.correct);
  EXPECT_EQ(s.marks[1]->texture, nullptr);
  EXPECT_TRUE(s.math->questionInProgressForTest());
  s.Frame();

  s.Answer(s.RightAnswer());
  s.Answer(s.RightAnswer());
  ASSERT_EQ(s.math->problemForTest(), 4);
  EXPECT_FALSE(s.math->questionInProgressForTest());
  // Kept to show that a late submission does not restart the closing countdown.
  const float delay = s.math->endDelayForTest();
  s.answer->SetText("wrong");
  // After the third answer a submission changes nothing: no mark, no anger, no spoop mode.
  s.math->Check();
  EXPECT_EQ(s.math->problemForTest(), 4);
  EXPECT_EQ(s.marks[2]->texture, s.correct);
  EXPECT_FALSE(s.gc->spoopMode);
  EXPECT_FLOAT_EQ(s.orbel->orbelAnger, 0.0f);
  EXPECT_FLOAT_EQ(s.math->endDelayForTest(), delay);
}

TEST(MathGameAnswerControl, ARightAnswerCutsTheVoiceAndSpeaksOnePraise) {
  QuizSchool s;
  s.Open(1);
  // Five frames are fewer than the 16 of one clip, so only the introduction has started and the
  // rest still waits.
  s.Frames(5);
  ASSERT_TRUE(s.voice->isPlaying());
  ASSERT_EQ(s.probe->Clips(), Clips{"orbel_intro"});

  s.answer->SetText(s.RightAnswer());
  s.math->Check();
  EXPECT_FALSE(s.voice->isPlaying());
  const Clips queue = s.Queue();
  // One praise and the five clips of problem 2; the waiting clips of problem 1 are gone.
  ASSERT_EQ(queue.size(), 6u);
  EXPECT_EQ(queue.front().rfind("orbel_praises[", 0), 0u);
  EXPECT_EQ(Clips(queue.begin() + 1, queue.end()), OrdinaryClips(s));

  // Six clips of 16 frames take 96; two more frames leave room for starting and ending.
  s.Frames(6 * 16 + 2);
  EXPECT_EQ(s.probe->Clips(), Join({"orbel_intro"}, queue));
  EXPECT_EQ(s.probe->mostAtOnce, 1);
}

TEST(MathGameClose, AllRightSaysWowAndClosesTwoRealSecondsLaterWithTheQuarter) {
  QuizSchool s;
  // With an advert ready to show, its absence after the last answer is due to the quiz and not to
  // an empty stock.
  s.LetAdsLoad();
  // Set below full so that the refill to 100 on closing can be seen.
  s.player->stamina = 30.0f;
  s.Open(1);
  s.Frame();
  ASSERT_EQ(s.engine.time().timeScale(), 0.0f);
  for (int n = 1; n <= 3; ++n)
    s.Answer(s.RightAnswer());

  EXPECT_EQ(s.lines[0]->text, "WOW! YOU EXIST!");
  EXPECT_FALSE(AdMediation::Instance().IsShowing()) << "no advert without a wrong answer";
  // The answer's own frame has counted down 1/64 s already.
  EXPECT_FLOAT_EQ(s.math->endDelayForTest(), 2.0f - School::kDt);
  const double frozenAt = s.engine.time().time();
  // With the answer's own frame this makes 127 of the 128 frames in two seconds at 1/64 s each, so
  // the quiz must still be open.
  s.Frames(126);
  EXPECT_TRUE(s.quiz->activeSelf());
  EXPECT_TRUE(s.gc->learningActiveForTest());
  EXPECT_FALSE(s.quarter->activeSelf());
  EXPECT_EQ(s.engine.time().timeScale(), 0.0f);

  s.Frame();  // two seconds after the answer
  EXPECT_FALSE(s.quiz->activeSelf());
  EXPECT_FALSE(s.gc->learningActiveForTest());
  EXPECT_EQ(s.engine.time().time(), frozenAt) << "the game's time stood still meanwhile";
  EXPECT_TRUE(s.quarter->activeSelf());
  EXPECT_TRUE(s.gc->mouseLocked);
  EXPECT_FLOAT_EQ(s.player->stamina, 100.0f);

  // The game's clock and the music are checked one frame after the quiz has closed.
  s.Frame();
  EXPECT_EQ(s.engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(s.schoolMusic->isPlaying());
}

TEST(MathGameClose, InSpoopModeTheEndShowsAHintAndOffersAnAdvert) {
  eng::test::LogCapture log;
  QuizSchool s;
  s.LetAdsLoad();
  AdMediation::Instance().SetDebug(true);
  s.Open(1);
  s.Answer("wrong");
  ASSERT_TRUE(AdMediation::Instance().IsShowing()) << "a wrong answer offers an interstitial";
  EXPECT_EQ(s.math->problemForTest(), 2) << "the quiz does not wait for the advert";
  // Closing the advert is what triggers the report checked below.
  AdMediation::Instance().CloseShowingAd();
  s.Frames(2);
  // The message ends in a space, and the comparisons are exact, so it has to stay.
  const std::string closed =
      "Interstitial closed from: " + AdMediation::Instance().networkConfig().networkName +
      " -> Resume Game ";
  const auto& screen = AdMediation::Instance().debugLines();
  EXPECT_NE(std::find(screen.begin(), screen.end(), closed), screen.end());
  EXPECT_EQ(log.Count(closed), 1);

  s.Answer(s.RightAnswer());
  // The first advert has been used, so loading is given time again before the last answer asks for
  // another.
  s.LetAdsLoad();
  s.Answer(s.RightAnswer());
  const std::set<std::string> hints{"I GET ANGRIER FOR EVERY PROBLEM YOU GET WRONG",
                                    "I HEAR EVERY DOOR YOU OPEN"};
  // The hint is picked at random, so either one passes; `BothHintsComeUp` checks that each
  // appears.
  EXPECT_EQ(hints.count(s.lines[0]->text), 1u) << s.lines[0]->text;
  EXPECT_EQ(s.lines[1]->text, "");
  EXPECT_EQ(s.lines[2]->text, "");
  EXPECT_TRUE(AdMediation::Instance().IsShowing()) << "the end of a spoop quiz offers one";

  // Closing runs on real time even with the advert up; no music comes back in spoop mode.
  s.Frames(127);
  EXPECT_FALSE(s.quiz->activeSelf());
  EXPECT_FALSE(s.quarter->activeSelf());
  EXPECT_FALSE(s.schoolMusic->isPlaying());
}

TEST(MathGameClose, BothHintsComeUp) {
  QuizSchool s;
  std::map<std::string, int> shown;
  for (int quizNo = 0; quizNo < 60; ++quizNo) {
    s.Open(1);
    for (int n = 1; n <= 3; ++n)
      s.Answer("wrong");
    // The hint is in place as soon as the third answer is taken, so the quiz can be closed without
    // waiting for its delay.
    ++shown[s.lines[0]->text];
    s.quiz->SetActive(false);
  }
  // Two distinct texts in 60 rounds. An even pick gives about 30 of each, and the lower bound of
  // 15 leaves room for chance.
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& [hint, count] : shown)
    EXPECT_GE(count, 15) << hint;
}

TEST(MathGameAds, ClosedAdvertIsReportedOnlyWithTheDebugSwitch) {
  eng::test::LogCapture log;
  QuizSchool s;
  AdMediation::Instance().SetDebug(false);
  // The advert object is shared between tests and may already hold lines, so the count is compared
  // with this value rather than with zero.
  const std::size_t before = AdMediation::Instance().debugLines().size();
  s.math->InterstitialClosed("Net");
  EXPECT_EQ(log.Count("Interstitial closed from"), 0);
  EXPECT_EQ(AdMediation::Instance().debugLines().size(), before);

  AdMediation::Instance().SetDebug(true);
  s.math->InterstitialClosed("Net");
  EXPECT_EQ(log.Count("Interstitial closed from: Net -> Resume Game "), 1);
  ASSERT_FALSE(AdMediation::Instance().debugLines().empty());
  EXPECT_EQ(AdMediation::Instance().debugLines().back(),
            "Interstitial closed from: Net -> Resume Game ");
}

TEST(MathGameText, NumbersAreWrittenInTheirDefaultForm) {
  // Whole numbers carry no decimal point, negative zero loses its sign, and fractions are rounded
  // to seven significant digits: 4521.3408 becomes 4521.341.
  const std::vector<std::pair<float, std::string>> cases{{7.0f, "7"},
                                                         {-3.0f, "-3"},
                                                         {0.0f, "0"},
                                                         {-0.0f, "0"},
                                                         {18.0f, "18"},
                                                         {9999.0f, "9999"},
                                                         {0.5f, "0.5"},
                                                         {1234.567f, "1234.567"},
                                                         {4521.3408f, "4521.341"},
                                                         {1.0f / 3.0f, "0.3333333"},
                                                         {-2.25f, "-2.25"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(MathGameScript::FormatNumber(value), text) << value;
}

/// Collects the names a component lists.
class NameSink : public eng::FieldSink {
 public:
  // A set, so order and repeats are not checked here, and the count of a name is either 0 or 1.
  std::set<std::string> names;
  void Field(std::string_view n, bool) override { names.emplace(n); }
  void Field(std::string_view n, int) override { names.emplace(n); }
  void Field(std::string_view n, float) override { names.emplace(n); }
  void Field(std::string_view n, const std::string&) override { names.emplace(n); }
  void Field(std::string_view n, const glm::vec3&) override { names.emplace(n); }
  void Field(std::string_view n, const std::vector<int>&) override { names.emplace(n); }
  void Reference(std::string_view n, const eng::GameObject*) override { names.emplace(n); }
};

TEST(MathGameInspect, ListsItsFieldsByTheirGameNames) {
  QuizSchool s;
  NameSink sink;
  s.math->Inspect(sink);
  // The names that must be present. Others may be listed too without failing the test.
  std::vector<std::string> wanted{"gc",
                                  "orbelScript",
                                  "mathGame",
                                  "correct",
                                  "incorrect",
                                  "playerAnswer",
                                  "questionText",
                                  "questionText2",
                                  "questionText3",
                                  "orbelFeed",
                                  "orbelFeedTransform",
                                  "orbel_plus",
                                  "orbel_minus",
                                  "orbel_times",
                                  "orbel_divided",
                                  "orbel_equals",
                                  "orbel_howto",
                                  "orbel_intro",
                                  "orbel_screech",
                                  "endDelay",
                                  "problem",
                                  "audioInQueue",
                                  "num1",
                                  "num2",
                                  "num3",
                                  "sign",
                                  "solution",
                                  "questionInProgress",
                                  "impossibleMode",
                                  "orbelAudio"};
  // Array fields are listed element by element with the index in the name, the same form in which
  // the clip names appear in the queue.
  for (int i = 0; i < 3; ++i) {
    wanted.push_back("results[" + std::to_string(i) + "]");
    wanted.push_back("orbel_problems[" + std::to_string(i) + "]");
  }
  for (int i = 0; i < 10; ++i)
    wanted.push_back("orbel_numbers[" + std::to_string(i) + "]");
  for (int i = 0; i < 5; ++i)
    wanted.push_back("orbel_praises[" + std::to_string(i) + "]");
  for (const std::string& name : wanted)
    EXPECT_EQ(sink.names.count(name), 1u) << name;
}

}  // namespace
}  // namespace orbel::test
