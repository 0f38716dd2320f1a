#include "scenes/Prefabs.h"

#include <cmath>
#include <utility>

#include "characters/AILocationSelectorScript.h"
#include "characters/AudioQueueScript.h"
#include "characters/Billboard.h"
#include "characters/BullyScript.h"
#include "characters/CraftersScript.h"
#include "characters/CraftersTriggerScript.h"
#include "characters/OrbelScript.h"
#include "characters/PlaytimeScript.h"
#include "characters/PrincipalScript.h"
#include "characters/SweepScript.h"
#include "doors/DoorScript.h"
#include "doors/SwingingDoorScript.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/BsodaEffectScript.h"
#include "game/BsodaSparyScript.h"
#include "game/EntranceScript.h"
#include "game/ExitTriggerScript.h"
#include "game/GameControllerScript.h"
#include "game/NearExitTriggerScript.h"
#include "game/NotebookScript.h"
#include "game/PickupAnimationScript.h"
#include "game/PickupScript.h"
#include "game/TapePlayerScript.h"
#include "player/CameraScript.h"
#include "player/PlayerScript.h"
#include "scenes/AssetShelf.h"
#include "scenes/SchoolParts.h"

namespace orbel::prefab {

namespace {

using school::kCharacterLayer;
using school::kDoorLayer;
using school::PlainMaterial;
using school::PlainSprite;
using school::PlainTexture;
using school::SilentClip;

constexpr float kPlayerRadius = 0.5f;
/// [units] the teacher stands taller than the player's eyes.
constexpr float kTeacherHeight = 2.6f;
/// [units] one repeat of a floor, wall or ceiling picture.
constexpr float kTextureUnit = 2.0f;
// The teacher looks for the player along a line 2 units above the floor, so the player's
// capsule stands taller than that. The camera is inside it: rays cast from inside a collider
// do not hit it, so the aim ray still finds what the player looks at.
constexpr float kPlayerHeight = 2.4f;
/// [units] the player stands this far above the floor, so the first physics step does not
/// find it touching.
constexpr float kPlayerLift = 0.02f;
constexpr float kPanelThickness = 0.2f;
constexpr float kFaceThickness = 0.05f;
/// [units] how far a door's trigger volume reaches into the rooms on either side of it.
constexpr float kTriggerReach = 2.0f;
/// Below the ceiling, so the volume does not touch it.
constexpr float kTriggerHeight = kDoorHeight - 0.4f;
constexpr glm::vec3 kMachineSize{2.0f, 3.0f, 1.2f};
constexpr glm::vec3 kDeviceSize{1.2f, 1.6f, 1.2f};

/// A size given across a wall (`across`), up and along `facing`, turned to the world: along
/// X and Z when `facing` runs along Z, swapped when it runs along X.
glm::vec3 Span(glm::vec3 facing, float across, float height, float depth) {
  if (std::fabs(facing.x) > std::fabs(facing.z))
    return {depth, height, across};
  return {across, height, depth};
}

/// Turns an object to a heading in degrees (0 faces +Z, 90 faces +X).
void Face(eng::GameObject& o, float facing) {
  if (facing != 0.0f)
    o.transform().SetRotation(eng::Transform::FromEuler({0.0f, facing, 0.0f}));
}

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

eng::MeshRenderer& Panel(eng::Scene& scene, eng::GameObject& parent, const std::string& name,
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
eng::GameObject& DoorObject(eng::Scene& scene, const std::string& name, glm::vec2 at,
                            glm::vec3 triggerSize) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition({at.x, 0.0f, at.y});
  o.SetLayer(kDoorLayer);
  auto& trigger = o.AddComponent<eng::BoxCollider>();
  trigger.SetSize(triggerSize);
  trigger.SetCenter({0, 0.5f * triggerSize.y, 0});
  trigger.SetTrigger(true);
  o.AddComponent<eng::AudioSource>().spatialBlend = 1.0f;
  o.AddComponent<eng::NavMeshModifier>();
  return o;
}

/// A box you look at: a notebook, a pickup or a machine.
eng::GameObject& Thing(eng::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size,
                       const std::shared_ptr<eng::Material>& material) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(centre);
  auto& mesh = o.AddComponent<eng::MeshRenderer>();
  mesh.size = size;
  mesh.material = material;
  o.AddComponent<eng::BoxCollider>().SetSize(size);
  return o;
}

/// The numbered sounds `name_0`, `name_1`, ... for an array of clips.
template <std::size_t N>
void Sounds(std::array<std::shared_ptr<eng::AudioClip>, N>& clips, AssetShelf& shelf,
            const std::string& name) {
  for (std::size_t i = 0; i < N; ++i)
    clips[i] = shelf.Sound(name + "_" + std::to_string(i));
}

eng::AudioSource& Music(eng::Scene& scene, const std::string& name,
                        std::shared_ptr<eng::AudioClip> clip) {
  auto& source = scene.CreateObject(name).AddComponent<eng::AudioSource>();
  source.clip = std::move(clip);
  source.loop = true;
  source.volume = 0.6f;
  return source;
}

/// The soda spray the soda item makes: tagged "BSODA", a trigger on a rigid body without
/// gravity, which its script flies straight ahead.
eng::GameObject& MakeSpray(eng::Scene& scene, const std::shared_ptr<eng::Sprite>& picture) {
  auto& o = scene.CreateObject("BSODA Spray");
  o.SetTag("BSODA");
  o.SetLayer(eng::LayerMask::kIgnoreRaycastLayer);
  auto& body = o.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.SetSize({2, 2, 1});
  box.SetTrigger(true);
  auto& sprite = o.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = picture;
  // [units/s] it carries a character off faster than the character steps back.
  o.AddComponent<BsodaSparyScript>().speed = 20.0f;
  return o;
}

/// A walking character's agent: `speed` (0 for one whose script sets its own), how fast it gets
/// there, and a quick turn.
eng::NavMeshAgent& Pace(eng::GameObject& o, float speed, float acceleration) {
  auto& agent = *o.GetComponent<eng::NavMeshAgent>();
  agent.speed = speed;
  agent.acceleration = acceleration;
  agent.angularSpeed = 720.0f;
  return agent;
}

/// A figure standing on the floor. The cast is drawn to one scale, on pictures whose height is
/// the teacher's, so each keeps its size beside the others.
std::shared_ptr<eng::Sprite> Figure(AssetShelf& shelf, const std::string& name, glm::vec4 colour) {
  return shelf.Sprite("characters/" + name, kTeacherHeight, {0.5f, 0.0f}, colour);
}

/// The sizes of furniture by kind: width across its facing, height, depth along it; whether it
/// hangs on a wall, and how high its middle is then.
struct PropShape {
  const char* kind;
  glm::vec3 size;
  float hangHeight;  // 0: stands on the floor
};
constexpr PropShape kPropShapes[] = {
    {"desk", {1.4f, 0.8f, 0.8f}, 0.0f},    {"chair", {0.6f, 1.0f, 0.6f}, 0.0f},
    {"locker", {1.0f, 2.2f, 0.6f}, 0.0f},  {"table", {3.0f, 0.8f, 1.5f}, 0.0f},
    {"shelf", {2.0f, 2.2f, 0.6f}, 0.0f},   {"bench", {2.5f, 0.5f, 0.6f}, 0.0f},
    {"crate", {1.2f, 1.2f, 1.2f}, 0.0f},   {"plant", {0.8f, 1.4f, 0.8f}, 0.0f},
    {"bin", {0.6f, 0.9f, 0.6f}, 0.0f},     {"chalkboard", {4.0f, 1.5f, 0.1f}, 1.9f},
    {"sign", {2.0f, 0.5f, 0.1f}, 3.6f},    {"window", {3.0f, 1.5f, 0.1f}, 2.2f},
    {"poster", {1.0f, 1.4f, 0.05f}, 2.0f},
};

const PropShape& ShapeOf(const std::string& kind) {
  for (const PropShape& shape : kPropShapes) {
    if (kind == shape.kind)
      return shape;
  }
  return kPropShapes[0];
}

}  // namespace

