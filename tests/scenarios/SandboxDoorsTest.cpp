// The sandbox's doors, the teacher's wiring and the item devices as built: every door is
// complete and blocks while shut, the swinging doors' navigation obstacle waits for a lock, the
// teacher can walk out to the hall and see the player there, and the tape player, pay phone and
// soda spray work with their items.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SandboxWorld.h"
#include "characters/AILocationSelectorScript.h"
#include "characters/OrbelScript.h"
#include "doors/DoorScript.h"
#include "doors/SwingingDoorScript.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/AimRay.h"
#include "game/BsodaSparyScript.h"
#include "game/TapePlayerScript.h"
#include "scenes/SandboxParts.h"

namespace orbel::test {
namespace {

using namespace orbel::sandbox;

/// Puts the player at (x, z) at once, facing `heading` degrees.
void Teleport(SandboxWorld& world, float x, float z, float heading) {
  world.player().transform().SetPosition({x, kPlayerStart.y, z});
  world.player().rb->SetVelocity(glm::vec3(0.0f));
  world.Frames(2);
  world.TurnTo(heading);
}

bool InMask(std::uint32_t mask, int layer) {
  return (mask & eng::LayerMask::Bit(layer)) != 0;
}

TEST(SandboxDoors, EveryClassroomDoorIsCompleteAndShut) {
  SandboxWorld world;
  const auto doors = world.engine.FindComponents<DoorScript>(true);
  ASSERT_EQ(doors.size(), 8u);  // one per room
  int offices = 0;
  for (DoorScript* door : doors) {
    eng::GameObject& o = door->gameObject();
    const glm::vec3 at = o.transform().position();
    SCOPED_TRACE(::testing::Message() << "door at " << at.x << ", " << at.z);
    // The keys item finds it by name; "Action" must hit exactly its trigger, on its mask.
    EXPECT_EQ(o.name(), "Door");
    ASSERT_TRUE(door->trigger);
    EXPECT_EQ(&door->trigger->gameObject(), &o);
    EXPECT_TRUE(door->trigger->isTrigger());
    EXPECT_TRUE(InMask(door->mask, o.layer()));
    EXPECT_TRUE(InMask(eng::LayerMask::kDefaultRaycastLayers, o.layer()));
    EXPECT_GT(door->openingDistance, 0.0f);
    // Shut: both solids block, both faces show closed.
    for (const auto* solid : {&door->barrier, &door->invisibleBarrier}) {
      ASSERT_TRUE(*solid);
      EXPECT_TRUE((*solid)->enabled());
      EXPECT_FALSE((*solid)->isTrigger());
      // Left out of the navigation bake, or the doorway would be walled off.
      EXPECT_NE((*solid)->gameObject().GetComponentInParent<eng::NavMeshModifier>(), nullptr);
    }
    ASSERT_TRUE(door->inside);
    ASSERT_TRUE(door->outside);
    ASSERT_TRUE(door->closed);
    ASSERT_TRUE(door->open);
    EXPECT_NE(door->closed, door->open);
    EXPECT_EQ(door->inside->material, door->closed);
    EXPECT_EQ(door->outside->material, door->closed);
    EXPECT_TRUE(door->doorOpen);
    EXPECT_TRUE(door->doorClose);
    EXPECT_TRUE(door->player);
    EXPECT_TRUE(door->orbel);
    if (door == world.player().door.get())
      ++offices;
  }
  EXPECT_EQ(offices, 1);
  ASSERT_TRUE(world.player().door);
  const glm::vec3 office = world.player().door->transform().position();
  EXPECT_NEAR(office.x, kOfficeDoor.x, 1e-4f);
  EXPECT_NEAR(office.z, kOfficeDoor.z, 1e-4f);
}

TEST(SandboxDoors, TheOfficeHoldsTheSpotsWhereDetentionPutsThePrincipalAndThePlayer) {
  SandboxWorld world;
  eng::GameObject& office = world.Object("Office Trigger");
  auto* box = office.GetComponent<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  eng::NavSystem& nav = world.engine.nav();
  for (const glm::vec3 spot : {glm::vec3(0, 0, -4), glm::vec3(0, 0, -2)}) {
    SCOPED_TRACE(::testing::Message() << "spot z " << spot.z);
    // A body standing there is inside the volume.
    const glm::vec3 d =
        glm::abs(spot + glm::vec3(0, 1, 0) - office.transform().position() - box->center());
    EXPECT_TRUE(glm::all(glm::lessThan(d, 0.5f * box->size())));
    // On the navigation mesh, and the way out is through the office door.
    const eng::NavPath path = nav.CalculatePath(spot, kPlayerStart);
    EXPECT_TRUE(path.complete);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(glm::distance(path.corners.front(), spot), 0.5f);
  }
}

TEST(SandboxDoors, ActionOpensADoorForThreeSecondsAndNotWhilePaused) {
  SandboxWorld world;
  DoorScript& door = *world.player().door;
  Teleport(world, kOfficeDoor.x, kOfficeDoor.z + 4.0f, 180.0f);
  // The aim ray (the keys' too) finds the door's trigger, not the player's own capsules.
  const auto aimed = AimRay::Cast(world.engine);
  ASSERT_TRUE(aimed);
  EXPECT_EQ(aimed->collider, door.trigger.get());

  world.Press("Pause");
  world.Press("Action");
  EXPECT_FALSE(door.doorOpenForTest());
  world.Press("Pause");
  world.Frame();
  world.Press("Action");
  EXPECT_TRUE(door.doorOpenForTest());
  EXPECT_FALSE(door.barrier->enabled());
  EXPECT_EQ(door.inside->material, door.open);
  // From inside the doorway the player aims past the door's own volume, into the room.
  Teleport(world, kOfficeDoor.x, kOfficeDoor.z + 1.0f, 180.0f);
  const auto fromDoorway = AimRay::Cast(world.engine);
  ASSERT_TRUE(fromDoorway);
  EXPECT_NE(fromDoorway->collider, door.trigger.get());
  EXPECT_GT(fromDoorway->distance, 5.0f);
  Teleport(world, kOfficeDoor.x, kOfficeDoor.z + 4.0f, 180.0f);
  world.RunFor(3.0f);  // 3 seconds after "Action", with the moves above
  EXPECT_FALSE(door.doorOpenForTest());
  EXPECT_TRUE(door.barrier->enabled());
  EXPECT_EQ(door.outside->material, door.closed);
}

TEST(SandboxDoors, SwingingDoorsWaitForTheSecondNotebookAndTheLockCarvesTheirDoorway) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  const auto doors = world.engine.FindComponents<SwingingDoorScript>(true);
  ASSERT_EQ(doors.size(), kSwingingDoors.size());
  eng::NavSystem& nav = world.engine.nav();
  const glm::vec3 middle = At(0, 0, 0);
  for (SwingingDoorScript* door : doors) {
    const glm::vec3 at = door->transform().position();
    SCOPED_TRACE(::testing::Message() << "swinging door at " << at.x);
    EXPECT_EQ(door->gameObject().name(), "SwingingDoor");
    ASSERT_TRUE(door->trigger);
    EXPECT_EQ(&door->trigger->gameObject(), &door->gameObject());
    EXPECT_TRUE(door->trigger->isTrigger());
    EXPECT_TRUE(InMask(eng::LayerMask::kDefaultRaycastLayers, door->gameObject().layer()));
    ASSERT_TRUE(door->barrier);
    EXPECT_NE(door->barrier->gameObject().GetComponentInParent<eng::NavMeshModifier>(), nullptr);
    ASSERT_TRUE(door->obstacle);
    EXPECT_NE(door->obstacle->GetComponent<eng::NavMeshObstacle>(), nullptr);
    for (const auto* look : {&door->closed, &door->open, &door->locked})
      EXPECT_TRUE(*look);
    EXPECT_TRUE(door->doorOpen);
    EXPECT_TRUE(door->orbelDoor);
    EXPECT_TRUE(door->gc);
    EXPECT_TRUE(door->orbel);

    // Before the second notebook: shut to the player, open to the characters' navigation.
    EXPECT_TRUE(door->doorLockedForTest());
    EXPECT_TRUE(door->barrier->enabled());
    EXPECT_FALSE(door->obstacle->activeSelf());
    const glm::vec3 beyond{at.x + (at.x > kOrigin.x ? 10.0f : -10.0f), 0, kOrigin.z};
    EXPECT_TRUE(nav.CalculatePath(middle, beyond).complete);
  }

