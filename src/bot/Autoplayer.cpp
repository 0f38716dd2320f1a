#include "bot/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/JumpRopeScript.h"
#include "doors/DoorScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/AimRay.h"
#include "game/ExitTriggerScript.h"
#include "game/GameControllerScript.h"
#include "game/NotebookScript.h"
#include "game/PickupScript.h"
#include "input/InputManager.h"
#include "player/CameraScript.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"

namespace orbel {

namespace {

constexpr float kPi = 3.14159265358979f;
/// [degrees per frame] the fastest the bot turns; a player's flick is no faster.
constexpr float kMaxTurn = 12.0f;
/// [units] a path corner counts as reached this near.
constexpr float kCornerReach = 0.6f;
/// [units] how far off its way the bot goes for an item.
constexpr float kPickupDetour = 14.0f;
/// [units] "Action" takes a pickup this near (the game's own reach).
constexpr float kPickupReach = 10.0f;
/// [units] the teacher this near makes the bot run.
constexpr float kRunFrom = 15.0f;
/// [units] the teacher this near gets the soda.
constexpr float kSodaAt = 9.0f;
/// [frames] re-plans the path this often.
constexpr int kRepathFrames = 30;
/// [frames] facing a thing to take without it in the aim before stepping towards it.
constexpr int kAimPatience = 60;
/// [units] how far from its spot the bot may step while taking a thing.
constexpr float kTakingRoom = 3.0f;
/// [frames] a player reads the problem before typing.
constexpr int kReadingFrames = 20;

float Yaw(const glm::vec3& direction) {
  return std::atan2(direction.x, direction.z) * 180.0f / kPi;
}

float WrapDegrees(float angle) {
  while (angle > 180.0f)
    angle -= 360.0f;
  while (angle < -180.0f)
    angle += 360.0f;
  return angle;
}

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.0f;
  return v;
}

template <class T>
bool Contains(const std::vector<eng::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(),
                     [item](const eng::Ref<T>& r) { return r.get() == item; });
}

}  // namespace

Autoplayer::Autoplayer(eng::Engine& engine, AutoplayOptions options)
    : engine_(engine), options_(options), choices_(options.seed) {}

const char* Autoplayer::ResultName(Result result) {
  switch (result) {
    case Result::kWon:
      return "won";
    case Result::kLost:
      return "lost";
    case Result::kStuck:
      return "stuck";
    case Result::kPlaying:
      break;
  }
  return "playing";
}

std::string Autoplayer::ReportJson(const std::string& hash) const {
  char line[256];
  std::snprintf(
      line, sizeof line, R"({"result":"%s","frames":%lld,"caught":%d,"notebooks":%d,"hash":"%s"})",
      ResultName(result_), static_cast<long long>(frames_), caught_, notebooks_, hash.c_str());
  return line;
}

void Autoplayer::SceneBuilt(eng::Scene& scene) {
  FindSchool(scene);
}

void Autoplayer::FindSchool(eng::Scene& scene) {
  const bool wasInSchool = inSchool_;
  gc_ = scene.FindComponent<GameControllerScript>(true);
  inSchool_ = static_cast<bool>(gc_);
  player_ = gc_ ? gc_->player.get() : nullptr;
  quiz_ = scene.FindComponent<MathGameScript>(true);
  rope_ = scene.FindComponent<JumpRopeScript>(true);
  camera_ = scene.FindComponent<CameraScript>(true);
  submit_ = nullptr;
  teacher_ = gc_ ? gc_->orbel.get() : nullptr;
  goal_ = {};
  path_.clear();
  exitsTried_.clear();
  pickupsSkipped_.clear();
  wasCaught_ = false;
  continued_ = false;
  stalled_ = 0.0f;
  bestDistance_ = 1e9f;
  lastNotebooks_ = 0;
  lastExits_ = 0;
  tapped_.clear();
  // Leaving the school for anywhere but the results is the end of a lost game.
  if (wasInSchool && !inSchool_ && result_ == Result::kPlaying && scene.name() != "Results" &&
      !options_.attract)
    result_ = Result::kLost;
}