namespace {

/// A material of the picture `name`, or of `standIn` where the picture is missing.
std::shared_ptr<eng::Material> Look(AssetShelf& shelf, const std::string& name, glm::vec4 standIn) {
  return eng::Material::Make(name, shelf.Picture(name, standIn));
}

}  // namespace

SchoolAssets::SchoolAssets(AssetShelf& assetShelf)
    : shelf(assetShelf),
      ceiling(Look(shelf, "surfaces/ceiling", {0.8f, 0.8f, 0.76f, 1})),
      gate(Look(shelf, "exits/gate", {0.3f, 0.3f, 0.34f, 1})),
      notebook(Look(shelf, "things/notebook", {0.2f, 0.35f, 0.8f, 1})),
      bsodaMachine(Look(shelf, "things/bsoda_machine", {0.15f, 0.3f, 0.85f, 1})),
      zestyMachine(Look(shelf, "things/zesty_machine", {0.9f, 0.6f, 0.1f, 1})),
      device(PlainMaterial("device", {0.25f, 0.25f, 0.25f, 1})),
      doorClosed(Look(shelf, "doors/door_closed", {0.45f, 0.28f, 0.15f, 1})),
      doorOpen(Look(shelf, "doors/door_open", {0.7f, 0.55f, 0.35f, 0.35f})),
      doorLocked(Look(shelf, "doors/door_locked", {0.85f, 0.75f, 0.1f, 1})),
      swingingClosed(Look(shelf, "doors/swinging_closed", {0.45f, 0.28f, 0.15f, 1})),
      swingingOpen(Look(shelf, "doors/swinging_open", {0.7f, 0.55f, 0.35f, 0.35f})),
      swingingLocked(Look(shelf, "doors/swinging_locked", {0.85f, 0.75f, 0.1f, 1})),
      doorOpens(shelf.Sound("doors/door_open", 0.6f)),
      doorCloses(shelf.Sound("doors/door_close", 0.5f)),
      swingingDoor(shelf.Sound("doors/swinging_door", 0.5f)),
      orbelDoor(shelf.Sound("orbel/orbel_door", 2.0f)) {
  const std::pair<const char*, glm::vec4> floors[] = {
      {"hallway", {0.45f, 0.42f, 0.36f, 1}},  {"classroom", {0.5f, 0.4f, 0.3f, 1}},
      {"faculty", {0.35f, 0.3f, 0.4f, 1}},    {"office", {0.4f, 0.25f, 0.25f, 1}},
      {"cafeteria", {0.55f, 0.55f, 0.5f, 1}}, {"gym", {0.6f, 0.45f, 0.25f, 1}},
      {"storage", {0.35f, 0.35f, 0.33f, 1}},  {"outside", {0.3f, 0.38f, 0.25f, 1}},
  };
  for (const auto& [kind, colour] : floors)
    floors_.emplace_back(kind, Look(shelf, std::string("surfaces/floor_") + kind, colour));
  const std::pair<const char*, glm::vec4> walls[] = {
      {"plaster", {0.62f, 0.55f, 0.4f, 1}}, {"brick", {0.55f, 0.3f, 0.25f, 1}},
      {"tile", {0.6f, 0.65f, 0.62f, 1}},    {"wood", {0.45f, 0.33f, 0.2f, 1}},
      {"fence", {0.4f, 0.42f, 0.4f, 1}},
  };
  for (const auto& [kind, colour] : walls)
    walls_.emplace_back(kind, Look(shelf, std::string("surfaces/wall_") + kind, colour));
  for (const PropShape& shape : kPropShapes) {
    props_.emplace_back(shape.kind,
                        Look(shelf, std::string("props/") + shape.kind, {0.5f, 0.42f, 0.3f, 1}));
  }
}

