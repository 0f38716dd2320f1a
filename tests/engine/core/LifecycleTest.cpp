/*
 * Checks the order in which an engine wakes, starts, updates and destroys components, by running
 * real frames. Components append a line to a journal from their callbacks, and a test compares the
 * journal with an exact list after each phase, clearing it in between. Objects made at run time
 * wake at once, those made in a scene or template builder wake when the builder is done, and Start
 * waits for a frame. Destroying an object and LoadScene are requests that a later RunFrame carries
 * out, whereas LoadSceneNow acts immediately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Probe.h"
#include "engine/core/Engine.h"

namespace eng {
namespace {

using test::Probe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kFrame = 0.02f;  // one physics step per frame keeps journals readable

class LifecycleTest : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenTheFramePasses) {
  auto& o = engine.CreateObject("a");
  o.AddComponent<Probe>(journal, "a");
  // Added at run time to an active object: woken at once.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  journal.clear();
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
  journal.clear();
  // Start runs once per component, so the second frame shows just the three per-frame callbacks.
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, BuiltObjectsWakeAfterTheBuilderInCreationOrder) {
  // Inside a builder AddComponent does not wake anything, so "builder done" comes first. By the
  // time a's Awake runs, b has been built as well. Each object then gets both Awake and OnEnable
  // before the next one has its turn.
  engine.scenes().Register("Built", [&](Scene& scene) {
    auto& a = scene.CreateObject("a");
    a.AddComponent<Probe>(journal, "a");
    auto& b = scene.CreateObject("b");
    b.AddComponent<Probe>(journal, "b");
    journal.push_back("builder done");
  });
  ASSERT_TRUE(engine.LoadSceneNow("Built"));
  EXPECT_THAT(journal,
              ElementsAre("builder done", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
  EXPECT_EQ(engine.activeScene().name(), "Built");
  // Build indices follow the order of registration and start at 0.
  EXPECT_EQ(engine.activeScene().buildIndex(), 0);
}

TEST_F(LifecycleTest, InactiveObjectSleepsUntilActivated) {
  auto& o = engine.CreateObject("late");
  // Has to come before AddComponent, which would otherwise wake the probe at once.
  o.SetActive(false);
  auto& probe = o.AddComponent<Probe>(journal, "late");
  probe.recordUpdates = false;
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal, IsEmpty());

  o.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
  engine.RunFrame(kFrame);
  // Another round of off and on repeats OnDisable and OnEnable, but not Awake, which belongs to
  // the first activation.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.OnDisable",
                                   "late.OnEnable"));
}

TEST_F(LifecycleTest, ChildFollowsParentActivationButKeepsItsOwnFlag) {
  auto& parent = engine.CreateObject("parent");
  auto& child = engine.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Probe>(journal, "child").recordUpdates = false;
  // Drops the Awake and OnEnable from adding the probe, so the journal holds just the effects of
  // the switching below.
  journal.clear();

  parent.SetActive(false);
  // activeSelf is the child's own flag, and activeInHierarchy also needs the parent to be active.
  // Callbacks follow the second one.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_THAT(journal, ElementsAre("child.OnDisable"));

  // The child is already inactive through its parent, so changing its own flag gives no second
  // OnDisable.
  child.SetActive(false);
  parent.SetActive(true);  // the child stays off: its own flag is false
  EXPECT_THAT(journal, ElementsAre("child.OnDisable"));
  child.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("child.OnDisable", "child.OnEnable"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    std::vector<std::string>* journal = nullptr;
    // Limits the spawning to the first Update. Without it the second frame would make another
    // object, and its Awake and OnEnable would turn up in the expected list.
    bool spawned = false;
    void Update() override {
      if (spawned)
        return;
      spawned = true;
      // The new object appears in the middle of the Update pass. The rest of that frame,
      // LateUpdate included, passes it by.
      gameObject().engine().CreateObject("spawned").AddComponent<Probe>(*journal, "s");
    }
  };
  auto& spawner = engine.CreateObject("spawner").AddComponent<Spawner>();
  spawner.journal = &journal;
  engine.RunFrame(kFrame);
  // Woken at once, but no Start or Update in the frame it was made.
  EXPECT_THAT(journal, ElementsAre("s.Awake", "s.OnEnable"));
  journal.clear();
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal, ElementsAre("s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  auto& o = engine.CreateObject("o");
  auto& p = o.AddComponent<Probe>(journal, "p");
  // The probe was already woken by AddComponent, so this gives an OnDisable. Its Start is held
  // back until the first frame in which it is enabled, where it still comes before FixedUpdate.
  p.SetEnabled(false);
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
  journal.clear();
  p.SetEnabled(true);
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal,
              ElementsAre("p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNull) {
  auto& o = engine.CreateObject("doomed");
  auto& child = engine.CreateObject("child");
  child.transform().SetParent(&o.transform());
  auto& p = o.AddComponent<Probe>(journal, "p");
  p.recordUpdates = false;
  // After the frame that destroys them, `o`, `child` and `p` must not be touched any more. The
  // Refs can still be asked, since they turn false when their target is gone.
  Ref<GameObject> objectRef(o);
  Ref<GameObject> childRef(child);
  Ref<Probe> probeRef(p);
  // Lets Start happen and clears it away, so that just the teardown is left in the journal.
  engine.RunFrame(kFrame);
  journal.clear();

  // Marks the object and its children at once, but runs no callback yet. The next RunFrame calls
  // OnDisable, then OnDestroy, and removes them.
  engine.Destroy(o);
  EXPECT_TRUE(objectRef);  // still there for the rest of the frame
  EXPECT_TRUE(o.destroyQueued());
  EXPECT_TRUE(child.destroyQueued());
  engine.RunFrame(kFrame);
  EXPECT_THAT(journal, ElementsAre("p.OnDisable", "p.OnDestroy"));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto& o = engine.CreateObject("o");
  auto& p = o.AddComponent<Probe>(journal, "p");
  p.recordUpdates = false;
  Ref<Probe> ref(p);
  engine.Destroy(p);
  engine.RunFrame(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
  // Same address as before: taking one component away neither removes nor replaces its object.
  EXPECT_EQ(engine.Find("o"), &o);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndKeepsSurvivors) {
  engine.scenes().Register("First", [&](Scene& scene) {
    scene.CreateObject("stays").AddComponent<Probe>(journal, "stays").recordUpdates = false;
    scene.CreateObject("goes").AddComponent<Probe>(journal, "goes").recordUpdates = false;
  });
  engine.scenes().Register("Second", [&](Scene& scene) { scene.CreateObject("fresh"); });
  // Index 0 is "First". The load has to be immediate here, because the next line dereferences what
  // Find returns.
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.DontDestroyOnLoad(*engine.Find("stays"));
  engine.RunFrame(kFrame);
  journal.clear();

  // True means that the request was accepted, not that the scene has changed.
  ASSERT_TRUE(engine.scenes().LoadScene("Second"));
  EXPECT_EQ(engine.activeScene().name(), "First");  // the frame finishes first
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.activeScene().name(), "Second");
  // No entry for "stays": the survivor is neither disabled nor woken again when the scene changes.
  EXPECT_THAT(journal, ElementsAre("goes.OnDisable", "goes.OnDestroy"));
  EXPECT_NE(engine.Find("stays"), nullptr);
  EXPECT_NE(engine.Find("fresh"), nullptr);
  EXPECT_EQ(engine.Find("goes"), nullptr);
}

TEST_F(LifecycleTest, UnknownScenesAreRefused) {
  // With one scene registered, 0 is the sole valid index, so 1 is just past the end and -1 just
  // before the start. A refused request leaves nothing pending.
  engine.scenes().Register("Only", [](Scene&) {});
  EXPECT_FALSE(engine.scenes().LoadScene("Missing"));
  EXPECT_FALSE(engine.scenes().LoadScene(1));
  EXPECT_FALSE(engine.scenes().LoadScene(-1));
  EXPECT_FALSE(engine.scenes().loadPending());
}

TEST_F(LifecycleTest, TemplatesMakeFreshCopiesWokenAfterTheirBuilder) {
  // Captured by reference and raised once per build. The first copy is labelled "spray0" and logs
  // "built 0", the second gets 1, which proves that the builder runs again for each copy.
  int made = 0;
  ObjectTemplate spray = [&](Scene& scene) -> GameObject& {
    auto& o = scene.CreateObject("spray");
    o.AddComponent<Probe>(journal, "spray" + std::to_string(made)).recordUpdates = false;
    o.SetTag("BSODA");
    journal.push_back("built " + std::to_string(made++));
    return o;
  };
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  auto& first = engine.Instantiate(spray, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  auto& second = engine.Instantiate(spray);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(first.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_THAT(journal, ElementsAre("built 0", "spray0.Awake", "spray0.OnEnable", "built 1",
                                   "spray1.Awake", "spray1.OnEnable"));
  EXPECT_EQ(engine.FindAllWithTag("BSODA").size(), 2u);
}

TEST_F(LifecycleTest, FindSkipsInactiveObjectsUnlessAsked) {
  auto& o = engine.CreateObject("hidden");
  o.AddComponent<Probe>(journal, "h").recordUpdates = false;
  o.SetTag("NPC");
  o.SetActive(false);
  EXPECT_EQ(engine.Find("hidden"), nullptr);
  EXPECT_EQ(engine.FindWithTag("NPC"), nullptr);
  EXPECT_EQ(engine.FindComponent<Probe>(), nullptr);
  // Passing true includes components on inactive objects.
  EXPECT_NE(engine.FindComponent<Probe>(true), nullptr);
}

/// Notes its Update, and may act in one of them.
class Noting : public Component {
 public:
  Noting(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  // Empty unless a test sets it, and then used for one Update.
  std::function<void()> act;

 protected:
  void Update() override {
    journal_.push_back(label_);
    // The exchange empties `act` before the call, so the action runs once. The label was noted
    // earlier, so what the action changes cannot affect this component's own entry.
    if (act)
      std::exchange(act, nullptr)();
  }

 private:
  std::vector<std::string>& journal_;
  std::string label_;
};

/// Does nothing in any callback.
class Quiet : public Component {};

TEST_F(LifecycleTest, UpdatesKeepCreationOrderWhateverAnUpdateChanges) {
  // a, b, c, d in creation order, with components that do nothing in between, and a second
  // component on d that was switched off after its start. What b does in its Update shows in
  // that frame's pass as the rules say, and in the next.
  struct Case {
    const char* what;
    // Receives the engine, the journal and the four objects by position, so o[0] is a and o[3] is
    // d. A reference to an array keeps the length of four in the type.
    std::function<void(Engine&, std::vector<std::string>&, GameObject* const (&)[4])> act;
    std::vector<std::string> thisFrame;
    // Sorted by object first and by component within the object. A component added late to c
    // therefore runs between c and d, not at the end.
    std::vector<std::string> nextFrame;
  };
  using Objects = GameObject* const(&)[4];
  // b acts after a has had its turn and before c and d have had theirs. A later object that is
  // destroyed or switched off drops out of the same frame, an earlier one is missed in the next
  // frame, and anything newly made waits until the next frame.
  const Case cases[] = {
      {"nothing",
       [](Engine&, std::vector<std::string>&, Objects) {},
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
      {"makes an object",
       [](Engine& e, std::vector<std::string>& j, Objects) {
         e.CreateObject("e").AddComponent<Noting>(j, "e");
       },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d", "e"}},
      {"adds to a later object",
       [](Engine&, std::vector<std::string>& j, Objects o) { o[2]->AddComponent<Noting>(j, "c2"); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "c2", "d"}},
      {"destroys a later object",
       [](Engine& e, std::vector<std::string>&, Objects o) { e.Destroy(*o[2]); },
       {"a", "b", "d"},
       {"a", "b", "d"}},
      {"destroys an earlier object",
       [](Engine& e, std::vector<std::string>&, Objects o) { e.Destroy(*o[0]); },
       {"a", "b", "c", "d"},
       {"b", "c", "d"}},
      {"switches a later one off",
       [](Engine&, std::vector<std::string>&, Objects o) {
         o[2]->GetComponent<Noting>()->SetEnabled(false);
       },
       {"a", "b", "d"},
       {"a", "b", "d"}},
      {"switches a later one back on",
       [](Engine&, std::vector<std::string>&, Objects o) {
         // back() is d2, the second Noting on d. It joins the pass in this same frame, unlike a
         // new component, because it had its Start in the setup.
         o[3]->GetComponents<Noting>().back()->SetEnabled(true);
       },
       {"a", "b", "c", "d", "d2"},
       {"a", "b", "c", "d", "d2"}},
      {"keeps the last object over scene loads",
       [](Engine& e, std::vector<std::string>&, Objects o) { e.DontDestroyOnLoad(*o[3]); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    Engine e;
    std::vector<std::string> j;
    GameObject* objects[4] = {};
    const char* names[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
      objects[i] = &e.CreateObject(names[i]);
      objects[i]->AddComponent<Quiet>();
      objects[i]->AddComponent<Noting>(j, names[i]);
      objects[i]->AddComponent<Quiet>();
    }
    auto& later = objects[3]->AddComponent<Noting>(j, "d2");
    e.CreateObject("empty");
    // d2 has to be enabled during this frame to get its Start. The second frame then runs with it
    // switched off, and both are cleared from the journal.
    e.RunFrame(kFrame);
    later.SetEnabled(false);
    e.RunFrame(kFrame);
    j.clear();
    GameObject* const(&all)[4] = objects;
    // Captures locals by reference, which is fine as the action runs inside the RunFrame on the
    // next line. Index 1 is b.
    objects[1]->GetComponent<Noting>()->act = [&] { c.act(e, j, all); };
    e.RunFrame(kFrame);
    EXPECT_EQ(j, c.thisFrame) << c.what;
    j.clear();
    e.RunFrame(kFrame);
    EXPECT_EQ(j, c.nextFrame) << c.what;
  }
}

}  // namespace
}  // namespace eng
