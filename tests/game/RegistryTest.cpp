/*
 * Covers the shared registry pointer over scene changes, and the field listing used for
 * inspection. The first test loads scenes and compares DataBase::instance with the registry each
 * build made. The second passes a collecting sink to Inspect on the controller and on the
 * registry, then looks the fields up by name.
 */
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/SchoolFixture.h"

namespace orbel::test {
namespace {

// Reads the registry when it first runs, like the notebooks and doors do.
class RegistryReader : public eng::Component {
 public:
  DataBase* seen = nullptr;

 protected:
  void Start() override { seen = DataBase::instance; }
};

TEST(DataBase, ComponentsMadeBeforeTheRegistryFindItWhenTheyFirstRun) {
  // Declared before the engine, so the directory outlives it on destruction.
  TempDir dir;
  eng::Engine engine(ConfigIn(dir));
  RegistryReader* reader = nullptr;
  DataBase* registry = nullptr;
  engine.scenes().Register("School", [&](eng::Scene& scene) {
    // The reader is created first, so it finds the registry only if its Start waits until the
    // build is complete.
    reader = &scene.CreateObject("Reader").AddComponent<RegistryReader>();
    registry = &scene.CreateObject("DataBase").AddComponent<DataBase>();
  });
  engine.scenes().Register("Other", [](eng::Scene&) {});
  engine.LoadSceneNow("School");
  engine.RunFrame(0.02f);
  EXPECT_EQ(reader->seen, registry);
  EXPECT_EQ(DataBase::instance, registry);

  // A later school's registry replaces it; a scene without one leaves none recorded.
  engine.LoadSceneNow("School");
  // The builder has reassigned both captured pointers by now, so the checks compare against the
  // second school's objects.
  engine.RunFrame(0.02f);
  EXPECT_EQ(DataBase::instance, registry);
  EXPECT_EQ(reader->seen, registry);
  engine.LoadSceneNow("Other");
  // No frame runs in between: the pointer is already null when the load returns.
  EXPECT_EQ(DataBase::instance, nullptr);
}

// Collects the names and the text of the int, bool and reference fields a component lists.
class FieldNames : public eng::FieldSink {
 public:
  std::map<std::string, std::string> fields;

  void Field(std::string_view name, bool value) override { Put(name, value ? "true" : "false"); }
  void Field(std::string_view name, int value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, float value) override { Put(name, std::to_string(value)); }
  void Field(std::string_view name, const std::string& value) override { Put(name, value); }
  void Field(std::string_view name, const glm::vec3&) override { Put(name, "vec3"); }
  void Field(std::string_view name, const std::vector<int>& value) override {
    // A comma follows each element, the last included, so 5, 0, 0 becomes "5,0,0,".
    std::string text;
    for (int v : value)
      text += std::to_string(v) + ",";
    Put(name, text);
  }
  void Reference(std::string_view name, const eng::GameObject* target) override {
    Put(name, target != nullptr ? target->name() : "none");
  }

 private:
  void Put(std::string_view name, std::string value) {
    // emplace keeps the first value if a name is listed twice.
    fields.emplace(std::string(name), std::move(value));
  }
};

TEST(Inspect, ControllerAndRegistryListTheirFieldsByName) {
  School s;
  s.Frame();
  s.gc->CollectNotebook();
  s.gc->CollectItem(5);
  FieldNames gc;
  s.gc->Inspect(gc);
  // Indexing a missing name yields empty text, so an unlisted field fails its comparison.
  EXPECT_EQ(gc.fields["notebooks"], "1");
  EXPECT_EQ(gc.fields["item"], "5,0,0,");
  EXPECT_EQ(gc.fields["spoopMode"], "false");
  EXPECT_EQ(gc.fields["player"], "Player");
  EXPECT_EQ(gc.fields["entrance_3"], "Entrance3");
  EXPECT_EQ(gc.fields["aud_MachineLoop"], "machineLoop");
  // Only the presence of these names is checked, with count, since indexing would insert them.
  for (const char* name : {"finaleMode", "exitsReached", "itemSelected", "mouseLocked", "debugMode",
                           "lblCounter", "itemSelectOffset"})
    EXPECT_EQ(gc.fields.count(name), 1u) << name;

  FieldNames db;
  s.registry->Inspect(db);
  EXPECT_EQ(db.fields["gameController"], "GameController");
  // The fixture leaves this reference unset, which the sink writes as "none".
  EXPECT_EQ(db.fields["mathGame"], "none");
  EXPECT_EQ(db.fields["cam"], "Main Camera");
}

}  // namespace
}  // namespace orbel::test