std::shared_ptr<eng::Material> Tiled(const std::shared_ptr<eng::Material>& material,
                                     glm::vec2 tiling) {
  auto copy = std::make_shared<eng::Material>(*material);
  copy->tiling = tiling;
  return copy;
}

namespace {
const std::shared_ptr<eng::Material>& Pick(
    const std::vector<std::pair<std::string, std::shared_ptr<eng::Material>>>& assets,
    const std::string& kind) {
  for (const auto& [name, material] : assets) {
    if (name == kind)
      return material;
  }
  return assets.front().second;
}
}  // namespace

const std::shared_ptr<eng::Material>& SchoolAssets::Floor(const std::string& kind) const {
  return Pick(floors_, kind);
}
const std::shared_ptr<eng::Material>& SchoolAssets::Wall(const std::string& kind) const {
  return Pick(walls_, kind);
}
const std::shared_ptr<eng::Material>& SchoolAssets::Prop(const std::string& kind) const {
  return Pick(props_, kind);
}

// Geometry.

eng::GameObject& Solid(eng::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size,
                       const std::shared_ptr<eng::Material>& material, bool navIgnored) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(centre);
  auto& mesh = o.AddComponent<eng::MeshRenderer>();
  mesh.size = size;
  mesh.material = material;
  o.AddComponent<eng::BoxCollider>().SetSize(size);
  if (navIgnored)
    o.AddComponent<eng::NavMeshModifier>();
  return o;
}

eng::GameObject& Volume(eng::Scene& scene, const std::string& name, glm::vec3 centre,
                        glm::vec3 size) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(centre);
  o.SetLayer(eng::LayerMask::kIgnoreRaycastLayer);
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(true);
  return o;
}

void FloorSlab(eng::Scene& scene, const std::string& name, glm::vec2 centre, glm::vec2 size,
               float ceilingHeight, const std::shared_ptr<eng::Material>& floor,
               const std::shared_ptr<eng::Material>& ceiling) {
  Solid(scene, name, {centre.x, -0.5f, centre.y}, {size.x, 1.0f, size.y},
        Tiled(floor, size / kTextureUnit));
  if (ceilingHeight <= 0.0f)
    return;
  // "Floor" has "Ceiling" above it, "Yard Floor" "Yard Ceiling", "Room 4" "Room 4 Ceiling".
  std::string above = name;
  const std::string word = "Floor";
  if (above.size() >= word.size() &&
      above.compare(above.size() - word.size(), word.size(), word) == 0)
    above.replace(above.size() - word.size(), word.size(), "Ceiling");
  else
    above += " Ceiling";
  Solid(scene, above, {centre.x, ceilingHeight + 0.25f, centre.y}, {size.x, 0.5f, size.y},
        Tiled(ceiling, size / kTextureUnit), true);
}

eng::GameObject& Prop(eng::Scene& scene, const std::string& name, const std::string& kind,
                      glm::vec2 at, float facing, glm::vec2 footprint, float height, bool solid,
                      SchoolAssets& assets) {
  const PropShape& shape = ShapeOf(kind);
  glm::vec3 size = shape.size;
  if (height > 0.0f)
    size.y = height;
  auto& o = scene.CreateObject(name);
  const bool hangs = shape.hangHeight > 0.0f;
  o.transform().SetPosition({at.x, hangs ? shape.hangHeight : 0.5f * size.y, at.y});
  if (footprint.x > 0.0f && footprint.y > 0.0f) {
    // A rectangle drawn on the map is the footprint as it lies, whatever the facing.
    size.x = footprint.x;
    size.z = footprint.y;
  } else {
    Face(o, facing);
  }
  auto& mesh = o.AddComponent<eng::MeshRenderer>();
  mesh.size = size;
  mesh.material = assets.Prop(shape.kind);
  if (solid && !hangs)
    o.AddComponent<eng::BoxCollider>().SetSize(size);
  return o;
}

