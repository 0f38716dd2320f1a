/*
 * Checks when the input manager is created, which one survives when there are two, and how its
 * names, handles and inspection output behave. The tests start from a fresh InputWorld, so no
 * manager carries over between them. Scenes are registered as builder functions and loaded by
 * name, and Frames() then gives the managers their turn to run. Axis values can be read back as
 * soon as they are set, while a button press has to wait for a frame, so the order of setting,
 * running and reading matters throughout.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InputWorld.h"
#include "engine/core/Inspect.h"

namespace orbel::test {

/// A component sharing an object with a manager, to show that only the manager goes.
class Bystander : public eng::Component {};

/// A control that takes its handles while the scene is being built.
class BuiltControl : public eng::Component {
 public:
  // Both handles are constructed along with the component, so inside a scene builder they reach
  // for a manager before any frame has run. Constructing them also adds their names to that
  // manager's lists.
  InputManager::Axis axis{"Vertical"};
  InputManager::Button button{"Action"};
};

namespace {

// Counts by component type across the engine, so it also finds a manager on an object with some
// other name, which CountNamed("InputManager") would miss.
int CountManagers(eng::Engine& engine) {
  return static_cast<int>(engine.FindComponents<InputManager>(true).size());
}

TEST(InputManagerInstance, CreatesOneObjectNamedInputManager) {
  InputWorld world;
  // Zero here shows that the object counted later comes from Instance() and not from starting the
  // engine.
  EXPECT_EQ(world.CountNamed("InputManager"), 0);
  InputManager& first = InputManager::Instance();
  InputManager& again = InputManager::Instance();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(first.gameObject().name(), "InputManager");
  EXPECT_TRUE(first.axes.empty());
  EXPECT_TRUE(first.buttons.empty());

  // These frames take the manager through its first run and beyond; it must not mistake itself for
  // a duplicate and go away.
  world.Frames(3);
  EXPECT_EQ(&InputManager::Instance(), &first);
  EXPECT_EQ(world.CountNamed("InputManager"), 1);
  EXPECT_EQ(CountManagers(world.engine), 1);
}

TEST(InputManagerInstance, ADestroyedManagerIsReplaced) {
  InputWorld world;
  InputManager& old = InputManager::Instance();
  // The axis is a marker: if any of the old state reached the replacement, the id looked up below
  // would not be -1.
  old.AddAxis("Horizontal");
  eng::GameObject& oldObject = old.gameObject();
  // Only the component is destroyed, not its object, so the address check below shows that the
  // replacement gets an object of its own instead of joining the old one.
  world.engine.Destroy(old);
  world.Frames(1);

  InputManager& fresh = InputManager::Instance();
  EXPECT_NE(&fresh.gameObject(), &oldObject);
  EXPECT_EQ(fresh.GetAxisId("Horizontal"), -1);
  EXPECT_EQ(CountManagers(world.engine), 1);
}

TEST(InputManagerInstance, SecondManagerInASceneRemovesOnlyItself) {
  InputWorld world;
  world.engine.scenes().Register("Two", [](eng::Scene& scene) {
    // Nothing calls Instance() before the load, so both managers come from the builder and compete
    // on equal terms. The different button lists tell them apart.
    scene.CreateObject("First").AddComponent<InputManager>().buttons = {"Jump"};
    eng::GameObject& second = scene.CreateObject("Second");
    second.AddComponent<InputManager>().buttons = {"Pause"};
    second.AddComponent<Bystander>();
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("Two"));
  world.Frames(1);

  EXPECT_EQ(CountManagers(world.engine), 1);
  InputManager& kept = InputManager::Instance();
  EXPECT_EQ(kept.gameObject().name(), "First");
  eng::GameObject* second = world.engine.Find("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetComponent<Bystander>(), nullptr);
  // No object of the default name exists, so Instance() returned the scene's manager and did not
  // create one.
  EXPECT_EQ(world.CountNamed("InputManager"), 0);

  // The kept manager runs its end-of-frame step exactly once a frame.
  kept.SetButton("Jump", true);
  // The first frame turns the press into a down edge, and the second ends the edge while the
  // button stays held. A second step within one frame could end the edge before the first check.
  world.Frames(1);
  EXPECT_TRUE(kept.GetButtonDown("Jump"));
  world.Frames(1);
  EXPECT_TRUE(kept.GetButton("Jump"));
  EXPECT_FALSE(kept.GetButtonDown("Jump"));
}

TEST(InputManagerInstance, ManagerAddedAtRunTimeWhileOneLivesRemovesItself) {
  InputWorld world;
  InputManager& first = InputManager::Instance();
  eng::GameObject& late = world.engine.CreateObject("Late");
  // The returned reference is not kept, because this component is expected to be gone after the
  // next frame while the object "Late" stays.
  late.AddComponent<InputManager>();
  world.Frames(1);
  EXPECT_EQ(&InputManager::Instance(), &first);
  EXPECT_EQ(late.GetComponent<InputManager>(), nullptr);
  EXPECT_EQ(CountManagers(world.engine), 1);
}

TEST(InputManagerInstance, HandlesTakenWhileASceneIsBuiltUseThatScenesManager) {
  InputWorld world;
  world.engine.scenes().Register("Built", [](eng::Scene& scene) {
    InputManager& manager = scene.CreateObject("Controls").AddComponent<InputManager>();
    // The list is assigned before the "Stick" object exists. Assigned afterwards, it would
    // overwrite the "Vertical" that the handle appends.
    manager.axes = {"Horizontal"};
    scene.CreateObject("Stick").AddComponent<BuiltControl>();
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("Built"));
  world.Frames(1);

  InputManager& input = InputManager::Instance();
  EXPECT_EQ(input.gameObject().name(), "Controls");
  // The handles must find the manager under construction; had they missed it, a default one would
  // show up here.
  EXPECT_EQ(world.CountNamed("InputManager"), 0);
  EXPECT_EQ(input.axes, (std::vector<std::string>{"Horizontal", "Vertical"}));
  EXPECT_EQ(input.buttons, std::vector<std::string>{"Action"});
  input.SetAxis("Horizontal", 0.5f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.5f);
}

TEST(InputManagerInstance, NamesListedInAdvanceWorkBeforeAndAfterTheFirstRun) {
  InputWorld world;
  world.engine.scenes().Register("Listed", [](eng::Scene& scene) {
    InputManager& manager = scene.CreateObject("Controls").AddComponent<InputManager>();
    manager.axes = {"Horizontal", "Vertical"};
    manager.buttons = {"Run", "Action"};
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("Listed"));
  InputManager& input = InputManager::Instance();

  // Not run yet: the value lists are still empty and get filled on the way.
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  // An id is the position in the axes list, so the second name gives 1, even before the first run.
  EXPECT_EQ(input.GetAxisId("Vertical"), 1);
  input.SetAxis("Vertical", 0.5f);
  EXPECT_FALSE(input.GetButton("Action"));
  input.SetButton("Action", true);

  world.Frames(1);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.5f);
  // Id 0 is "Horizontal", which nobody set; the 0.5 written early must have landed in the slot of
  // "Vertical" alone.
  EXPECT_EQ(input.GetAxis(0), 0.0f);
  EXPECT_TRUE(input.GetButtonDown("Action"));
  EXPECT_FALSE(input.GetButton("Run"));
  // A name added after the first run goes to the end of the list as id 2 and needs a value slot of
  // its own, starting at 0.
  input.AddAxis("Mouse X");
  EXPECT_EQ(input.GetAxisId("Mouse X"), 2);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST(InputManagerInstance, HandlesFollowTheManagerOfANewlyLoadedScene) {
  InputWorld world;
  world.engine.scenes().Register("Menu", [](eng::Scene&) {});
  world.engine.scenes().Register("School", [](eng::Scene& scene) {
    InputManager& manager = scene.CreateObject("SchoolInput").AddComponent<InputManager>();
    manager.axes = {"Horizontal"};
    manager.buttons = {"Action"};
  });
  ASSERT_TRUE(world.engine.LoadSceneNow("Menu"));
  // "Menu" has no manager, so these handles work with one created on demand. They outlive it,
  // which is why they must look up the current manager on use.
  const InputManager::Axis walk("Horizontal");
  const InputManager::Button act("Action");
  const InputManager::Axis turn("Mouse X");
  walk.Set(0.75f);
  act.Set(true);
  world.Frames(1);
  // Makes sure the press really arrived in the old manager; otherwise the false expected after the
  // scene change would prove nothing.
  ASSERT_TRUE(act.Get());
  EXPECT_EQ(InputManager::Instance().gameObject().name(), "InputManager");

  world.engine.scenes().LoadScene("School");
  world.Frames(1);  // the load happens at the end of this frame
  InputManager& school = InputManager::Instance();
  EXPECT_EQ(school.gameObject().name(), "SchoolInput");
  EXPECT_EQ(CountManagers(world.engine), 1);
  // The new manager starts fresh and knows only its own names.
  EXPECT_EQ(walk.Get(), 0.0f);
  EXPECT_FALSE(act.Get());
  // "Mouse X" was added to the old manager only. The new one does not list it, so the write is
  // dropped and the read gives 0.
  turn.Set(1.0f);
  EXPECT_EQ(turn.Get(), 0.0f);

  walk.Set(-0.25f);
  EXPECT_EQ(school.GetAxis("Horizontal"), -0.25f);
  act.Set(true);
  world.Frames(1);
  EXPECT_TRUE(school.GetButtonDown("Action"));

  // Back to a scene without a manager: one is made for it.
  ASSERT_TRUE(world.engine.LoadSceneNow("Menu"));
  EXPECT_EQ(walk.Get(), 0.0f);
  EXPECT_EQ(world.CountNamed("InputManager"), 1);
  EXPECT_EQ(CountManagers(world.engine), 1);
}

/// Keeps every field as text, by name.
class TextSink : public eng::FieldSink {
 public:
  // The whole map is compared at the end, so a missing, extra or renamed field fails the test. A
  // name reported twice keeps only its last value.
  std::map<std::string, std::string> fields;
  void Field(std::string_view name, bool value) override { Put(name, value ? "true" : "false"); }
  void Field(std::string_view name, int value) override { Put(name, std::to_string(value)); }
  // std::to_string prints six decimals, so 0.5 becomes "0.500000".
  void Field(std::string_view name, float value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, const std::string& value) override { Put(name, value); }
  void Field(std::string_view name, const glm::vec3&) override { Put(name, "vec3"); }
  void Field(std::string_view name, const std::vector<int>&) override { Put(name, "ints"); }
  void Reference(std::string_view name, const eng::GameObject*) override { Put(name, "ref"); }
  using eng::FieldSink::Field;

 private:
  // Copies the name into a string of its own, as a view may not outlive the call.
  void Put(std::string_view name, std::string value) {
    fields[std::string(name)] = std::move(value);
  }
};

TEST(InputManagerInstance, InspectListsTheFieldsByName) {
  InputWorld world;
  InputManager& input = InputManager::Instance();
  world.Frames(1);  // past the first run, so each list holds one entry per name
  input.AddAxis("Horizontal");
  input.AddButton("Run");
  input.SetAxis("Horizontal", 0.5f);
  input.SetButton("Run", true);
  world.Frames(1);
  // No frame follows, so this release is still pending: the expected state and down edge remain
  // "true", and toSet reports one entry.
  input.SetButton("Run", false);

  TextSink sink;
  input.Inspect(sink);
  const std::map<std::string, std::string> expected = {
      {"axes", "1"},          {"axes[0]", "Horizontal"},
      {"values", "1"},        {"values[0]", "0.500000"},
      {"buttons", "1"},       {"buttons[0]", "Run"},
      {"buttonsStates", "1"}, {"buttonsStates[0]", "true"},
      {"buttonsDown", "1"},   {"buttonsDown[0]", "true"},
      {"buttonsUp", "1"},     {"buttonsUp[0]", "false"},
      {"toSet", "1"},
  };
  EXPECT_EQ(sink.fields, expected);
}

}  // namespace
}  // namespace orbel::test
