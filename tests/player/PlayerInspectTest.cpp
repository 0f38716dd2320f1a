/*
 * Checks that the player, camera and faculty trigger components list the expected field names when
 * inspected. Each component reports its fields by calling back into a sink, which keeps the names
 * in call order and the name of one referenced object. The expected lists are exact, so adding,
 * renaming or reordering a field in one of these components means changing its list here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "PlayerWorld.h"
#include "engine/core/Inspect.h"

namespace orbel::test {
namespace {

// Collects the names a component lists, and the value of one field of interest.
class NameSink : public eng::FieldSink {
 public:
  // A vector rather than a set, so order and duplicates count in the comparisons below.
  std::vector<std::string> names;
  std::string referenced;  // target of the reference named "gc" / "ps"

  void Field(std::string_view name, bool) override { names.emplace_back(name); }
  void Field(std::string_view name, int) override { names.emplace_back(name); }
  void Field(std::string_view name, float) override { names.emplace_back(name); }
  void Field(std::string_view name, const std::string&) override { names.emplace_back(name); }
  void Field(std::string_view name, const glm::vec3&) override { names.emplace_back(name); }
  void Field(std::string_view name, const std::vector<int>&) override { names.emplace_back(name); }
  void Reference(std::string_view name, const eng::GameObject* target) override {
    names.emplace_back(name);
    // A null target still records the field's name but leaves `referenced` empty, so an unwired
    // reference fails the later check on the object's name.
    if ((name == "gc" || name == "ps") && target != nullptr)
      referenced = target->name();
  }
};

// Script tests and dumps read the fields under these names, in this order.
TEST(PlayerInspect, ListsFieldsUnderTheirOwnNames) {
  PlayerWorld w;
  w.Frame();

  NameSink player;
  w.player->Inspect(player);
  // Compared as a whole: a missing, extra or swapped name fails.
  EXPECT_EQ(player.names, (std::vector<std::string>{"gc",
                                                    "orbel",
                                                    "door",
                                                    "playtime",
                                                    "gameOver",
                                                    "jumpRope",
                                                    "sweeping",
                                                    "sweepingFailsave",
                                                    "playerRotation",
                                                    "frozenPosition",
                                                    "mouseSensitivity",
                                                    "invertLook",
                                                    "walkSpeed",
                                                    "runSpeed",
                                                    "slowSpeed",
                                                    "maxStamina",
                                                    "staminaRate",
                                                    "guilt",
                                                    "playerSpeed",
                                                    "stamina",
                                                    "rb",
                                                    "gottaSweep",
                                                    "staminaBar",
                                                    "guiltType",
                                                    "jumpRopeScreen"}));
  // A reference reports the object that owns the component, so the name is the one given in
  // `PlayerWorld`, not a class name.
  EXPECT_EQ(player.referenced, "GameController");

  // A fresh sink for each component, because names pile up across `Inspect` calls.
  NameSink cam;
  w.cam->Inspect(cam);
  EXPECT_EQ(cam.names, (std::vector<std::string>{"player", "ps", "orbel", "initVelocity",
                                                 "velocity", "gravity", "lookBehind", "offset",
                                                 "jumpHeight", "jumpHeightV3"}));
  // The camera's "player" reference leads to the same object, but only "ps" is recorded, so this
  // checks the script link.
  EXPECT_EQ(cam.referenced, "Player");

  NameSink faculty;
  w.facultyRoom->GetComponent<FacultyTriggerScript>()->Inspect(faculty);
  EXPECT_EQ(faculty.names, (std::vector<std::string>{"ps"}));
  EXPECT_EQ(faculty.referenced, "Player");
}

}  // namespace
}  // namespace orbel::test