eng::GameObject& Light(eng::Scene& scene, glm::vec3 at, float intensity, float range,
                       bool flicker) {
  auto& o = scene.CreateObject("Light");
  o.transform().SetPosition(at);
  auto& light = o.AddComponent<eng::Light>();
  light.intensity = intensity;
  light.range = range;
  light.flicker = flicker;
  return o;
}

// The player.

PlayerScript& Player(eng::Scene& scene, glm::vec3 at, float facing, const PlayerTuning& tuning) {
  auto& o = scene.CreateObject("Player");
  // On the default layer: the characters' sight rays look for it there.
  o.SetTag("Player");
  o.transform().SetPosition(at + glm::vec3(0, kPlayerLift, 0));
  Face(o, facing);
  auto& body = o.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  body.SetFreezeRotation(true);
  // The school has one floor: a push from the teacher must not leave the player in the air,
  // where the level view passes over the notebooks.
  body.SetFreezePositionY(true);
  auto& solid = o.AddComponent<eng::CapsuleCollider>();
  solid.SetRadius(kPlayerRadius);
  solid.SetHeight(kPlayerHeight);
  solid.SetCenter({0, 0.5f * kPlayerHeight, 0});
  auto& sensor = o.AddComponent<eng::CapsuleCollider>();
  sensor.SetRadius(kPlayerRadius + 0.1f);
  sensor.SetHeight(kPlayerHeight);
  sensor.SetCenter({0, 0.5f * kPlayerHeight, 0});
  sensor.SetTrigger(true);
  auto& player = o.AddComponent<PlayerScript>();
  player.walkSpeed = tuning.walkSpeed;
  player.runSpeed = tuning.runSpeed;
  player.slowSpeed = tuning.slowSpeed;
  player.maxStamina = tuning.maxStamina;
  player.staminaRate = tuning.staminaRate;
  return player;
}

CameraScript& Camera(eng::Scene& scene, const PlayerScript& player) {
  auto& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  // The camera is not the player's child: it places itself after the player has moved.
  o.transform().SetPosition(player.transform().position() + glm::vec3(0, kEyeHeight, 0));
  o.transform().SetRotation(player.transform().rotation());
  auto& camera = o.AddComponent<eng::Camera>();
  camera.fieldOfView = 65.0f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 200.0f;
  camera.clearColor = {0.05f, 0.05f, 0.07f, 1.0f};
  o.AddComponent<eng::AudioListener>();
  auto& cam = o.AddComponent<CameraScript>();
  // A jump of the rope minigame: up at 4.5 units/s, about 0.9 s in the air.
  cam.initVelocity = 4.5f;
  cam.gravity = 10.0f;
  return cam;
}

GameControllerScript& GameController(eng::Scene& scene, SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  auto& o = scene.CreateObject("GameController");
  o.AddComponent<eng::AudioSource>();
  auto& gc = o.AddComponent<GameControllerScript>();
  gc.schoolMusic = Music(scene, "School Music", shelf.Sound("music/school", 8.0f));
  gc.learnMusic = Music(scene, "Learn Music", shelf.Sound("music/learn", 8.0f));
  gc.aud_Prize = shelf.Sound("game/prize", 2.0f);
  gc.aud_AllNotebooks = shelf.Sound("game/all_notebooks", 2.0f);
  gc.aud_buzz = shelf.Sound("game/buzz", 0.5f);
  gc.aud_Hang = shelf.Sound("game/hang", 1.5f);
  gc.aud_MachineStart = shelf.Sound("game/machine_start", 2.0f);
  gc.aud_MachineRev = shelf.Sound("game/machine_rev", 1.5f);
  gc.aud_MachineLoop = shelf.Sound("game/machine_loop", 2.0f);
  gc.aud_Switch = shelf.Sound("game/switch", 0.8f);
  const std::array<glm::vec4, 8> iconColours{{{0.2f, 0.2f, 0.2f, 0.5f},
                                              {0.9f, 0.6f, 0.1f, 1},
                                              {0.95f, 0.9f, 0.2f, 1},
                                              {0.7f, 0.7f, 0.75f, 1},
                                              {0.15f, 0.3f, 0.85f, 1},
                                              {0.75f, 0.75f, 0.7f, 1},
                                              {0.4f, 0.2f, 0.5f, 1},
                                              {0.9f, 0.3f, 0.3f, 1}}};
  for (std::size_t i = 0; i < iconColours.size(); ++i)
    gc.itemTextures[i] = shelf.Picture("items/item_" + std::to_string(i), iconColours[i]);
  gc.bsodaSpray = [spray = shelf.Sprite("characters/bsoda_spray", 2.0f, {0.5f, 0.5f},
                                        {0.4f, 0.6f, 1.0f, 0.7f})](
                      eng::Scene& s) -> eng::GameObject& { return MakeSpray(s, spray); };
  return gc;
}