  // The second notebook opens them to everyone.
  gc.notebooks = 2;
  world.Frame();
  for (SwingingDoorScript* door : doors) {
    EXPECT_FALSE(door->doorLockedForTest());
    EXPECT_FALSE(door->barrier->enabled());
    EXPECT_FALSE(door->obstacle->activeSelf());
  }

  // The lock item's 15 seconds: barrier, obstacle and the locked look, and no way through on
  // the navigation mesh; afterwards the way is open again.
  SwingingDoorScript& east =
      *(doors[0]->transform().position().x > kOrigin.x ? doors[0] : doors[1]);
  const glm::vec3 beyond = At(50, 0, 0);
  east.LockDoor(15.0f);
  world.Frames(2);
  EXPECT_TRUE(east.barrier->enabled());
  EXPECT_TRUE(east.obstacle->activeSelf());
  EXPECT_EQ(east.inside->material, east.locked);
  EXPECT_FALSE(nav.CalculatePath(middle, beyond).complete);
  world.RunFor(15.2f);
  EXPECT_FALSE(east.obstacle->activeSelf());
  EXPECT_FALSE(east.barrier->enabled());
  EXPECT_TRUE(nav.CalculatePath(middle, beyond).complete);
}

TEST(SandboxDoors, TheTeacherCanWalkFromTheStorageRoomToEveryWanderLocation) {
  SandboxWorld world;
  OrbelScript& orbel = *world.gc().orbelScrpt;
  ASSERT_TRUE(orbel.wanderer);
  ASSERT_EQ(orbel.wanderTarget.get(), &orbel.wanderer->transform());
  const auto& locations = orbel.wanderer->newLocation;
  ASSERT_EQ(locations.size(), kWanderLocations.size());
  // The hallway-only pick takes the first half and one more: those are in the hall.
  for (size_t i = 0; i < locations.size() / 2 + 1; ++i) {
    ASSERT_TRUE(locations[i]);
    EXPECT_LT(std::fabs(locations[i]->position().z - kOrigin.z), 0.5f * kHallWidth) << i;
  }
  eng::NavSystem& nav = world.engine.nav();
  const glm::vec3 start = orbel.transform().position();
  for (size_t i = 0; i < locations.size(); ++i) {
    ASSERT_TRUE(locations[i]);
    const glm::vec3 to = locations[i]->position();
    const eng::NavPath path = nav.CalculatePath(start, to);
    EXPECT_TRUE(path.complete) << i;
    ASSERT_FALSE(path.corners.empty()) << i;
    const glm::vec3 end = path.corners.back();
    EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(to.x, to.z)), 1.0f) << i;
  }
  // From every spot at least one location is 30 units away, for the teacher sent off after a
  // game over.
  for (size_t i = 0; i < locations.size(); ++i) {
    float farthest = 0.0f;
    for (const auto& other : locations)
      farthest = std::max(farthest, glm::distance(other->position(), locations[i]->position()));
    EXPECT_GE(farthest, 30.0f) << i;
  }
}

