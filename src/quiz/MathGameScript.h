#pragma once

#include <array>
#include <memory>
#include <string>

#include "characters/ClipQueue.h"
#include "engine/core/Component.h"
#include "engine/core/Inspect.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class InputField;
class RawImage;
class Text;
class Texture;
class Transform;
}  // namespace eng

namespace orbel {

class GameControllerScript;
class OrbelScript;

/// The arithmetic quiz a notebook opens: three problems, each typed answer marked right or
/// wrong, the teacher's picture speaking the problems, and the quiz closing two real seconds
/// after the third answer. Activating its object opens it. The first wrong answer of the game
/// starts spoop mode; every wrong answer angers the teacher. From the second notebook on, the
/// third problem cannot be answered right.
class MathGameScript : public eng::Component, public eng::Inspectable {
 public:
  /// Clips the quiz's voice queue can hold at once.
  static constexpr int kQueueCapacity = 20;

  eng::Ref<GameControllerScript> gc;
  eng::Ref<OrbelScript> orbelScript;
  /// The quiz's own object, hidden by the controller when the quiz closes.
  eng::Ref<eng::GameObject> mathGame;
  /// One mark per problem, showing `correct` or `incorrect`.
  std::array<eng::Ref<eng::RawImage>, 3> results;
  std::shared_ptr<eng::Texture> correct;
  std::shared_ptr<eng::Texture> incorrect;
  eng::Ref<eng::InputField> playerAnswer;
  eng::Ref<eng::Text> questionText;
  eng::Ref<eng::Text> questionText2;
  eng::Ref<eng::Text> questionText3;
  /// The teacher's picture: a bool "talking" and a trigger "angry".
  eng::Ref<eng::Animator> orbelFeed;
  eng::Ref<eng::Transform> orbelFeedTransform;
  std::shared_ptr<eng::AudioClip> orbel_plus;
  std::shared_ptr<eng::AudioClip> orbel_minus;
  std::shared_ptr<eng::AudioClip> orbel_times;
  std::shared_ptr<eng::AudioClip> orbel_divided;
  std::shared_ptr<eng::AudioClip> orbel_equals;
  std::shared_ptr<eng::AudioClip> orbel_howto;
  std::shared_ptr<eng::AudioClip> orbel_intro;
  std::shared_ptr<eng::AudioClip> orbel_screech;
  /// The spoken numbers 0 to 9, indexed by value.
  std::array<std::shared_ptr<eng::AudioClip>, 10> orbel_numbers;
  std::array<std::shared_ptr<eng::AudioClip>, 5> orbel_praises;
  /// Said at the start of problem 1, 2 and 3 (index problem - 1).
  std::array<std::shared_ptr<eng::AudioClip>, 3> orbel_problems;

  /// The answer control's handler: takes the answer once per problem (further presses in the
  /// same frame are part of the same answer), never after the third.
  void Check();
  /// A problem is posed and waits for its answer (what a player sees as the empty field).
  bool awaitingAnswer() const { return questionInProgress; }
  /// The answer the posed problem takes, as text ("12", "-3"); no answer is right for an
  /// impossible one. For tools that play the game, as the demo bot does.
  std::string currentSolutionText() const { return FormatNumber(solution); }
  void NewProblem();
  void CheckAnswer();
  void ExitGame();

  /// The voice queue; it plays only while the game is not in spoop mode. A full queue drops
  /// the new clip (with a warning).
  void QueueAudio(std::shared_ptr<eng::AudioClip> clip);
  void PlayQueue();
  void UnqueueAudio();
  void ClearAudioQueue();

  /// Close callback of an interstitial shown by the quiz: a debug report only.
  void InterstitialClosed(const std::string& advertiser);

  /// A number as the quiz writes it and expects it typed: whole numbers without a decimal
  /// point ("7", "-3"), others with up to 7 significant digits ("1234.567", "0.5").
  static std::string FormatNumber(float value);

  // Read-only views of the private state, for tests and tools.
  /// [seconds]
  float endDelayForTest() const { return endDelay; }
  int problemForTest() const { return problem; }
  int audioInQueueForTest() const { return audioQueue.size(); }
  /// The waiting clip at `index` (0 is the oldest), or null past the end of the queue.
  std::shared_ptr<eng::AudioClip> queuedClipForTest(int index) const {
    return audioQueue.at(index);
  }
  float num1ForTest() const { return num1; }
  float num2ForTest() const { return num2; }
  float num3ForTest() const { return num3; }
  int signForTest() const { return sign; }
  float solutionForTest() const { return solution; }
  const std::array<std::string, 2>& hintTextForTest() const { return hintText; }
  bool questionInProgressForTest() const { return questionInProgress; }
  bool impossibleModeForTest() const { return impossibleMode; }
  eng::AudioSource* orbelAudioForTest() const { return orbelAudio.get(); }

  void Inspect(eng::FieldSink& sink) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool InSpoopMode() const;
  /// An ordinary problem's operands, operator, text and clips.
  void PoseOrdinaryProblem();
  /// The three-line problem that has no right answer.
  void PoseImpossibleProblem();
  /// One line of the impossible problem, with new random numbers and form.
  std::string ImpossibleLine();
  /// Shows an interstitial if the mediation package has one; the quiz does not wait for it.
  void OfferInterstitial();

  /// [seconds] until the quiz closes once all three problems are answered.
  float endDelay = 0.0f;
  /// 1 to 3 while posing; 4 once all are answered; 0 before the first.
  int problem = 0;
  float num1 = 0.0f;
  float num2 = 0.0f;
  float num3 = 0.0f;
  int sign = 0;
  float solution = 0.0f;
  std::array<std::string, 2> hintText{"I GET ANGRIER FOR EVERY PROBLEM YOU GET WRONG",
                                      "I HEAR EVERY DOOR YOU OPEN"};
  bool questionInProgress = false;
  bool impossibleMode = false;
  ClipQueue audioQueue{kQueueCapacity};
  eng::Ref<eng::AudioSource> orbelAudio;
  /// Frame of the last answer taken; a second press in that frame belongs to the same answer.
  long long answeredFrame = -1;
};

}  // namespace orbel