// Things to take and use.

NotebookScript& Notebook(eng::Scene& scene, glm::vec3 at, float openingDistance,
                         SchoolAssets& assets) {
  auto& notebook = Thing(scene, "Notebook", at, {1.0f, 1.0f, 1.0f}, assets.notebook)
                       .AddComponent<NotebookScript>();
  notebook.openingDistance = openingDistance;
  return notebook;
}

PickupScript& Pickup(eng::Scene& scene, const std::string& item, glm::vec3 at,
                     SchoolAssets& assets) {
  // The item bar's picture of the item, floating and turned to the viewer; the box is what the
  // aim ray finds.
  static constexpr std::pair<const char*, int> kItems[] = {{"EnergyFlavoredZestyBar", 1},
                                                           {"YellowDoorLock", 2},
                                                           {"Key", 3},
                                                           {"BSODA", 4},
                                                           {"Quarter", 5},
                                                           {"Tape", 6}};
  int index = 0;
  for (const auto& [name, number] : kItems) {
    if (item == name)
      index = number;
  }
  auto& o = scene.CreateObject("Pickup_" + item);
  o.transform().SetPosition(at);
  o.AddComponent<eng::BoxCollider>().SetSize(glm::vec3(0.8f));
  o.AddComponent<eng::SpriteRenderer>().sprite = assets.shelf.Sprite(
      "items/item_" + std::to_string(index), 0.9f, {0.5f, 0.5f}, {0.95f, 0.8f, 0.2f, 1});
  o.AddComponent<Billboard>();
  auto& pickup = o.AddComponent<PickupScript>();
  o.AddComponent<PickupAnimationScript>();
  return pickup;
}

eng::GameObject& Machine(eng::Scene& scene, const std::string& name, glm::vec2 at, float facing,
                         SchoolAssets& assets) {
  const auto& look = name == "ZestyMachine" ? assets.zestyMachine : assets.bsodaMachine;
  auto& o = Thing(scene, name, {at.x, 0.5f * kMachineSize.y, at.y}, kMachineSize, look);
  Face(o, facing);
  return o;
}

TapePlayerScript& Device(eng::Scene& scene, const std::string& name, glm::vec2 at, float facing,
                         SchoolAssets& assets) {
  auto& device = Thing(scene, name, {at.x, 1.5f, at.y}, kDeviceSize, assets.device);
  Face(device, facing);
  const std::string picture = name == "PayPhone" ? "payphone" : "tapeplayer";
  auto& sound = device.AddComponent<eng::AudioSource>();
  sound.clip = assets.shelf.Sound("devices/" + picture, 30.0f);
  sound.spatialBlend = 1.0f;  // heard from where it stands
  sound.minDistance = 4.0f;
  // Its picture is on its front, just outside the box.
  auto& face = Part(scene, device, name + " Picture", {0, 0, 0.5f * kDeviceSize.z + 0.01f});
  auto& front = face.AddComponent<eng::SpriteRenderer>();
  front.sprite =
      assets.shelf.Sprite("things/" + picture + "_open", 1.0f, {0.5f, 0.5f}, {0.3f, 0.7f, 0.9f, 1});
  auto& tape = device.AddComponent<TapePlayerScript>();
  tape.sprite = front;
  tape.closedSprite = assets.shelf.Sprite("things/" + picture + "_closed", 1.0f, {0.5f, 0.5f},
                                          {0.4f, 0.4f, 0.4f, 1});
  return tape;
}

// Doors and exits.

DoorScript& ClassroomDoor(eng::Scene& scene, glm::vec2 at, glm::vec3 into, float width,
                          float openingDistance, SchoolAssets& assets) {
  auto& o =
      DoorObject(scene, "Door", at, Span(into, width - 0.2f, kTriggerHeight, 2 * kTriggerReach));
  auto& barrier =
      SolidBox(Part(scene, o, "Door Panel", {}), Span(into, width, kDoorHeight, kPanelThickness));
  // The second solid, a little thicker, for anything that slips past the thin one.
  auto& invisible = SolidBox(Part(scene, o, "Door Invisible Barrier", {}),
                             Span(into, width, kDoorHeight, 2.0f * kPanelThickness));
  const glm::vec3 face = Span(into, width, kDoorHeight, kFaceThickness);
  const float side = 0.5f * kPanelThickness + kFaceThickness;
  auto& inside = Panel(scene, o, "Door Inside", side * into, face, assets.doorClosed);
  auto& outside = Panel(scene, o, "Door Outside", -side * into, face, assets.doorClosed);

  auto& door = o.AddComponent<DoorScript>();
  door.openingDistance = openingDistance;
  // Walls and shut panels in front of the trigger hide it; the player's own capsule, around
  // the camera, is passed through from inside.
  door.mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer) | eng::LayerMask::Bit(kDoorLayer);
  door.trigger = o.GetComponent<eng::BoxCollider>();
  door.barrier = barrier;
  door.invisibleBarrier = invisible;
  door.inside = inside;
  door.outside = outside;
  door.closed = assets.doorClosed;
  door.open = assets.doorOpen;
  door.doorOpen = assets.doorOpens;
  door.doorClose = assets.doorCloses;
  return door;
}

