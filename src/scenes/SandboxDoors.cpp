// The sandbox's doors: a classroom door in every room's doorway and swinging doors across the
// hall.
#include <memory>
#include <string>

#include "doors/DoorScript.h"
#include "doors/SwingingDoorScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/SandboxLayout.h"
#include "scenes/SandboxParts.h"

namespace orbel::sandbox {

namespace {

constexpr float kPanelThickness = 0.2f;
constexpr float kFaceThickness = 0.05f;
/// [units] how far a door's trigger volume reaches into the rooms on either side of it.
constexpr float kTriggerReach = 2.0f;
/// Below the ceiling, so the volume does not touch it.
constexpr float kTriggerHeight = kWallHeight - 0.4f;

struct DoorLooks {
  std::shared_ptr<eng::Material> closed = PlainMaterial("door closed", {0.45f, 0.28f, 0.15f, 1});
  std::shared_ptr<eng::Material> open = PlainMaterial("door open", {0.7f, 0.55f, 0.35f, 0.35f});
  std::shared_ptr<eng::Material> locked = PlainMaterial("door locked", {0.85f, 0.75f, 0.1f, 1});
};

/// A child of `parent` at `offset` (local) carrying only what the caller adds.
eng::GameObject& Part(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                      glm::vec3 offset) {
  auto& o = scene.CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.transform().SetLocalPosition(offset);
  return o;
}

eng::BoxCollider& SolidBox(eng::GameObject& o, glm::vec3 size) {
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  box.SetCenter({0, 0.5f * size.y, 0});
  return box;
}

eng::MeshRenderer& Face(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
                        glm::vec3 offset, glm::vec3 size,
                        const std::shared_ptr<eng::Material>& look) {
  auto& mesh = Part(scene, parent, name, offset + glm::vec3(0, 0.5f * size.y, 0))
                   .AddComponent<eng::MeshRenderer>();
  mesh.size = size;
  mesh.material = look;
  return mesh;
}

/// The door's own object: its trigger volume (on the door layer, which "Action" and the item
/// rays hit), its sound, and a marker that keeps its panels out of the navigation bake so the
/// characters plan through the doorway.
eng::GameObject& DoorObject(eng::Scene& scene, const std::string& name, glm::vec3 at,
                            glm::vec3 triggerSize) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(at);
  o.SetLayer(kDoorLayer);
  auto& trigger = o.AddComponent<eng::BoxCollider>();
  trigger.SetSize(triggerSize);
  trigger.SetCenter({0, 0.5f * triggerSize.y, 0});
  trigger.SetTrigger(true);
  o.AddComponent<eng::AudioSource>().spatialBlend = 1.0f;
  o.AddComponent<eng::NavMeshModifier>();
  return o;
}

/// A classroom door in a wall that runs along X at `at.z`; `intoRoom` is +1 when the room lies
/// north of the wall, -1 when south.
DoorScript& ClassroomDoor(eng::Scene& scene, glm::vec3 at, float intoRoom, const DoorLooks& looks,
                          const std::shared_ptr<eng::AudioClip>& opens,
                          const std::shared_ptr<eng::AudioClip>& closes) {
  auto& o = DoorObject(scene, "Door", at, {kDoorWidth - 0.2f, kTriggerHeight, 2 * kTriggerReach});
  const glm::vec3 panel{kDoorWidth, kWallHeight, kPanelThickness};
  auto& barrier = SolidBox(Part(scene, o, "Door Panel", {}), panel);
  // The second solid, a little thicker, for anything that slips past the thin one.
  auto& invisible = SolidBox(Part(scene, o, "Door Invisible Barrier", {}),
                             {kDoorWidth, kWallHeight, 2.0f * kPanelThickness});
  const glm::vec3 face{kDoorWidth, kWallHeight, kFaceThickness};
  const float side = 0.5f * kPanelThickness + kFaceThickness;
  auto& inside = Face(scene, o, "Door Inside", {0, 0, intoRoom * side}, face, looks.closed);
  auto& outside = Face(scene, o, "Door Outside", {0, 0, -intoRoom * side}, face, looks.closed);

  auto& door = o.AddComponent<DoorScript>();
  door.openingDistance = kDoorReach;
  // Walls and shut panels in front of the trigger hide it; the player's own capsules, around
  // the camera, are passed through from inside.
  door.mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer) | eng::LayerMask::Bit(kDoorLayer);
  door.trigger = o.GetComponent<eng::BoxCollider>();
  door.barrier = barrier;
  door.invisibleBarrier = invisible;
  door.inside = inside;
  door.outside = outside;
  door.closed = looks.closed;
  door.open = looks.open;
  door.doorOpen = opens;
  door.doorClose = closes;
  return door;
}

}  // namespace

void NameLayers() {
  eng::LayerMask::SetName(kDoorLayer, "Doors");
  eng::LayerMask::SetName(kCharacterLayer, "Characters");
}

DoorScript& BuildDoors(eng::Scene& scene) {
  const DoorLooks looks;
  const auto opens = SilentClip("door open", 0.6f);
  const auto closes = SilentClip("door close", 0.5f);
  DoorScript* office = nullptr;
  for (float x : kRoomDoorX) {
    ClassroomDoor(scene, At(x, 0, 5), 1.0f, looks, opens, closes);
    DoorScript& south = ClassroomDoor(scene, At(x, 0, -5), -1.0f, looks, opens, closes);
    if (south.transform().position() == kOfficeDoor)
      office = &south;
  }
  return *office;
}

void BuildSwingingDoors(eng::Scene& scene) {
  const DoorLooks looks;
  const auto swing = SilentClip("swinging door", 0.5f);
  const auto tooEarly = SilentClip("orbel door", 2.0f);
  for (const glm::vec3& at : kSwingingDoors) {
    auto& o = DoorObject(scene, "SwingingDoor", at,
                         {2 * kTriggerReach, kTriggerHeight, kHallWidth - 0.2f});
    // Until the second notebook the door is shut to the player; the characters walk through
    // (the obstacle is only for the lock item).
    auto& barrier = SolidBox(Part(scene, o, "SwingingDoor Barrier", {}),
                             {kPanelThickness, kWallHeight, kHallWidth});
    auto& obstacleObject = Part(scene, o, "SwingingDoor Obstacle", {});
    auto& obstacle = obstacleObject.AddComponent<eng::NavMeshObstacle>();
    obstacle.size = {1.0f, kWallHeight, kHallWidth};
    obstacle.center = {0, 0.5f * kWallHeight, 0};
    obstacleObject.SetActive(false);
    const glm::vec3 face{kFaceThickness, kWallHeight, kHallWidth};
    const float side = 0.5f * kPanelThickness + kFaceThickness;
    // "Inside" faces the middle of the school.
    const float towardsMiddle = at.x > kOrigin.x ? -1.0f : 1.0f;
    auto& inside =
        Face(scene, o, "SwingingDoor Inside", {towardsMiddle * side, 0, 0}, face, looks.locked);
    auto& outside =
        Face(scene, o, "SwingingDoor Outside", {-towardsMiddle * side, 0, 0}, face, looks.locked);

    auto& door = o.AddComponent<SwingingDoorScript>();
    door.barrier = barrier;
    door.obstacle = obstacleObject;
    door.trigger = o.GetComponent<eng::BoxCollider>();
    door.inside = inside;
    door.outside = outside;
    door.closed = looks.closed;
    door.open = looks.open;
    door.locked = looks.locked;
    door.doorOpen = swing;
    door.orbelDoor = tooEarly;
  }
}

}  // namespace orbel::sandbox