TEST(SandboxDoors, TheTeacherSeesThePlayerDownTheHallAndNotThroughWalls) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  OrbelScript& orbel = *gc.orbelScrpt;
  // The sight ray runs 2 units above the teacher's feet: the player must stand taller.
  const glm::vec3 feet = world.player().transform().position();
  bool tallEnough = false;
  for (const eng::CapsuleCollider* capsule :
       world.player().gameObject().GetComponents<eng::CapsuleCollider>()) {
    const float top = feet.y + capsule->center().y + 0.5f * capsule->height();
    tallEnough = tallEnough || top > feet.y + OrbelScript::kEyeHeight + 0.2f;
  }
  EXPECT_TRUE(tallEnough);
  EXPECT_TRUE(InMask(orbel.mask, world.player().gameObject().layer()));
  EXPECT_FALSE(InMask(orbel.mask, kDoorLayer));  // an open doorway is see-through
  EXPECT_FALSE(InMask(orbel.mask, orbel.gameObject().layer()));

  gc.debugMode = true;  // seeing, not catching
  gc.ActivateSpoopMode();
  world.Frame();
  auto* agent = orbel.gameObject().GetComponent<eng::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);

  // Behind the storage room's walls it does not see the player.
  world.Frames(5);
  EXPECT_GT(glm::distance(agent->destination(), feet), 5.0f);

  // Down the hall it does, at once, between its steps.
  ASSERT_TRUE(agent->Warp(At(25.0f, 0.0f, 1.0f)));
  world.Frames(3);
  EXPECT_LT(glm::distance(glm::vec2(agent->destination().x, agent->destination().z),
                          glm::vec2(feet.x, feet.z)),
            1.0f);
}