SwingingDoorScript& SwingingDoor(eng::Scene& scene, glm::vec2 at, glm::vec3 inside, float width,
                                 SchoolAssets& assets) {
  auto& o = DoorObject(scene, "SwingingDoor", at,
                       Span(inside, width - 0.2f, kTriggerHeight, 2 * kTriggerReach));
  // Until the second notebook the door is shut to the player; the characters walk through
  // (the obstacle is only for the lock item).
  auto& barrier = SolidBox(Part(scene, o, "SwingingDoor Barrier", {}),
                           Span(inside, width, kDoorHeight, kPanelThickness));
  auto& obstacleObject = Part(scene, o, "SwingingDoor Obstacle", {});
  auto& obstacle = obstacleObject.AddComponent<eng::NavMeshObstacle>();
  obstacle.size = Span(inside, width, kDoorHeight, 1.0f);
  obstacle.center = {0, 0.5f * kDoorHeight, 0};
  obstacleObject.SetActive(false);
  const glm::vec3 face = Span(inside, width, kDoorHeight, kFaceThickness);
  const float side = 0.5f * kPanelThickness + kFaceThickness;
  auto& insideFace =
      Panel(scene, o, "SwingingDoor Inside", side * inside, face, assets.swingingLocked);
  auto& outsideFace =
      Panel(scene, o, "SwingingDoor Outside", -side * inside, face, assets.swingingLocked);

  auto& door = o.AddComponent<SwingingDoorScript>();
  door.barrier = barrier;
  door.obstacle = obstacleObject;
  door.trigger = o.GetComponent<eng::BoxCollider>();
  door.inside = insideFace;
  door.outside = outsideFace;
  door.closed = assets.swingingClosed;
  door.open = assets.swingingOpen;
  door.locked = assets.swingingLocked;
  door.doorOpen = assets.swingingDoor;
  door.orbelDoor = assets.orbelDoor;
  return door;
}

ExitParts Exit(eng::Scene& scene, const std::string& name, glm::vec2 doorway, glm::vec3 outward,
               float width, const std::shared_ptr<eng::Sprite>& map, SchoolAssets& assets) {
  const glm::vec3 floor{doorway.x, 0.0f, doorway.y};
  const glm::vec3 side{outward.z, 0, outward.x};
  // The gate waits above its doorway, out of the way, until spoop mode lowers it.
  const glm::vec3 size =
      glm::abs(width * side) + glm::abs(0.6f * outward) + glm::vec3(0, kDoorHeight, 0);
  auto& gate =
      Solid(scene, "Entrance " + name, floor + glm::vec3(0, 0.5f * kDoorHeight + kGateTravel, 0),
            size, assets.gate, true);
  // Its picture faces into the school.
  auto& sign = Part(scene, gate, "Entrance " + name + " Picture", -0.31f * outward);
  sign.transform().LookAt(sign.transform().position() + outward);
  auto& picture = sign.AddComponent<eng::SpriteRenderer>();
  picture.sprite = assets.shelf.Sprite("exits/exit_sign", 0.5f * width, {0.5f, 0.5f},
                                       {0.2f, 0.55f, 0.25f, 1.0f});
  auto& entrance = gate.AddComponent<EntranceScript>();
  entrance.map = map;
  entrance.wall = picture;

  // The near-exit volume, 4 deep, reaches up to the closed gate: the player who closed it is
  // inside and can only leave it backwards, so the same exit is not counted again on the way
  // back.
  glm::vec3 nearSize = glm::abs(width * side) + glm::abs(4.0f * outward);
  nearSize.y = 4.0f;
  auto& nearExit =
      Volume(scene, "Near Exit " + name, floor - 2.3f * outward + glm::vec3(0, 2, 0), nearSize)
          .AddComponent<NearExitTriggerScript>();
  nearExit.es = entrance;

  glm::vec3 exitSize = glm::abs((width + 2.0f) * side) + glm::abs(6.0f * outward);
  exitSize.y = 4.0f;
  auto& exit = Volume(scene, "Exit " + name, floor + 6.0f * outward + glm::vec3(0, 2, 0), exitSize)
                   .AddComponent<ExitTriggerScript>();
  return {entrance, nearExit, exit};
}

// The cast.

eng::GameObject& Character(eng::Scene& scene, const std::string& name, glm::vec2 at,
                           const std::shared_ptr<eng::Sprite>& look, bool walks) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition({at.x, 0.0f, at.y});
  // Classroom doors open for the tag; rays pass the layer.
  o.SetTag("NPC");
  o.SetLayer(kCharacterLayer);
  auto& capsule = o.AddComponent<eng::CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(kCharacterHeight);
  capsule.SetCenter({0, 0.5f * kCharacterHeight, 0});
  capsule.SetTrigger(true);
  if (walks) {
    auto& agent = o.AddComponent<eng::NavMeshAgent>();
    agent.speed = 0.0f;  // each character sets its own pace
    agent.radius = 0.5f;
  }
  o.AddComponent<eng::AudioSource>().spatialBlend = 1.0f;
  auto& picture = Part(scene, o, name + " Picture", {});
  picture.AddComponent<eng::SpriteRenderer>().sprite = look;
  picture.AddComponent<Billboard>();
  o.SetActive(false);
  return o;
}

