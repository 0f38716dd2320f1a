/*
 * Exercises the item bar against a complete school built in code. A test writes the three slots
 * and the selection, uses the selected item, then reads back the slots, labels, icons and player
 * state. Items that need a target are aimed with a ray from the camera, so such tests first place
 * a named box in front of it. An item that is used leaves 0 in its slot, and one that is refused
 * stays.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "doors/DoorScript.h"
#include "doors/SwingingDoorScript.h"
#include "game/SchoolFixture.h"
#include "game/TapePlayerScript.h"

namespace orbel::test {
namespace {

class ItemTest : public ::testing::Test {
 protected:
  // One frame runs first, so the components' first-run work is over before a test writes the
  // slots.
  void SetUp() override { s.Frame(); }

  // Writes the slots directly, which leaves the icons as they were. The selection comes second
  // because it refreshes the label and the use button from the slots.
  void Hold(std::array<int, 3> items, int selected) {
    s.gc->item = items;
    s.gc->SelectSlot(selected);
  }

  /// A tall target straight ahead of the camera (which looks along +Z from 4 units up), so the
  /// ray meets its front face half a unit before its position.
  eng::GameObject& Target(const std::string& name, float z) {
    eng::GameObject& o = s.engine.CreateObject(name);
    o.transform().SetPosition({0.0f, 0.0f, z});
    // The height of 10 spans -5 to 5, so a level ray at height 4 hits the box.
    o.AddComponent<eng::BoxCollider>().SetSize({1.0f, 10.0f, 1.0f});
    return o;
  }

  School s;
};

TEST_F(ItemTest, CollectingFillsTheFirstEmptySlotOrReplacesTheSelectedOne) {
  Hold({0, 3, 4}, 1);
  // Slot 0 is empty and wins over the selected slot 1.
  s.gc->CollectItem(6);
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{6, 3, 4}));
  EXPECT_EQ(s.itemSlot[0]->texture, s.icons[6]);

  Hold({1, 2, 3}, 2);
  // No slot is empty here, so the 3 in the selected slot 2 gives way to the 5.
  s.gc->CollectItem(5);
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{1, 2, 5}));
  EXPECT_EQ(s.itemSlot[2]->texture, s.icons[5]);
  EXPECT_EQ(s.itemText->text, "Quarter");
}

TEST_F(ItemTest, SelectionWrapsAndTheUseButtonFollowsTheSelectedSlot) {
  Hold({0, 5, 0}, 0);
  EXPECT_FALSE(s.btnUse->activeSelf());
  EXPECT_EQ(s.itemText->text, "Nothing");
  s.gc->IncreaseItemSelection();
  EXPECT_EQ(s.gc->itemSelected, 1);
  EXPECT_TRUE(s.btnUse->activeSelf());
  EXPECT_FLOAT_EQ(s.itemSelect->anchoredPosition.x, 0.0f);
  // Two more steps go 1 to 2 and then wrap to 0, where the marker offset is -80.
  s.gc->IncreaseItemSelection();
  s.gc->IncreaseItemSelection();
  EXPECT_EQ(s.gc->itemSelected, 0);
  EXPECT_FLOAT_EQ(s.itemSelect->anchoredPosition.x, -80.0f);
  s.gc->DecreaseItemSelection();
  EXPECT_EQ(s.gc->itemSelected, 2);
  EXPECT_FLOAT_EQ(s.itemSelect->anchoredPosition.x, 80.0f);
  EXPECT_FALSE(s.btnUse->activeSelf());
  // The slot to empty is the argument, not the selection, which is 2 at this point.
  s.gc->LoseItem(1);
  EXPECT_EQ(s.gc->item[1], 0);
  EXPECT_EQ(s.itemSlot[1]->texture, s.icons[0]);
}

TEST_F(ItemTest, IdentifiersAndSlotsOutsideTheirRangesChangeNothing) {
  Hold({0, 2, 0}, 1);
  // Item ids run from 0 to 7, so 8 and -1 are the nearest values outside.
  s.gc->CollectItem(8);
  s.gc->CollectItem(-1);
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{0, 2, 0}));
  s.gc->SelectSlot(3);
  s.gc->LoseItem(-1);
  EXPECT_EQ(s.gc->itemSelected, 1);
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{0, 2, 0}));
  // A slot that holds no known item reads as empty and its use does nothing.
  s.gc->item[1] = 42;
  // Writing the slot directly does not touch the label, so the refresh is asked for here.
  s.gc->UpdateItemName();
  EXPECT_EQ(s.itemText->text, "Nothing");
  EXPECT_FALSE(s.btnUse->activeSelf());
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[1], 42);
}

TEST_F(ItemTest, AlarmClockStaysInItsSlot) {
  // A tape player within reach shows that the clock is kept even with a target in front.
  Target("TapePlayer", 5.0f).AddComponent<TapePlayerScript>();
  Hold({7, 0, 0}, 0);
  EXPECT_EQ(s.itemText->text, "Alarm Clock");
  EXPECT_TRUE(s.btnUse->activeSelf());
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[0], 7);
}

TEST_F(ItemTest, ZestyBarDoublesMaximumStaminaAndRecordsFoodGuilt) {
  Hold({1, 0, 0}, 0);
  s.player->stamina = 300.0f;
  s.gc->UseItem();
  // The maximum is 100, so stamina is set to twice that. Adding to the 300 would give more.
  EXPECT_FLOAT_EQ(s.player->stamina, 200.0f);
  EXPECT_EQ(s.gc->item[0], 0);
  EXPECT_EQ(s.player->guiltType, "food");
  EXPECT_FLOAT_EQ(s.player->guilt, 1.0f);
}

TEST_F(ItemTest, QuarterBuysASodaWithinTenUnitsOfThePlayer) {
  // The reach is the distance between the two objects, not along the ray (which is shorter).
  eng::GameObject& machine = Target("BSODAMachine", 10.0f);
  Hold({5, 0, 0}, 0);
  s.gc->UseItem();
  // The quarter leaves before the soda arrives: slot 0 is then the first empty one, otherwise the
  // result would be 0, 4, 0.
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{4, 0, 0}));

  // The ray would still meet the front face at 9.51, but the object itself is beyond 10.
  machine.transform().SetPosition({0.0f, 0.0f, 10.01f});
  Hold({5, 0, 0}, 0);
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{5, 0, 0}));
}

TEST_F(ItemTest, BuyingFillsTheFirstEmptySlotAndLeavesTheQuarterSlotEmpty) {
  Target("ZestyMachine", 5.0f);
  Hold({0, 5, 3}, 1);
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item, (std::array<int, 3>{1, 0, 3}));
}

TEST_F(ItemTest, AimedItemsActOnlyOnTheirOwnTargets) {
  struct Case {
    const char* target;
    int itemId;
    float lockTime;  // for "Door"
    bool used;
  };
  // Each row gives the target's name, the item held, the lock time and whether the item is used
  // up.
  const Case cases[] = {
      {"Door", 3, 5.0f, true},   // keys open a door with detention left
      {"Door", 3, 0.0f, false},  // an unlocked door is left alone
      {"Door", 2, 5.0f, false},  // the lock fits only swinging doors
      {"SwingingDoor", 2, 0.0f, true}, {"SwingingDoor", 3, 5.0f, false},
      {"TapePlayer", 6, 0.0f, true},   {"PayPhone", 6, 0.0f, false},
      {"PayPhone", 5, 0.0f, true},     {"Wall", 5, 0.0f, false},
      {"TapePlayer", 7, 0.0f, false},  // the alarm clock does nothing
  };
  for (const Case& c : cases) {
    eng::GameObject& target = Target(c.target, 6.0f);
    // Every target carries all three scripts, so a refusal cannot come from a missing component.
    target.AddComponent<DoorScript>().lockTime = c.lockTime;
    target.AddComponent<SwingingDoorScript>();
    target.AddComponent<TapePlayerScript>();
    Hold({c.itemId, 0, 0}, 0);
    s.gc->UseItem();
    EXPECT_EQ(s.gc->item[0], c.used ? 0 : c.itemId) << c.target << " with item " << c.itemId;
    // The frame lets the old target go before the next one is put in the same place.
    s.engine.Destroy(target);
    s.Frame();
  }
}

TEST_F(ItemTest, AimedItemFarFromThePlayerStaysEvenWhenTheRayIsShort) {
  // The camera stands right in front of a tape player that is 12 units from the player.
  Target("TapePlayer", 12.0f);
  // With its script off, the camera stays where the test puts it. The ray is then only half a unit
  // long.
  s.cam->SetEnabled(false);
  s.cameraObject->transform().SetPosition({0.0f, 4.0f, 11.0f});
  Hold({6, 0, 0}, 0);
  s.gc->UseItem();
  EXPECT_EQ(s.gc->item[0], 6);
}

TEST_F(ItemTest, SodaIsSprayedAheadOfTheViewWithGuilt) {
  s.gc->bsodaSpray = [](eng::Scene& scene) -> eng::GameObject& {
    return scene.CreateObject("BSODA_Spray");
  };
  s.cam->SetEnabled(false);
  s.cameraObject->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // looking along +X
  s.PlacePlayer({1.0f, 0.0f, 2.0f});
  Hold({4, 0, 0}, 0);
  s.gc->UseItem();
  eng::GameObject* spray = s.engine.Find("BSODA_Spray");
  ASSERT_NE(spray, nullptr);
  // The spray starts from the player at (1, 0, 2): one unit along +X gives x 2 with z still 2, at
  // height 1.5.
  const glm::vec3 p = spray->transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.y, 1.5f, 1e-4f);
  EXPECT_NEAR(p.z, 2.0f, 1e-4f);
  EXPECT_NEAR(spray->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(s.gc->item[0], 0);
  EXPECT_EQ(s.player->guiltType, "drink");
}

TEST_F(ItemTest, UseButtonUsesTheSelectedItem) {
  Hold({0, 1, 0}, 1);
  s.Press("Use");
  EXPECT_EQ(s.gc->item[1], 0);
  EXPECT_FLOAT_EQ(s.player->stamina, 200.0f);
}

}  // namespace
}  // namespace orbel::test
