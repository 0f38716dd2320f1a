#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdMediation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Texture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/SchoolFixture.h"
#include "quiz/MathGameScript.h"

namespace orbel::test {

/// Notes every quiz voice ("orbel_..." clips) the silent back end starts, after all Updates of
/// a frame, with the real time of that frame.
class QuizVoiceProbe : public eng::Component {
 public:
  struct Start {
    std::string clip;
    double at;
  };
  std::vector<Start> starts;
  /// Most quiz voices heard at the same time.
  int mostAtOnce = 0;

  std::vector<std::string> Clips() const {
    std::vector<std::string> names;
    for (const Start& s : starts)
      names.push_back(s.clip);
    return names;
  }

 protected:
  void LateUpdate() override {
    auto& clock = dynamic_cast<eng::ClockAudioBackend&>(engine().audio().backend());
    int playing = 0;
    for (eng::VoiceId id = 1; id < 8192; ++id) {
      const eng::ClockAudioBackend::Voice* voice = clock.Find(id);
      if (voice == nullptr || voice->state != eng::VoiceState::kPlaying || !voice->clip ||
          voice->clip->name().rfind("orbel_", 0) != 0)
        continue;
      ++playing;
      if (id > lastSeen_) {
        starts.push_back({voice->clip->name(), engine().time().unscaledTime()});
        lastSeen_ = id;
      }
    }
    mostAtOnce = std::max(mostAtOnce, playing);
  }

 private:
  eng::VoiceId lastSeen_ = 0;
};

/// The school with the quiz on its "MathGame" object, wired the way the scene editor does:
/// marks, answer field, the three problem labels, the teacher's picture with its "talking" and
/// "angry" parameters, and a clip for every voice line (each kVoice long, named after its field,
/// e.g. "orbel_plus", "orbel_numbers[3]"). The teacher's anger rate is kAngerRate.
class QuizSchool : public School {
 public:
  static constexpr float kVoice = 0.25f;  // [seconds] every quiz clip; 16 frames of kDt
  static constexpr float kAngerRate = 0.5f;

  MathGameScript* math = nullptr;
  eng::AudioSource* voice = nullptr;
  std::array<eng::RawImage*, 3> marks{};
  std::shared_ptr<eng::Texture> correct = Tex("correct");
  std::shared_ptr<eng::Texture> incorrect = Tex("incorrect");
  std::shared_ptr<eng::Texture> stale = Tex("stale");
  eng::InputField* answer = nullptr;
  std::array<eng::Text*, 3> lines{};
  eng::GameObject* feedObject = nullptr;
  eng::Animator* feed = nullptr;
  QuizVoiceProbe* probe = nullptr;

  QuizSchool() {
    eng::GameObject& q = *quiz;
    voice = &q.AddComponent<eng::AudioSource>();
    math = &q.AddComponent<MathGameScript>();
    math->gc = gc;
    math->orbelScript = orbel;
    math->mathGame = quiz;
    for (int i = 0; i < 3; ++i) {
      eng::GameObject& mark = Child("Mark" + std::to_string(i));
      marks[i] = &mark.AddComponent<eng::RawImage>();
      marks[i]->texture = stale;  // the previous quiz's mark, until the quiz opens
      math->results[i] = marks[i];
    }
    math->correct = correct;
    math->incorrect = incorrect;
    answer = &Child("Answer").AddComponent<eng::InputField>();
    math->playerAnswer = answer;
    for (int i = 0; i < 3; ++i)
      lines[i] = &Child("Question" + std::to_string(i + 1)).AddComponent<eng::Text>();
    math->questionText = lines[0];
    math->questionText2 = lines[1];
    math->questionText3 = lines[2];

    feedObject = &Child("OrbelFeed");
    feedObject->transform().SetPosition({3.0f, 2.0f, 0.0f});
    feed = &feedObject->AddComponent<eng::Animator>();
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->AddParameter("talking", eng::AnimatorController::ParameterType::kBool);
    controller->AddParameter("angry", eng::AnimatorController::ParameterType::kTrigger);
    controller->AddState("idle", eng::SpriteClip{});
    controller->AddState("angry", eng::SpriteClip{});
    controller->AddTransition({.to = "angry",
                               .conditions = {eng::AnimatorController::Condition::Trigger("angry")},
                               .canTransitionToSelf = false});
    feed->controller = controller;
    feed->updateMode = eng::Animator::UpdateMode::kUnscaledTime;
    math->orbelFeed = feed;
    math->orbelFeedTransform = &feedObject->transform();

    math->orbel_plus = Voice("orbel_plus");
    math->orbel_minus = Voice("orbel_minus");
    math->orbel_times = Voice("orbel_times");
    math->orbel_divided = Voice("orbel_divided");
    math->orbel_equals = Voice("orbel_equals");
    math->orbel_howto = Voice("orbel_howto");
    math->orbel_intro = Voice("orbel_intro");
    math->orbel_screech = Voice("orbel_screech");
    for (int i = 0; i < 10; ++i)
      math->orbel_numbers[i] = Voice("orbel_numbers[" + std::to_string(i) + "]");
    for (int i = 0; i < 5; ++i)
      math->orbel_praises[i] = Voice("orbel_praises[" + std::to_string(i) + "]");
    for (int i = 0; i < 3; ++i)
      math->orbel_problems[i] = Voice("orbel_problems[" + std::to_string(i) + "]");

    orbel->angerRate = kAngerRate;
    probe = &engine.CreateObject("VoiceProbe").AddComponent<QuizVoiceProbe>();
    Frame();  // the controller starts the game
  }

  /// Opens the quiz as the notebook numbered `notebook` (1 to 7) does.
  void Open(int notebook) {
    gc->notebooks = notebook;
    quiz->SetActive(true);
  }
  /// Types `text` and presses the answer control, then runs a frame.
  void Answer(const std::string& text) {
    answer->SetText(text);
    math->Check();
    Frame();
  }
  /// The right answer of the ordinary problem on screen, worked out from its operands.
  std::string RightAnswer() const {
    const int a = static_cast<int>(math->num1ForTest());
    const int b = static_cast<int>(math->num2ForTest());
    return std::to_string(math->signForTest() == 0 ? a + b : a - b);
  }
  /// The clips waiting in the quiz's queue, oldest first.
  std::vector<std::string> Queue() const {
    std::vector<std::string> names;
    for (int i = 0; i < math->audioInQueueForTest(); ++i) {
      auto clip = math->queuedClipForTest(i);
      names.push_back(clip ? clip->name() : "<null>");
    }
    return names;
  }
  /// Lets the mediation package initialise and load an interstitial (1 s of real time).
  void LetAdsLoad() {
    Frames(80);
    ASSERT_TRUE(AdMediation::Instance().IsInterstitialAvailable());
  }

  static std::shared_ptr<eng::AudioClip> Voice(const std::string& name) {
    return Clip(name, kVoice);
  }

 private:
  static std::shared_ptr<eng::Texture> Tex(const std::string& name) {
    return std::make_shared<eng::Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255},
                                          name);
  }
  eng::GameObject& Child(const std::string& name) {
    eng::GameObject& o = engine.CreateObject(name);
    o.transform().SetParent(&quiz->transform());
    return o;
  }
};

}  // namespace orbel::test