AILocationSelectorScript& WanderMarker(eng::Scene& scene, const std::string& owner,
                                       const std::vector<eng::Ref<eng::Transform>>& places) {
  auto& marker = scene.CreateObject(owner + " Wander Target");
  auto& wanderer = marker.AddComponent<AILocationSelectorScript>();
  wanderer.newLocation = places;
  return wanderer;
}

OrbelScript& Teacher(eng::Scene& scene, glm::vec2 at, const TeacherTuning& tuning,
                     SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  const glm::vec4 colour{0.85f, 0.82f, 0.75f, 1};
  eng::GameObject& o = Character(scene, "Orbel", at, Figure(shelf, "orbel_idle", colour));
  // A step is a lurch: at full speed in the first physics step, so each step covers the same
  // ground however short the path's legs are. The script sets the speed.
  Pace(o, 0.0f, 1000.0f);
  // A soda spray or the sweeper carries it along.
  o.AddComponent<BsodaEffectScript>();
  auto& orbel = o.AddComponent<OrbelScript>();
  orbel.baseTime = tuning.baseTime;
  orbel.speed = tuning.speed;
  orbel.angerRate = tuning.angerRate;
  // Walls, shut doors and the player stop its sight; open doorways, trigger volumes and the
  // other characters do not.
  orbel.mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer);
  orbel.slap = shelf.Sound("orbel/slap", 0.3f);

  // The picture slaps at every step.
  using Controller = eng::AnimatorController;
  auto slapping = std::make_shared<Controller>();
  slapping->AddParameter("slap", Controller::ParameterType::kTrigger);
  eng::SpriteClip idle;
  idle.name = "orbel idle";
  idle.frames.push_back(Figure(shelf, "orbel_idle", colour));
  idle.loop = false;
  // The ruler up, down, on the palm, back: about a third of a second.
  eng::SpriteClip slap;
  slap.name = "orbel slap";
  for (int i = 0; i < 4; ++i) {
    slap.frames.push_back(
        Figure(shelf, "orbel_slap_" + std::to_string(i), {0.95f, 0.75f, 0.7f, 1}));
  }
  slap.framesPerSecond = 12.0f;
  slap.loop = false;
  slapping->AddState("idle", idle);
  slapping->AddState("slap", slap);
  slapping->AddTransition({.to = "slap", .conditions = {Controller::Condition::Trigger("slap")}});
  slapping->AddTransition({.from = "slap", .to = "idle", .hasExitTime = true});
  auto& animator = o.transform().GetChild(0)->gameObject().AddComponent<eng::Animator>();
  animator.controller = slapping;
  orbel.orbelAnimator = animator;
  return orbel;
}

PlaytimeScript& Playtime(eng::Scene& scene, glm::vec2 at, SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  eng::GameObject& o =
      Character(scene, "Playtime", at, Figure(shelf, "playtime", {0.95f, 0.5f, 0.7f, 1}));
  Pace(o, 0.0f, 60.0f);                 // the script sets the speed
  o.AddComponent<BsodaEffectScript>();  // a soda spray carries it off too
  auto& playtime = o.AddComponent<PlaytimeScript>();
  Sounds(playtime.aud_Numbers, shelf, "playtime/number");
  Sounds(playtime.aud_Random, shelf, "playtime/random");
  playtime.aud_Oops = shelf.Sound("playtime/oops");
  playtime.aud_LetsPlay = shelf.Sound("playtime/lets_play");
  playtime.aud_Congrats = shelf.Sound("playtime/congrats");
  playtime.aud_ReadyGo = shelf.Sound("playtime/ready_go");
  return playtime;
}

PrincipalScript& Principal(eng::Scene& scene, glm::vec2 at, float speed, SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  eng::GameObject& o =
      Character(scene, "Principal", at, Figure(shelf, "principal", {0.3f, 0.3f, 0.6f, 1}));
  // It looks for the player along a ray from its own position to the player's feet, which the
  // floor would stop from the mesh's height: it walks a unit above the mesh, its volume and
  // picture lowered to the floor again.
  constexpr float kRaised = 1.0f;
  auto& agent = Pace(o, speed, 60.0f);
  agent.baseOffset = kRaised;
  o.GetComponent<eng::CapsuleCollider>()->SetCenter({0, 0.5f * kCharacterHeight - kRaised, 0});
  o.transform().GetChild(0)->SetLocalPosition({0, -kRaised, 0});
  o.transform().SetPosition(o.transform().position() + glm::vec3(0, kRaised, 0));
  o.AddComponent<BsodaEffectScript>();
  o.AddComponent<AudioQueueScript>();
  auto& principal = o.AddComponent<PrincipalScript>();
  Sounds(principal.audTimes, shelf, "principal/times");
  Sounds(principal.audScolds, shelf, "principal/scolds");
  principal.audDetention = shelf.Sound("principal/detention");
  principal.audNoDrinking = shelf.Sound("principal/no_drinking");
  principal.audNoEating = shelf.Sound("principal/no_eating");
  principal.audNoFaculty = shelf.Sound("principal/no_faculty");
  principal.audNoRunning = shelf.Sound("principal/no_running");
  principal.audNoEscaping = shelf.Sound("principal/no_escaping");
  principal.aud_Whistle = shelf.Sound("principal/whistle");
  principal.aud_Delay = shelf.Sound("principal/delay", 0.5f);
  auto& quiet = Part(scene, o, "Principal Whistle", {}).AddComponent<eng::AudioSource>();
  quiet.spatialBlend = 1.0f;
  quiet.volume = 0.5f;
  principal.quietAudioDevice = quiet;
  return principal;
}