void Autoplayer::BeginFrame() {
  if (result_ != Result::kPlaying && !options_.attract)
    return;
  ++frames_;
  const std::string& scene = engine_.activeScene().name();
  if (scene == "Results") {
    result_ = Result::kWon;
    return;
  }
  if (!inSchool_) {
    PlayMenus();
    return;
  }
  // Presses last one frame.
  for (const char* button : tapped_)
    Hold(button, false);
  tapped_.clear();
  PlaySchool();
}

void Autoplayer::PlayMenus() {
  if (!options_.attract || engine_.activeScene().name() != "MainMenu")
    return;
  // A few seconds on the menu, then Start, as a demo loop does.
  if (++menuWait_ < 180)
    return;
  menuWait_ = 0;
  if (eng::GameObject* start = engine_.Find("StartButton"))
    engine_.ui().Click(*start);
}

void Autoplayer::Hold(const char* button, bool held) {
  InputManager::Instance().SetButton(button, held);
}

void Autoplayer::Tap(const char* button) {
  Hold(button, true);
  tapped_.push_back(button);
}

void Autoplayer::Release() {
  InputManager& input = InputManager::Instance();
  input.SetAxis("Vertical", 0.0f);
  input.SetAxis("Horizontal", 0.0f);
  input.SetAxis("Mouse X", 0.0f);
  Hold("Run", false);
}

void Autoplayer::PlaySchool() {
  if (!gc_ || !player_)
    return;
  notebooks_ = gc_->notebooks;

  if (player_->gameOver) {
    Release();
    if (!wasCaught_) {
      ++caught_;
      wasCaught_ = true;
      continued_ = false;
      caughtFrames_ = 0;
    }
    ++caughtFrames_;
    // The continue offer, taken once it shows.
    if (!continued_ && gc_->btnContinue && gc_->btnContinue->activeInHierarchy() &&
        caughtFrames_ > 30) {
      continued_ = engine_.ui().Click(*gc_->btnContinue);
    }
    return;
  }
  wasCaught_ = false;

  if (gc_->isLearningActive()) {
    Release();
    AnswerQuiz();
    return;
  }
  if (gc_->isGamePaused()) {
    // Something paused the game (an advert, the window): a player goes on.
    Release();
    if (engine_.time().frameCount() % 30 == 0)
      Tap("Pause");
    return;
  }
  if (player_->jumpRope) {
    Release();
    JumpRope();
    return;
  }
  Walk();
  UseItems();
  Progress();
}

void Autoplayer::AnswerQuiz() {
  if (!quiz_ || !quiz_->awaitingAnswer()) {
    answerWait_ = 0;
    return;
  }
  if (++answerWait_ < kReadingFrames)
    return;
  answerWait_ = 0;
  if (!submit_)
    submit_ = engine_.Find("SubmitButton");  // found once the quiz shows
  auto* field = quiz_->playerAnswer.get();
  if (field == nullptr || !submit_)
    return;
  std::uniform_real_distribution<float> share(0.0f, 1.0f);
  const bool wrong = share(choices_) < options_.mistakes;
  const std::string right = quiz_->currentSolutionText();
  field->SetText(wrong ? right + "1" : right);
  engine_.ui().Click(*submit_);
}

void Autoplayer::JumpRope() {
  if (!rope_ || !camera_)
    return;
  if (!rope_->jumpStarted || rope_->ropePosition <= 0.0f) {
    ropeJumped_ = false;
    return;
  }
  // At the top of the jump when the rope comes: the press is read next frame.
  const float rise = camera_->gravity > 0.0f ? camera_->initVelocity / camera_->gravity : 0.3f;
  const float dt = engine_.time().deltaTime() > 0.0f ? engine_.time().deltaTime() : 1.0f / 60.0f;
  if (!ropeJumped_ && rope_->ropePosition - dt <= rise) {
    Tap("Jump");
    ropeJumped_ = true;
  }
}

