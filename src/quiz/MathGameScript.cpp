#include "quiz/MathGameScript.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "ads/AdMediation.h"
#include "ads/AdsController.h"
#include "characters/OrbelScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DataBase.h"
#include "game/GameControllerScript.h"
#include "game/InspectRef.h"

namespace orbel {

namespace {

constexpr float kEndDelay = 2.0f;  // [seconds, real time] from the third answer to closing
const glm::vec3 kOutOfSight{-1000.0f, -1000.0f, 0.0f};

void SetLabel(const eng::Ref<eng::Text>& label, std::string text) {
  if (label)
    label->text = std::move(text);
}

}  // namespace

std::string MathGameScript::FormatNumber(float value) {
  // Whole numbers print as integers (this also turns -0 into "0").
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}

void MathGameScript::Awake() {
  // The controller hides this object to close the quiz; hiding anything else would leave the
  // quiz open.
  if (!mathGame)
    mathGame = &gameObject();
}

void MathGameScript::Start() {
  AdMediation& mediation = AdMediation::Instance();
  mediation.SetUserConsent(true);
  if (DataBase* registry = DataBase::instance) {
    // A registry without an entry must not undo the scene's own wiring.
    if (registry->gameController)
      gc = registry->gameController;
    if (registry->orbel)
      orbelScript = registry->orbel;
  }
  if (mediation.UserConsentWasSet())
    mediation.Initialize();
}

void MathGameScript::OnEnable() {
  // The quiz opens: a fresh set of marks and texts; the voice queue is kept.
  for (const auto& mark : results) {
    if (mark)
      mark->texture = nullptr;
  }
  problem = 0;
  impossibleMode = false;
  SetLabel(questionText, "");
  SetLabel(questionText2, "");
  SetLabel(questionText3, "");
  if (playerAnswer)
    playerAnswer->SetText("");
  orbelAudio = gameObject().GetComponent<eng::AudioSource>();
  if (gc)
    gc->ActivateLearningGame();
  QueueAudio(orbel_intro);
  QueueAudio(orbel_howto);
  NewProblem();
  // Once the school has turned, the teacher's picture is no longer seen in quizzes.
  if (InSpoopMode() && orbelFeedTransform) {
    orbelFeedTransform->SetPosition(kOutOfSight);
    // On a screen canvas the picture's placement is in pixels: off the screen's lower left.
    if (auto* rect = orbelFeedTransform->gameObject().GetComponent<eng::RectTransform>())
      rect->SetPosition(glm::vec2(kOutOfSight));
  }
}

void MathGameScript::Update() {
  // The voice: the oldest clip starts once the last one has ended, never in spoop mode; the
  // picture talks while a clip plays.
  if (orbelAudio && orbelAudio->isPlaying()) {
    if (orbelFeed)
      orbelFeed->SetBool("talking", true);
  } else {
    if (orbelAudio && !audioQueue.empty() && !InSpoopMode())
      PlayQueue();
    if (orbelFeed)
      orbelFeed->SetBool("talking", false);
  }

  // Closing, on real time: the game's time is frozen while the quiz is open. Once the delay
  // has run out it stays out, so a quiz that is somehow still shown does not close again
  // every frame.
  if (problem >= 4 && endDelay > 0.0f) {
    endDelay -= engine().time().unscaledDeltaTime();
    if (endDelay <= 0.0f)
      ExitGame();
  }
}

void MathGameScript::Check() {
  // One press can reach here twice in a frame (the button and the field's submit); the next
  // problem is already posed by then, and must not be answered with its still empty field.
  const long long frame = engine().time().frameCount();
  if (!questionInProgress || frame == answeredFrame)
    return;
  questionInProgress = false;
  answeredFrame = frame;
  CheckAnswer();
}

void MathGameScript::NewProblem() {
  eng::log::Info("New problem {}", problem);
  if (playerAnswer)
    playerAnswer->SetText("");
  ++problem;

  if (problem > 3) {
    endDelay = kEndDelay;
    if (!InSpoopMode()) {
      SetLabel(questionText, "WOW! YOU EXIST!");
      return;
    }
    SetLabel(questionText,
             hintText[static_cast<std::size_t>(engine().random().PickIndex(0.0f, 1.0f))]);
    SetLabel(questionText2, "");
    SetLabel(questionText3, "");
    OfferInterstitial();
    return;
  }

  QueueAudio(orbel_problems[static_cast<std::size_t>(problem - 1)]);
  const bool firstNotebook = !gc || gc->notebooks < 2;
  if (problem < 3 || firstNotebook)
    PoseOrdinaryProblem();
  else
    PoseImpossibleProblem();
  QueueAudio(orbel_equals);
  questionInProgress = true;
}

void MathGameScript::PoseOrdinaryProblem() {
  eng::Random& random = engine().random();
  const int first = random.PickIndex(0.0f, 9.0f);
  const int second = random.PickIndex(0.0f, 9.0f);
  num1 = static_cast<float>(first);
  num2 = static_cast<float>(second);
  sign = random.PickIndex(0.0f, 1.0f);
  QueueAudio(orbel_numbers[static_cast<std::size_t>(first)]);

  const char* op = "+";
  std::shared_ptr<eng::AudioClip> opClip = orbel_plus;
  if (sign == 0) {
    solution = num1 + num2;
  } else {
    solution = num1 - num2;
    op = "-";
    opClip = orbel_minus;
  }
  SetLabel(questionText, "SOLVE MATH Q" + std::to_string(problem) + ": \n \n" + FormatNumber(num1) +
                             op + FormatNumber(num2) + "=");
  QueueAudio(opClip);
  QueueAudio(orbel_numbers[static_cast<std::size_t>(second)]);
}

void MathGameScript::PoseImpossibleProblem() {
  impossibleMode = true;
  SetLabel(questionText, ImpossibleLine());
  // Only the first line is spoken, in the form it was drawn in.
  QueueAudio(orbel_screech);
  if (sign == 1) {
    QueueAudio(orbel_divided);
    QueueAudio(orbel_screech);
    QueueAudio(orbel_plus);
    QueueAudio(orbel_screech);
  } else {
    QueueAudio(orbel_plus);
    QueueAudio(orbel_screech);
    QueueAudio(orbel_times);
    QueueAudio(orbel_screech);
  }
  SetLabel(questionText2, ImpossibleLine());
  SetLabel(questionText3, ImpossibleLine());
}

std::string MathGameScript::ImpossibleLine() {
  eng::Random& random = engine().random();
  num1 = random.Range(1.0f, 9999.0f);
  num2 = random.Range(1.0f, 9999.0f);
  num3 = random.Range(1.0f, 9999.0f);
  sign = random.Range(0, 2);
  const std::string heading = "SOLVE MATH Q" + std::to_string(problem);
  if (sign == 1) {
    return heading + ": \n (" + FormatNumber(num1) + "/" + FormatNumber(num2) + ")+" +
           FormatNumber(num3) + "=";
  }
  // The open parenthesis is part of the joke: the line cannot be read as an expression.
  return heading + ": \n" + FormatNumber(num1) + "+(" + FormatNumber(num2) + "X" +
         FormatNumber(num3) + "=";
}

void MathGameScript::CheckAnswer() {
  // Text against text: no trimming and no parsing, so " 5", "05" and "5.0" are all wrong.
  const std::string answer = playerAnswer ? playerAnswer->text() : std::string();
  const bool right = !impossibleMode && answer == FormatNumber(solution);
  const eng::Ref<eng::RawImage>& mark = results[static_cast<std::size_t>(problem - 1)];

  if (right) {
    if (mark)
      mark->texture = correct;
    if (orbelAudio)
      orbelAudio->Stop();
    audioQueue.Clear();
    QueueAudio(orbel_praises[static_cast<std::size_t>(engine().random().PickIndex(0.0f, 4.0f))]);
  } else {
    if (mark)
      mark->texture = incorrect;
    if (!InSpoopMode()) {
      eng::log::Warning("Get Angry");
      if (orbelFeed)
        orbelFeed->SetTrigger("angry");
      if (gc)
        gc->ActivateSpoopMode();
    }
    OfferInterstitial();
    if (orbelScript)
      orbelScript->GetAngry(static_cast<float>(problem));
    audioQueue.Clear();
    if (orbelAudio)
      orbelAudio->Stop();
  }
  NewProblem();
}

void MathGameScript::ExitGame() {
  if (gc)
    gc->DeactivateLearningGame(mathGame);
  AdsController::Instance().TryToShowLargeBanner(true);
}

void MathGameScript::OfferInterstitial() {
  AdMediation& mediation = AdMediation::Instance();
  if (mediation.UserConsentWasSet())
    mediation.Initialize();
  if (!mediation.IsInterstitialAvailable())
    return;
  // The advert may close after the quiz is gone.
  mediation.ShowInterstitial(
      [self = eng::Ref<MathGameScript>(this)](const std::string& advertiser) {
        if (self)
          self->InterstitialClosed(advertiser);
      });
}

void MathGameScript::InterstitialClosed(const std::string& advertiser) {
  AdMediation& mediation = AdMediation::Instance();
  if (!mediation.IsDebug())
    return;
  const std::string line = "Interstitial closed from: " + advertiser + " -> Resume Game ";
  eng::log::Info("{}", line);
  mediation.ScreenWriteLine(line);
}

bool MathGameScript::InSpoopMode() const {
  return gc && gc->spoopMode;
}

void MathGameScript::QueueAudio(std::shared_ptr<eng::AudioClip> clip) {
  audioQueue.Push(std::move(clip), gameObject().name());
}

void MathGameScript::PlayQueue() {
  audioQueue.PlayFront(orbelAudio.get());
}

void MathGameScript::UnqueueAudio() {
  audioQueue.PopFront();
}

void MathGameScript::ClearAudioQueue() {
  audioQueue.Clear();
}

void MathGameScript::Inspect(eng::FieldSink& sink) const {
  sink.Reference("gc", InspectTarget(gc));
  sink.Reference("orbelScript", InspectTarget(orbelScript));
  sink.Reference("mathGame", InspectTarget(mathGame));
  for (std::size_t i = 0; i < results.size(); ++i)
    sink.Reference("results[" + std::to_string(i) + "]", InspectTarget(results[i]));
  sink.Field("correct", InspectAsset(correct));
  sink.Field("incorrect", InspectAsset(incorrect));
  sink.Reference("playerAnswer", InspectTarget(playerAnswer));
  sink.Reference("questionText", InspectTarget(questionText));
  sink.Reference("questionText2", InspectTarget(questionText2));
  sink.Reference("questionText3", InspectTarget(questionText3));
  sink.Reference("orbelFeed", InspectTarget(orbelFeed));
  sink.Reference("orbelFeedTransform", InspectTarget(orbelFeedTransform));
  sink.Field("orbel_plus", InspectAsset(orbel_plus));
  sink.Field("orbel_minus", InspectAsset(orbel_minus));
  sink.Field("orbel_times", InspectAsset(orbel_times));
  sink.Field("orbel_divided", InspectAsset(orbel_divided));
  sink.Field("orbel_equals", InspectAsset(orbel_equals));
  sink.Field("orbel_howto", InspectAsset(orbel_howto));
  sink.Field("orbel_intro", InspectAsset(orbel_intro));
  sink.Field("orbel_screech", InspectAsset(orbel_screech));
  for (std::size_t i = 0; i < orbel_numbers.size(); ++i)
    sink.Field("orbel_numbers[" + std::to_string(i) + "]", InspectAsset(orbel_numbers[i]));
  for (std::size_t i = 0; i < orbel_praises.size(); ++i)
    sink.Field("orbel_praises[" + std::to_string(i) + "]", InspectAsset(orbel_praises[i]));
  for (std::size_t i = 0; i < orbel_problems.size(); ++i)
    sink.Field("orbel_problems[" + std::to_string(i) + "]", InspectAsset(orbel_problems[i]));
  sink.Field("endDelay", endDelay);
  sink.Field("problem", problem);
  sink.Field("audioInQueue", audioQueue.size());
  sink.Field("num1", num1);
  sink.Field("num2", num2);
  sink.Field("num3", num3);
  sink.Field("sign", sign);
  sink.Field("solution", solution);
  for (std::size_t i = 0; i < hintText.size(); ++i)
    sink.Field("hintText[" + std::to_string(i) + "]", hintText[i]);
  sink.Field("questionInProgress", questionInProgress);
  sink.Field("impossibleMode", impossibleMode);
  for (int i = 0; i < audioQueue.size(); ++i)
    sink.Field("audioQueue[" + std::to_string(i) + "]", InspectAsset(audioQueue.at(i)));
  sink.Reference("orbelAudio", InspectTarget(orbelAudio));
}

}  // namespace orbel