SweepScript& Sweep(eng::Scene& scene, glm::vec2 at, float speed, SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  eng::GameObject& o =
      Character(scene, "Gotta Sweep", at, Figure(shelf, "sweep", {0.2f, 0.6f, 0.3f, 1}));
  // Its volume is wide: it takes along whoever it meets in a hallway.
  constexpr float kReach = 2.5f;
  auto& volume = *o.GetComponent<eng::CapsuleCollider>();
  volume.SetRadius(kReach);
  volume.SetHeight(2.0f * kReach);
  volume.SetCenter({0, kReach, 0});
  Pace(o, speed, 60.0f);
  auto& sweep = o.AddComponent<SweepScript>();
  sweep.aud_Sweep = shelf.Sound("sweep/sweep");
  sweep.aud_Intro = shelf.Sound("sweep/intro");
  return sweep;
}

BullyScript& Bully(eng::Scene& scene, glm::vec2 at, SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  eng::GameObject& o =
      Character(scene, "Bully", at, Figure(shelf, "bully", {0.8f, 0.5f, 0.2f, 1}), false);
  // Moved by code: a kinematic body lets its volume report the player's touch.
  auto& body = o.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  body.SetKinematic(true);
  // Its thanks begin as it drops out of sight below the floor: full volume that far off.
  o.GetComponent<eng::AudioSource>()->minDistance = BullyScript::kHideDepth + 5.0f;
  auto& bully = o.AddComponent<BullyScript>();
  bully.bullyRenderer = o.transform().GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
  Sounds(bully.aud_Taunts, shelf, "bully/taunts");
  Sounds(bully.aud_Thanks, shelf, "bully/thanks");
  bully.aud_Denied = shelf.Sound("bully/denied");
  return bully;
}

CraftersScript& Crafters(eng::Scene& scene, glm::vec2 at, float speed, SchoolAssets& assets) {
  AssetShelf& shelf = assets.shelf;
  eng::GameObject& o =
      Character(scene, "Crafters", at, Figure(shelf, "crafters", {0.6f, 0.45f, 0.3f, 1}));
  Pace(o, speed, 60.0f);
  o.AddComponent<BsodaEffectScript>();
  auto& crafters = o.AddComponent<CraftersScript>();
  eng::GameObject& body = o.transform().GetChild(0)->gameObject();
  crafters.sprite = body;
  auto* picture = body.GetComponent<eng::SpriteRenderer>();
  crafters.craftersRenderer = picture;
  crafters.spriteImage = picture;
  crafters.angrySprite = Figure(shelf, "crafters_angry", {0.85f, 0.2f, 0.15f, 1});
  crafters.aud_Intro = shelf.Sound("crafters/intro");
  crafters.aud_Loop = shelf.Sound("crafters/loop");
  // Walls and the player stop its look; its own layer (the cast's) does not.
  crafters.mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer);
  return crafters;
}

CraftersTriggerScript& CraftersSteering(eng::Scene& scene, const std::string& name,
                                        glm::vec2 centre, glm::vec2 size, float height) {
  return Volume(scene, "Crafters Trigger " + name, {centre.x, 0.5f * height, centre.y},
                {size.x, height, size.y})
      .AddComponent<CraftersTriggerScript>();
}

eng::GameObject& Tutor(eng::Scene& scene, glm::vec2 at, SchoolAssets& assets) {
  auto& tutor = scene.CreateObject("OrbelTutor");
  tutor.transform().SetPosition({at.x, 0.0f, at.y});
  tutor.AddComponent<eng::SpriteRenderer>().sprite =
      Figure(assets.shelf, "orbel_tutor", {0.85f, 0.82f, 0.75f, 1});
  // Its welcome, which the controller starts at the beginning.
  auto& welcome = tutor.AddComponent<eng::AudioSource>();
  welcome.clip = assets.shelf.Sound("orbel/tutorial", 2.0f);
  welcome.playOnAwake = true;
  return tutor;
}

}  // namespace orbel::prefab

namespace orbel::school {

void NameLayers() {
  eng::LayerMask::SetName(kDoorLayer, "Doors");
  eng::LayerMask::SetName(kCharacterLayer, "Characters");
}

}  // namespace orbel::school