bool Autoplayer::StillWanted(const Goal& goal) const {
  if (!goal.object || !goal.object->activeInHierarchy())
    return false;
  switch (goal.kind) {
    case Goal::Kind::kNotebook:
      return !Contains(pickupsSkipped_, goal.object.get());
    case Goal::Kind::kPickup:
      return !Contains(pickupsSkipped_, goal.object.get()) &&
             std::find(gc_->item.begin(), gc_->item.end(), 0) != gc_->item.end();
    case Goal::Kind::kExit:
      return gc_->notebooks >= 7 && !Contains(exitsTried_, goal.object.get());
    case Goal::Kind::kNone:
      break;
  }
  return false;
}

Autoplayer::Goal Autoplayer::ChooseGoal() {
  const glm::vec3 at = player_->transform().position();
  eng::Scene& scene = engine_.activeScene();
  Goal best;
  float bestLength = 1e9f;
  const auto consider = [&](Goal::Kind kind, eng::GameObject& object, float limit) {
    if (!object.activeInHierarchy())
      return;
    const glm::vec3 where = object.transform().position();
    const float straight = glm::length(Flat(where - at));
    if (straight > limit || straight >= bestLength)
      return;
    const eng::NavPath path = engine_.nav().CalculatePath(at, where);
    if (path.corners.empty())
      return;
    float length = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
      length += glm::length(path.corners[i] - path.corners[i - 1]);
    // A path that stops short counts by how far it leaves the bot from the thing.
    length += glm::length(Flat(where - path.corners.back()));
    if (length < bestLength) {
      bestLength = length;
      best = {kind, &object, where};
    }
  };
  // A thing to take is walked up to from a spot where it is in view.
  const auto approach = [&](float reach) {
    if (best.kind == Goal::Kind::kNone)
      return;
    if (const auto spot = ApproachPoint(*best.object, reach)) {
      best.position = *spot;
    } else {
      pickupsSkipped_.push_back(best.object);
      best = {};
    }
  };
  // An item close to where it stands first, while a slot is free.
  if (std::find(gc_->item.begin(), gc_->item.end(), 0) != gc_->item.end()) {
    for (PickupScript* pickup : scene.FindComponents<PickupScript>()) {
      if (!Contains(pickupsSkipped_, &pickup->gameObject()))
        consider(Goal::Kind::kPickup, pickup->gameObject(), kPickupDetour);
    }
    approach(kPickupReach - 1.0f);
    if (best.kind != Goal::Kind::kNone)
      return best;
    bestLength = 1e9f;
  }
  if (gc_->notebooks < 7) {
    for (NotebookScript* notebook : scene.FindComponents<NotebookScript>()) {
      if (!Contains(pickupsSkipped_, &notebook->gameObject()))
        consider(Goal::Kind::kNotebook, notebook->gameObject(), 1e9f);
    }
    if (best.kind != Goal::Kind::kNone)
      approach(best.object->GetComponent<NotebookScript>()->openingDistance - 1.0f);
  } else {
    for (ExitTriggerScript* exit : scene.FindComponents<ExitTriggerScript>()) {
      if (!Contains(exitsTried_, &exit->gameObject()))
        consider(Goal::Kind::kExit, exit->gameObject(), 1e9f);
    }
  }
  return best;
}

