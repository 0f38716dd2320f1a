/*
 * Builds a small physics and navigation scene in code and reports on it as text, so the result can
 * be read without a window. BuildDemo makes the room, the crate, the walker and a trigger box, and
 * hands the crate's body and the walker's agent to a DemoWatcher. The watcher and the GoalZone
 * append lines to one shared events list as things happen, so the list is in time order.
 * PrintHeadlessDemoReport finds the watcher and prints that list with closing checks, so the scene
 * has to be loaded and stepped before it is called.
 */
#include "scenes/HeadlessDemo.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace orbel {

namespace {

// Start and target both lie at x = 0 on opposite sides of the middle wall, so the straight line
// between them is blocked and the agent has to go round an end.
const glm::vec3 kAgentStart{0.0f, 0.0f, -12.0f};
const glm::vec3 kAgentTarget{0.0f, 0.0f, 12.0f};
constexpr float kArrivalDistance = 1.0f;  // [units] agents stop near, not on, their target

/// Watches the demo and writes down what happened, in the order it happened.
class DemoWatcher final : public eng::Component {
 public:
  std::vector<std::string> events;
  eng::Ref<eng::NavMeshAgent> agent;
  eng::Ref<eng::RigidBody> box;

 protected:
  void Start() override {
    if (agent)
      agent->SetDestination(kAgentTarget);
  }

  void FixedUpdate() override {
    const double t = engine().time().fixedTime();
    // Landed once it has stayed still for a tenth of a second (a bounce stops for a moment).
    stillSteps_ = box && glm::length(box->velocity()) < 0.05f ? stillSteps_ + 1 : 0;
    // The boxLanded_ flag lets this event in once; a later nudge resets stillSteps_ but adds no
    // second line.
    if (box && !boxLanded_ && stillSteps_ >= 5) {
      boxLanded_ = true;
      events.push_back(
          fmt::format("box landed at y={:.2f} t={:.2f}s", box->transform().position().y, t));
    }
    if (agent && !agentArrived_) {
      const glm::vec3 p = agent->transform().position();
      // Distance is taken on the floor plane only, so height does not count. With a
      // stoppingDistance of 0.5 the agent has arrived within 1.5 units.
      if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(kAgentTarget.x, kAgentTarget.z)) <
          kArrivalDistance + agent->stoppingDistance) {
        agentArrived_ = true;
        events.push_back(fmt::format("agent reached target at t={:.2f}s", t));
      }
      // The wall spans |x| < 8 at z = 0: crossing there would mean walking through it.
      if (std::abs(p.x) < 7.0f && std::abs(p.z) < 0.4f)
        ++wallCrossings_;
    }
  }

 public:
  bool agentArrived() const { return agentArrived_; }
  int wallCrossings() const { return wallCrossings_; }

 private:
  bool boxLanded_ = false;
  int stillSteps_ = 0;
  bool agentArrived_ = false;
  // Counts fixed steps spent inside the wall, not separate passages; the report only asks whether
  // it is above zero.
  int wallCrossings_ = 0;
};

/// A trigger volume that reports who passed through it.
class GoalZone final : public eng::Component {
 public:
  eng::Ref<DemoWatcher> watcher;

 protected:
  void OnTriggerEnter(eng::Collider& other) override { Note("entered", other); }
  void OnTriggerExit(eng::Collider& other) override { Note("left", other); }

 private:
  void Note(const char* what, eng::Collider& other) {
    if (!watcher)
      return;
    watcher->events.push_back(fmt::format("{} {} '{}' at t={:.2f}s", other.gameObject().name(),
                                          what, gameObject().name(), engine().time().fixedTime()));
  }
};

// `position` is the box's centre and `size` its full extent: the floor, 1 high and centred at y =
// -0.5, has its top at y = 0.
eng::GameObject& MakeBox(eng::Scene& scene, const char* name, glm::vec3 position, glm::vec3 size) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  o.AddComponent<eng::BoxCollider>().SetSize(size);
  return o;
}

void BuildDemo(eng::Scene& scene) {
  auto& watcherObject = scene.CreateObject("Demo Watcher");
  auto& watcher = watcherObject.AddComponent<DemoWatcher>();
  watcherObject.AddComponent<eng::NavMeshSurface>();

  // A 40 x 40 room with a wall across the middle that leaves gaps at both ends.
  MakeBox(scene, "Floor", {0, -0.5f, 0}, {40, 1, 40});
  MakeBox(scene, "Wall North", {0, 2.5f, 20.5f}, {42, 5, 1});
  MakeBox(scene, "Wall South", {0, 2.5f, -20.5f}, {42, 5, 1});
  MakeBox(scene, "Wall East", {20.5f, 2.5f, 0}, {1, 5, 42});
  MakeBox(scene, "Wall West", {-20.5f, 2.5f, 0}, {1, 5, 42});
  // Covers x from -8 to 8; the side walls' inner faces are at 20, which leaves a gap 12 wide at
  // each end.
  MakeBox(scene, "Middle Wall", {0, 2.5f, 0}, {16, 5, 0.6f});

  auto& crate = MakeBox(scene, "Crate", {10, 6, -10}, {1, 1, 1});
  watcher.box = crate.AddComponent<eng::RigidBody>();

  auto& walker = scene.CreateObject("Walker");
  walker.transform().SetPosition(kAgentStart);
  walker.AddComponent<eng::CapsuleCollider>().SetCenter({0, 1, 0});
  auto& agent = walker.AddComponent<eng::NavMeshAgent>();
  agent.speed = 6.0f;
  agent.acceleration = 20.0f;
  agent.radius = 0.5f;
  watcher.agent = agent;

  auto& goal = scene.CreateObject("Goal Zone");
  // The zone spans x from -7 to 7 and z from 7 to 9. A straight walk from the wall's end at x = 8
  // to the target crosses it at about x = 3.3 to 2.
  goal.transform().SetPosition({0, 1, 8});
  auto& goalBox = goal.AddComponent<eng::BoxCollider>();
  goalBox.SetSize({14, 2, 2});
  goalBox.SetTrigger(true);
  goal.AddComponent<GoalZone>().watcher = watcher;
}

}  // namespace

void RegisterHeadlessDemo(eng::SceneManager& scenes) {
  scenes.Register(kHeadlessDemoScene, BuildDemo);
}

void PrintHeadlessDemoReport(eng::Engine& engine, std::ostream& out) {
  auto* watcher = engine.FindComponent<DemoWatcher>();
  if (watcher == nullptr) {
    out << "no demo in this scene\n";
    return;
  }
  for (const auto& line : watcher->events)
    out << line << '\n';
  if (!watcher->agentArrived())
    out << "agent did not reach target\n";
  if (watcher->box) {
    out << fmt::format("box rests at y={:.2f}\n", watcher->box->transform().position().y);
  }
  if (watcher->wallCrossings() > 0)
    out << "agent walked through the wall\n";
  out << fmt::format("{} frames, {:.2f}s of game time\n", engine.time().frameCount(),
                     engine.time().time());
}

}  // namespace orbel