TEST(SandboxDoors, TheTapePlayerAndThePayPhoneDeafenTheTeacher) {
  struct Case {
    const char* device;
    int item;
    float x, z, heading;
  };
  for (const Case& c : {Case{"TapePlayer", 6, kTapePlayer.x, kTapePlayer.z - 5.0f, 0.0f},
                        Case{"PayPhone", 5, kPayPhone.x, kOrigin.z, 0.0f}}) {
    SCOPED_TRACE(c.device);
    SandboxWorld world;
    GameControllerScript& gc = world.gc();
    gc.notebooks = 2;  // the swinging doors are open
    Teleport(world, c.x, c.z, c.heading);
    const auto aimed = AimRay::Cast(world.engine);
    ASSERT_TRUE(aimed);
    ASSERT_EQ(aimed->gameObject->name(), c.device);
    gc.item[0] = c.item;
    world.Press("Use");
    EXPECT_EQ(gc.item[0], 0);
    OrbelScript& orbel = *gc.orbelScrpt;
    EXPECT_TRUE(orbel.antiHearing);
    EXPECT_GT(orbel.antiHearingTime, 29.0f);
    auto* tape = world.Object(c.device).GetComponent<TapePlayerScript>();
    ASSERT_NE(tape, nullptr);
    ASSERT_TRUE(tape->sprite);
    EXPECT_EQ(tape->sprite->sprite, tape->closedSprite);
  }
}

TEST(SandboxDoors, TheSodaSprayFliesStraightAhead) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  world.TurnTo(90.0f);  // east, down the hall
  gc.item[0] = 4;
  world.Press("Use");
  const auto sprays = world.engine.FindComponents<BsodaSparyScript>();
  ASSERT_EQ(sprays.size(), 1u);
  const eng::Ref<BsodaSparyScript> spray(*sprays[0]);
  EXPECT_GT(spray->speed, 0.0f);
  const glm::vec3 from = spray->transform().position();
  world.RunFor(0.5f);
  ASSERT_TRUE(spray);
  const glm::vec3 to = spray->transform().position();
  EXPECT_NEAR(to.x - from.x, 0.5f * spray->speed, 0.1f * spray->speed);
  EXPECT_NEAR(to.z, from.z, 0.05f);
}

TEST(SandboxDoors, TheSodaSprayCarriesTheTeacherAlong) {
  SandboxWorld world;
  GameControllerScript& gc = world.gc();
  gc.debugMode = true;
  gc.ActivateSpoopMode();
  world.Frame();
  OrbelScript& orbel = *gc.orbelScrpt;
  auto* agent = orbel.gameObject().GetComponent<eng::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  // The teacher a few units east in the hall, the spray sent at it.
  ASSERT_TRUE(agent->Warp(At(6.0f, 0.0f, 0.0f)));
  world.Frames(2);
  world.TurnTo(90.0f);
  gc.item[0] = 4;
  world.Press("Use");
  world.RunFor(1.0f);
  // Pushed east at the spray's speed, well past where its own steps would have taken it.
  EXPECT_GT(orbel.transform().position().x, kOrigin.x + 12.0f);
}

}  // namespace
}  // namespace orbel::test