void Autoplayer::Walk() {
  InputManager& input = InputManager::Instance();
  const glm::vec3 at = player_->transform().position();

  if (!StillWanted(goal_) || --repathIn_ <= 0) {
    const Goal next = StillWanted(goal_) ? goal_ : ChooseGoal();
    if (next.object.get() != goal_.object.get())
      bestDistance_ = 1e9f;
    goal_ = next;
    repathIn_ = kRepathFrames;
    path_.clear();
    corner_ = 0;
    if (goal_.kind != Goal::Kind::kNone) {
      path_ = engine_.nav().CalculatePath(at, goal_.position).corners;
      corner_ = path_.size() > 1 ? 1 : 0;
    }
  }
  if (goal_.kind == Goal::Kind::kNone) {
    Release();
    return;
  }

  // At the spot for a notebook or an item: face it and take it. A spot a little off the one
  // planned may leave the thing just out of the aim: then a few steps towards it.
  const float fromSpot = glm::length(Flat(goal_.position - at));
  taking_ = unstick_ == 0 && goal_.kind != Goal::Kind::kExit &&
            (fromSpot < kCornerReach || (aimTries_ > 0 && fromSpot < kTakingRoom));
  if (taking_) {
    const float error = TurnToward(goal_.object->transform().position());
    float step = 0.0f;
    if (std::fabs(error) < 3.0f) {
      ++aimTries_;
      const auto hit = engine_.time().frameCount() % 10 == 0 ? AimRay::Cast(engine_) : std::nullopt;
      if (hit && hit->gameObject == goal_.object.get())
        Tap("Action");
      else if (aimTries_ > kAimPatience)
        step = 0.4f;
    }
    // Still not in the aim (up on something, the view above the thing): back off and come
    // again from a new spot.
    if (aimTries_ > 4 * kAimPatience) {
      aimTries_ = 0;
      goal_ = {};
      unstick_ = 60;
      return;
    }
    input.SetAxis("Vertical", step);
    input.SetAxis("Horizontal", 0.0f);
    return;
  }
  aimTries_ = 0;

  // On the way: follow the corners, open what is in the way.
  while (corner_ < path_.size() && glm::length(Flat(path_[corner_] - at)) < kCornerReach)
    ++corner_;
  const glm::vec3 towards = corner_ < path_.size() ? path_[corner_] : goal_.position;
  float error = TurnToward(towards);
  float forward = std::fabs(error) < 60.0f ? std::cos(error * kPi / 180.0f) : 0.0f;
  float sideways = 0.0f;
  if (unstick_ > 0) {
    --unstick_;
    forward = -0.6f;
    sideways = (unstick_ / 20) % 2 == 0 ? 1.0f : -1.0f;
  }
  input.SetAxis("Vertical", forward);
  input.SetAxis("Horizontal", sideways);

  if (engine_.time().frameCount() % 8 == 0) {
    const auto hit = AimRay::Cast(engine_);
    if (hit && hit->gameObject != nullptr) {
      if (const auto* door = hit->gameObject->GetComponent<DoorScript>();
          door != nullptr &&
          glm::distance(at, hit->gameObject->transform().position()) < door->openingDistance)
        Tap("Action");
    }
  }

  // Running from the teacher.
  const bool chased = teacher_ && teacher_->activeInHierarchy() &&
                      glm::distance(at, teacher_->transform().position()) < kRunFrom;
  Hold("Run", chased && player_->stamina > 5.0f);
}

std::optional<glm::vec3> Autoplayer::ApproachPoint(eng::GameObject& thing, float reach) {
  const glm::vec3 target = thing.transform().position();
  const glm::vec3 at = player_->transform().position();
  // The eye stands as high over the spot as it does over the player's own feet now.
  const float eyeAbove = camera_ ? camera_->transform().position().y - at.y : 1.6f;
  std::optional<glm::vec3> best;
  float bestLength = 1e9f;
  for (const float radius : {1.5f, 2.5f, 4.0f, 6.0f}) {
    if (radius >= reach)
      break;
    for (int k = 0; k < 16; ++k) {
      const float angle = 2.0f * kPi * static_cast<float>(k) / 16.0f;
      const glm::vec3 around{target.x + radius * std::cos(angle), at.y,
                             target.z + radius * std::sin(angle)};
      const auto spot = engine_.nav().SamplePosition(around, 0.6f);
      if (!spot || glm::length(Flat(*spot - around)) > 0.6f)
        continue;
      // The aim is level: from the spot's eye height straight at the thing.
      const glm::vec3 eyeAt{spot->x, spot->y + eyeAbove, spot->z};
      const glm::vec3 look = Flat(target - eyeAt);
      if (glm::length(look) > reach)
        continue;
      const auto hit = engine_.physics().Raycast(eyeAt, look, reach);
      if (!hit || hit->gameObject != &thing)
        continue;
      const eng::NavPath path = engine_.nav().CalculatePath(at, *spot);
      if (!path.complete || path.corners.empty())
        continue;
      float length = 0.0f;
      for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += glm::length(path.corners[i] - path.corners[i - 1]);
      if (length < bestLength) {
        bestLength = length;
        best = path.corners.back();
      }
    }
  }
  return best;
}

float Autoplayer::TurnToward(const glm::vec3& target) {
  InputManager& input = InputManager::Instance();
  const glm::vec3 at = player_->transform().position();
  const glm::vec3 to = Flat(target - at);
  if (glm::length(to) < 1e-3f) {
    input.SetAxis("Mouse X", 0.0f);
    return 0.0f;
  }
  const float error = WrapDegrees(Yaw(to) - Yaw(player_->transform().forward()));
  // The turn per unit of look input, as the player's own setting has it.
  const float perUnit = player_->mouseSensitivity * (player_->invertLook ? -1.0f : 1.0f);
  const float turn = std::clamp(0.5f * error, -kMaxTurn, kMaxTurn);
  input.SetAxis("Mouse X", perUnit != 0.0f ? turn / perUnit : 0.0f);
  return error;
}

void Autoplayer::UseItems() {
  static const int kSoda = PickupScript::ItemForName("Pickup_BSODA");
  static const int kBar = PickupScript::ItemForName("Pickup_EnergyFlavoredZestyBar");
  const auto use = [this](int id) {
    for (int slot = 0; slot < 3; ++slot) {
      if (gc_->item[static_cast<std::size_t>(slot)] != id)
        continue;
      if (gc_->itemSelected != slot)
        gc_->SelectSlot(slot);  // as a tap on the slot does
      else
        Tap("Use");
      return true;
    }
    return false;
  };
  if (player_->stamina < 20.0f && gc_->spoopMode && use(kBar))
    return;
  if (teacher_ && teacher_->activeInHierarchy()) {
    const glm::vec3 at = player_->transform().position();
    const glm::vec3 to = Flat(teacher_->transform().position() - at);
    const float ahead = std::fabs(WrapDegrees(Yaw(to) - Yaw(player_->transform().forward())));
    if (glm::length(to) < kSodaAt && ahead < 20.0f)
      use(kSoda);
  }
}

void Autoplayer::Progress() {
  const float dt = engine_.time().deltaTime();
  const glm::vec3 at = player_->transform().position();
  bool progressed = false;
  if (gc_->notebooks != lastNotebooks_) {
    lastNotebooks_ = gc_->notebooks;
    progressed = true;
  }
  if (gc_->exitsReached != lastExits_) {
    lastExits_ = gc_->exitsReached;
    // The exit it was making for has closed behind it.
    if (goal_.kind == Goal::Kind::kExit && goal_.object)
      exitsTried_.push_back(goal_.object);
    goal_ = {};
    progressed = true;
  }
  if (goal_.kind != Goal::Kind::kNone) {
    const float distance = glm::length(Flat(goal_.position - at));
    if (distance < bestDistance_ - 1.0f) {
      bestDistance_ = distance;
      progressed = true;
    }
    // The end of a path that stops short of an exit: that way is shut.
    if (goal_.kind == Goal::Kind::kExit && !path_.empty() && corner_ >= path_.size() &&
        distance > 3.0f && stillFor_ > 2.0f) {
      exitsTried_.push_back(goal_.object);
      goal_ = {};
    }
  }
  // Kept in (detention behind a locked door) is waiting, not being stuck.
  const auto hit = engine_.time().frameCount() % 15 == 0 ? AimRay::Cast(engine_) : std::nullopt;
  if (hit && hit->gameObject != nullptr && hit->distance < 3.0f) {
    if (const auto* door = hit->gameObject->GetComponentInParent<DoorScript>();
        door != nullptr && door->isLocked())
      waitingAtLock_ = 2.0f;
  }
  waitingAtLock_ = std::max(0.0f, waitingAtLock_ - dt);
  stalled_ = progressed || waitingAtLock_ > 0.0f ? 0.0f : stalled_ + dt;
  if (stalled_ > kStuckSeconds && !options_.attract)
    result_ = Result::kStuck;

  // Bumped into something: back off and sidestep for a moment, then think again.
  const float moved = glm::length(Flat(at - lastPosition_));
  lastPosition_ = at;
  stillFor_ = moved < 0.01f ? stillFor_ + dt : 0.0f;
  if (stillFor_ > 1.0f && unstick_ == 0 && !taking_) {
    unstick_ = 40;
    stillFor_ = 0.0f;
    repathIn_ = 0;
  }
}

}  // namespace orbel
