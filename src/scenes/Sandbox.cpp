#include "scenes/Sandbox.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "characters/AILocationSelectorScript.h"
#include "characters/AudioQueueScript.h"
#include "characters/Billboard.h"
#include "characters/BullyScript.h"
#include "characters/CraftersScript.h"
#include "characters/CraftersTriggerScript.h"
#include "characters/JumpRopeScript.h"
#include "characters/OrbelScript.h"
#include "characters/PlaytimeScript.h"
#include "characters/PrincipalScript.h"
#include "characters/SweepScript.h"
#include "doors/DoorScript.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/BsodaEffectScript.h"
#include "game/BsodaSparyScript.h"
#include "game/DataBase.h"
#include "game/EntranceScript.h"
#include "game/ExitTriggerScript.h"
#include "game/GameControllerScript.h"
#include "game/NearExitTriggerScript.h"
#include "game/NotebookScript.h"
#include "game/PickupAnimationScript.h"
#include "game/PickupScript.h"
#include "game/TapePlayerScript.h"
#include "input/InputManager.h"
#include "player/CameraScript.h"
#include "player/FacultyTriggerScript.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"
#include "scenes/Advertising.h"
#include "scenes/SandboxLayout.h"
#include "scenes/SandboxParts.h"
#include "scenes/SandboxTouchControls.h"

namespace orbel {

namespace {

using namespace sandbox;

constexpr float kWallThickness = 0.4f;
constexpr float kPlayerRadius = 0.5f;
// The teacher looks for the player along a line 2 units above the floor, so the player's
// capsules stand taller than that. The camera is inside them: rays cast from inside a collider
// do not hit it, so the aim ray still finds what the player looks at.
constexpr float kPlayerHeight = 2.4f;
constexpr float kCharacterHeight = 2.0f;

/// Materials shared by the school's boxes.
struct Palette {
  std::shared_ptr<eng::Material> floor = PlainMaterial("floor", {0.45f, 0.42f, 0.36f, 1});
  std::shared_ptr<eng::Material> ceiling = PlainMaterial("ceiling", {0.8f, 0.8f, 0.76f, 1});
  std::shared_ptr<eng::Material> wall = PlainMaterial("wall", {0.62f, 0.55f, 0.4f, 1});
  std::shared_ptr<eng::Material> gate = PlainMaterial("gate", {0.3f, 0.3f, 0.34f, 1});
  std::shared_ptr<eng::Material> notebook = PlainMaterial("notebook", {0.2f, 0.35f, 0.8f, 1});
  std::shared_ptr<eng::Material> pickup = PlainMaterial("pickup", {0.95f, 0.8f, 0.2f, 1});
  std::shared_ptr<eng::Material> bsodaMachine = PlainMaterial("bsoda", {0.15f, 0.3f, 0.85f, 1});
  std::shared_ptr<eng::Material> zestyMachine = PlainMaterial("zesty", {0.9f, 0.6f, 0.1f, 1});
  std::shared_ptr<eng::Material> device = PlainMaterial("device", {0.25f, 0.25f, 0.25f, 1});
};

/// A box that is drawn and collided with; navigation walks on it and around it unless
/// `navIgnored` (the ceiling, whose top is no floor, and the gates, which move).
eng::GameObject& Solid(eng::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size,
                       const std::shared_ptr<eng::Material>& material, bool navIgnored = false) {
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

/// A trigger volume; rays pass through it so it never hides what the player aims at.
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

/// The pieces of [from, to] left once the doorways (centred at `doors`) are cut out. The outer
/// ends reach half a wall's thickness further, so corners close.
std::vector<std::pair<float, float>> Segments(float from, float to,
                                              std::initializer_list<float> doors) {
  std::vector<std::pair<float, float>> pieces;
  float start = from - 0.5f * kWallThickness;
  for (float door : doors) {
    pieces.emplace_back(start, door - 0.5f * kDoorWidth);
    start = door + 0.5f * kDoorWidth;
  }
  pieces.emplace_back(start, to + 0.5f * kWallThickness);
  return pieces;
}

/// A wall running along X at `z`, from `x0` to `x1`, with doorways at the given x; all on the
/// plan (SandboxLayout.h).
void WallAlongX(eng::Scene& scene, const std::string& name, float z, float x0, float x1,
                std::initializer_list<float> doors, const Palette& palette) {
  int piece = 0;
  for (const auto& [a, b] : Segments(x0, x1, doors)) {
    const float length = b - a;
    Solid(scene, name + " " + std::to_string(++piece), At(0.5f * (a + b), 0.5f * kWallHeight, z),
          {length, kWallHeight, kWallThickness}, palette.wall);
  }
}

/// A wall running along Z at `x`, from `z0` to `z1`, with doorways at the given z; all on the
/// plan.
void WallAlongZ(eng::Scene& scene, const std::string& name, float x, float z0, float z1,
                std::initializer_list<float> doors, const Palette& palette) {
  int piece = 0;
  for (const auto& [a, b] : Segments(z0, z1, doors)) {
    const float length = b - a;
    Solid(scene, name + " " + std::to_string(++piece), At(x, 0.5f * kWallHeight, 0.5f * (a + b)),
          {kWallThickness, kWallHeight, length}, palette.wall);
  }
}

void BuildRooms(eng::Scene& scene, const Palette& palette) {
  // One floor and one ceiling over the school and the exit vestibules.
  Solid(scene, "Floor", At(0, -0.5f, 0), {164, 1, 94}, palette.floor);
  Solid(scene, "Ceiling", At(0, kWallHeight + 0.25f, 0), {164, 0.5f, 94}, palette.ceiling, true);

  const auto rooms = {-52.5f, -17.5f, 17.5f, 52.5f};
  WallAlongX(scene, "Hall North Wall", 5, -70, 70, rooms, palette);
  WallAlongX(scene, "Hall South Wall", -5, -70, 70, rooms, palette);
  WallAlongX(scene, "North Wall", 35, -70, 70, {kExits[2].doorway.x - kOrigin.x, kYardDoorX},
             palette);
  WallAlongX(scene, "South Wall", -35, -70, 70, {kExits[3].doorway.x - kOrigin.x}, palette);
  WallAlongZ(scene, "West Wall", -70, -35, 35, {kExits[0].doorway.z - kOrigin.z}, palette);
  WallAlongZ(scene, "East Wall", 70, -35, 35, {kExits[1].doorway.z - kOrigin.z}, palette);
  for (float x : {-35.0f, 0.0f, 35.0f}) {
    WallAlongZ(scene, "North Rooms Wall", x, 5, 35, {}, palette);
    WallAlongZ(scene, "South Rooms Wall", x, -35, -5, {}, palette);
  }

  // A closed vestibule beyond every exit, 10 deep and 10 wide, holding the exit volume.
  for (const Exit& exit : kExits) {
    const glm::vec3 side{exit.outward.z, 0, exit.outward.x};  // across the way out
    const glm::vec3 back = exit.doorway + 10.0f * exit.outward;
    const std::string name = std::string(exit.name) + " Vestibule";
    for (float s : {-5.0f, 5.0f}) {
      const glm::vec3 centre = exit.doorway + 5.0f * exit.outward + s * side;
      const glm::vec3 size = glm::abs(10.0f * exit.outward) + glm::vec3(kWallThickness) +
                             glm::vec3(0, kWallHeight - kWallThickness, 0);
      Solid(scene, name + " Side", {centre.x, 0.5f * kWallHeight, centre.z}, size, palette.wall);
    }
    const glm::vec3 backSize = glm::abs(10.0f * side) + glm::vec3(kWallThickness) +
                               glm::vec3(0, kWallHeight - kWallThickness, 0);
    Solid(scene, name + " Back", {back.x, 0.5f * kWallHeight, back.z}, backSize, palette.wall);
  }

  // The yard behind room N1, around the north exit's vestibule.
  const float yardDepth = kYardNorth - kYardSouth;
  Solid(scene, "Yard Floor",
        {0.5f * (kYardWest + kYardEast), -0.5f, 0.5f * (kYardSouth + kYardNorth)},
        {kYardEast - kYardWest, 1, yardDepth}, palette.floor);
  const float wallSouth = At(0, 0, 35.0f).z;
  const float sideLength = kYardNorth - wallSouth;
  for (const auto& [name, x] :
       {std::pair{"Yard West Wall", kYardWest}, std::pair{"Yard East Wall", kYardEast}})
    Solid(scene, name, {x, 0.5f * kWallHeight, wallSouth + 0.5f * sideLength},
          {kWallThickness, kWallHeight, sideLength + kWallThickness}, palette.wall);
  Solid(scene, "Yard North Wall", {0.5f * (kYardWest + kYardEast), 0.5f * kWallHeight, kYardNorth},
        {kYardEast - kYardWest + kWallThickness, kWallHeight, kWallThickness}, palette.wall);
}

/// The player: a rigid body moved by its velocity (no gravity: the floor is flat), a solid
/// capsule, and a trigger capsule that the exits and characters see.
PlayerScript& BuildPlayer(eng::Scene& scene) {
  auto& o = scene.CreateObject("Player");
  // On the default layer: the characters' sight rays look for it there.
  o.SetTag("Player");
  o.transform().SetPosition(kPlayerStart);
  auto& body = o.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  body.SetFreezeRotation(true);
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
  player.walkSpeed = 10.0f;
  player.runSpeed = 16.0f;
  player.slowSpeed = 4.0f;
  player.maxStamina = 100.0f;
  player.staminaRate = 10.0f;
  return player;
}

CameraScript& BuildCamera(eng::Scene& scene, PlayerScript& player) {
  auto& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  // The camera is not the player's child: it places itself after the player has moved.
  o.transform().SetPosition(kPlayerStart + glm::vec3(0, kEyeHeight, 0));
  o.transform().SetRotation(player.transform().rotation());
  auto& camera = o.AddComponent<eng::Camera>();
  camera.fieldOfView = 65.0f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 200.0f;
  camera.clearColor = {0.05f, 0.05f, 0.07f, 1.0f};
  o.AddComponent<eng::AudioListener>();
  auto& cam = o.AddComponent<CameraScript>();
  cam.player = player.gameObject();
  cam.ps = player;
  // A jump of the rope minigame: up at 4.5 units/s, about 0.9 s in the air.
  cam.initVelocity = 4.5f;
  cam.gravity = 10.0f;
  return cam;
}

/// A character: a picture that faces the camera, a trigger capsule the player touches, and
/// (unless `walks` is false) a navigation agent to move it. Inactive until spoop mode wakes it.
eng::GameObject& Character(eng::Scene& scene, const std::string& name, glm::vec3 position,
                           glm::vec4 colour, bool walks = true) {
  auto& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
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
  auto& picture = scene.CreateObject(name + " Picture");
  picture.transform().SetParent(&o.transform(), false);
  auto& sprite = picture.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = PlainSprite(name, colour, kCharacterHeight);
  sprite.sprite->pivot = {0.5f, 0.0f};
  picture.AddComponent<Billboard>();
  o.SetActive(false);
  return o;
}

/// The places the wanderers pick from: the hall first (at least half the list and one more, for
/// the hallway-only pick), then the rooms.
std::vector<eng::Ref<eng::Transform>> WanderLocations(eng::Scene& scene) {
  std::vector<eng::Ref<eng::Transform>> spots;
  int n = 0;
  for (const glm::vec3& at : kWanderLocations) {
    auto& spot = scene.CreateObject("Wander Location " + std::to_string(++n));
    spot.transform().SetPosition(at);
    spots.emplace_back(spot.transform());
  }
  return spots;
}

/// A character's own wander marker, moved by its own selector over the shared places.
AILocationSelectorScript& WanderMarker(eng::Scene& scene, const std::string& name,
                                       const std::vector<eng::Ref<eng::Transform>>& spots) {
  auto& marker = scene.CreateObject(name + " Wander Target");
  auto& wanderer = marker.AddComponent<AILocationSelectorScript>();
  wanderer.newLocation = spots;
  return wanderer;
}

/// The teacher's hunting: a step every `baseTime` seconds (sooner with anger), walking between
/// steps to its wander marker, to the last noise or, once seen, to the player.
OrbelScript& BuildTeacher(eng::Scene& scene, eng::GameObject& orbelObject, PlayerScript& player,
                          const std::vector<eng::Ref<eng::Transform>>& spots) {
  auto& agent = *orbelObject.GetComponent<eng::NavMeshAgent>();
  // A step is a lurch: at full speed in the first physics step, so each step covers the same
  // ground however short the path's legs are.
  agent.acceleration = 1000.0f;
  agent.angularSpeed = 720.0f;
  // A soda spray or the sweeper carries it along.
  orbelObject.AddComponent<BsodaEffectScript>();
  auto& orbel = orbelObject.AddComponent<OrbelScript>();
  orbel.baseTime = 3.0f;
  orbel.speed = 25.0f;  // 5 units in the 10 moving physics steps of a step
  orbel.angerRate = 1.0f;
  // Walls, shut doors and the player stop its sight; open doorways, trigger volumes and the
  // other characters do not.
  orbel.mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer);
  orbel.player = player.transform();
  orbel.slap = SilentClip("slap", 0.3f);

  // The picture slaps at every step.
  using Controller = eng::AnimatorController;
  auto slapping = std::make_shared<Controller>();
  slapping->AddParameter("slap", Controller::ParameterType::kTrigger);
  auto still = [](const char* name, glm::vec4 colour) {
    eng::SpriteClip clip;
    clip.name = name;
    auto frame = PlainSprite(name, colour, kCharacterHeight);
    frame->pivot = {0.5f, 0.0f};
    clip.frames.push_back(frame);
    clip.framesPerSecond = 6.0f;
    clip.loop = false;
    return clip;
  };
  slapping->AddState("idle", still("orbel idle", {0.85f, 0.82f, 0.75f, 1}));
  slapping->AddState("slap", still("orbel slap", {0.95f, 0.75f, 0.7f, 1}));
  slapping->AddTransition({.to = "slap", .conditions = {Controller::Condition::Trigger("slap")}});
  slapping->AddTransition({.from = "slap", .to = "idle", .hasExitTime = true});
  eng::GameObject& picture = orbelObject.transform().GetChild(0)->gameObject();
  auto& animator = picture.AddComponent<eng::Animator>();
  animator.controller = slapping;
  orbel.orbelAnimator = animator;

  auto& wanderer = WanderMarker(scene, "Orbel", spots);
  orbel.wanderTarget = wanderer.transform();
  orbel.wanderer = wanderer;
  return orbel;
}

/// Silent clips named after the field they fill, `name[0]`, `name[1]`, ...
template <std::size_t N>
void SilentClips(std::array<std::shared_ptr<eng::AudioClip>, N>& clips, const std::string& name,
                 float seconds) {
  for (std::size_t i = 0; i < N; ++i)
    clips[i] = SilentClip(name + "[" + std::to_string(i) + "]", seconds);
}

/// Playtime roams and, on touching the player, holds them in the jump-rope minigame.
PlaytimeScript& BuildPlaytime(eng::Scene& scene, eng::GameObject& o, PlayerScript& player,
                              CameraScript& cam,
                              const std::vector<eng::Ref<eng::Transform>>& spots) {
  auto& agent = *o.GetComponent<eng::NavMeshAgent>();
  agent.acceleration = 60.0f;
  agent.angularSpeed = 720.0f;
  o.AddComponent<BsodaEffectScript>();  // a soda spray carries it off too
  auto& playtime = o.AddComponent<PlaytimeScript>();
  playtime.player = player.transform();
  playtime.ps = player;
  auto& wanderer = WanderMarker(scene, "Playtime", spots);
  playtime.wanderTarget = wanderer.transform();
  playtime.wanderer = wanderer;
  SilentClips(playtime.aud_Numbers, "aud_Numbers", 0.6f);
  SilentClips(playtime.aud_Random, "aud_Random", 2.0f);
  playtime.aud_Oops = SilentClip("aud_Oops", 1.0f);
  playtime.aud_LetsPlay = SilentClip("aud_LetsPlay", 1.0f);
  playtime.aud_Congrats = SilentClip("aud_Congrats", 1.5f);
  playtime.aud_ReadyGo = SilentClip("aud_ReadyGo", 1.0f);

  // The minigame's screen (made by the HUD, inactive: opening it starts a game).
  eng::GameObject& screen = *player.jumpRopeScreen;
  auto& jumpRope = screen.AddComponent<JumpRopeScript>();
  jumpRope.jumpCount = screen.transform().Find("JumpCount")->gameObject().GetComponent<eng::Text>();
  // The rope swings once, in about a second, on every "ActivateJumpRope".
  using Controller = eng::AnimatorController;
  auto swinging = std::make_shared<Controller>();
  swinging->AddParameter("ActivateJumpRope", Controller::ParameterType::kTrigger);
  auto clip = [](const char* name, int frames) {
    eng::SpriteClip c;
    c.name = name;
    for (int i = 0; i < frames; ++i) {
      const float shade = 0.4f + 0.1f * static_cast<float>(i);
      auto frame =
          PlainSprite(std::string(name) + " " + std::to_string(i), {shade, shade, 0.9f, 1}, 1.0f);
      c.frames.push_back(frame);
    }
    c.framesPerSecond = 6.0f;
    c.loop = false;
    return c;
  };
  swinging->AddState("still", clip("rope still", 1));
  swinging->AddState("swing", clip("rope swing", 6));
  swinging->AddTransition(
      {.to = "swing", .conditions = {Controller::Condition::Trigger("ActivateJumpRope")}});
  swinging->AddTransition({.from = "swing", .to = "still", .hasExitTime = true});
  auto& rope = screen.transform().Find("Rope")->gameObject().AddComponent<eng::Animator>();
  rope.controller = swinging;
  jumpRope.rope = rope;
  jumpRope.cs = cam;
  jumpRope.ps = player;
  jumpRope.playtime = playtime;
  return playtime;
}

/// The Principal roams and takes a player seen breaking a rule to detention in the office.
PrincipalScript& BuildPrincipal(eng::Scene& scene, eng::GameObject& o, PlayerScript& player,
                                OrbelScript& orbel,
                                const std::vector<eng::Ref<eng::Transform>>& spots) {
  // It looks for the player along a ray from its own position to the player's feet, which the
  // floor would stop from the mesh's height: it walks a unit above the mesh, its volume and
  // picture lowered to the floor again.
  constexpr float kRaised = 1.0f;
  auto& agent = *o.GetComponent<eng::NavMeshAgent>();
  agent.speed = 20.0f;
  agent.acceleration = 60.0f;
  agent.angularSpeed = 720.0f;
  agent.baseOffset = kRaised;
  o.GetComponent<eng::CapsuleCollider>()->SetCenter({0, 0.5f * kCharacterHeight - kRaised, 0});
  o.transform().GetChild(0)->SetLocalPosition({0, -kRaised, 0});
  o.transform().SetPosition(o.transform().position() + glm::vec3(0, kRaised, 0));
  o.AddComponent<BsodaEffectScript>();
  o.AddComponent<AudioQueueScript>();
  auto& principal = o.AddComponent<PrincipalScript>();
  principal.player = player.transform();
  principal.playerScript = player;
  principal.orbelScript = orbel;
  auto& wanderer = WanderMarker(scene, "Principal", spots);
  principal.wanderTarget = wanderer.transform();
  principal.wanderer = wanderer;
  principal.officeDoor = player.door;
  SilentClips(principal.audTimes, "audTimes", 1.0f);
  SilentClips(principal.audScolds, "audScolds", 1.5f);
  principal.audDetention = SilentClip("audDetention", 1.5f);
  principal.audNoDrinking = SilentClip("audNoDrinking", 1.5f);
  principal.audNoEating = SilentClip("audNoEating", 1.5f);
  principal.audNoFaculty = SilentClip("audNoFaculty", 1.5f);
  principal.audNoRunning = SilentClip("audNoRunning", 1.5f);
  principal.audNoEscaping = SilentClip("audNoEscaping", 1.5f);
  principal.aud_Whistle = SilentClip("aud_Whistle", 1.0f);
  principal.aud_Delay = SilentClip("aud_Delay", 0.5f);
  auto& whistle = scene.CreateObject("Principal Whistle");
  whistle.transform().SetParent(&o.transform(), false);
  auto& quiet = whistle.AddComponent<eng::AudioSource>();
  quiet.spatialBlend = 1.0f;
  quiet.volume = 0.5f;
  principal.quietAudioDevice = quiet;
  return principal;
}

/// Sweep waits at home (where it stands), then sweeps along the hallways whoever it meets.
SweepScript& BuildSweep(eng::Scene& scene, eng::GameObject& o,
                        const std::vector<eng::Ref<eng::Transform>>& spots) {
  // Its volume is wide: it takes along whoever it meets in a hallway.
  constexpr float kReach = 2.5f;
  auto& volume = *o.GetComponent<eng::CapsuleCollider>();
  volume.SetRadius(kReach);
  volume.SetHeight(2.0f * kReach);
  volume.SetCenter({0, kReach, 0});
  auto& agent = *o.GetComponent<eng::NavMeshAgent>();
  agent.speed = 20.0f;
  agent.acceleration = 60.0f;
  agent.angularSpeed = 720.0f;
  auto& sweep = o.AddComponent<SweepScript>();
  auto& wanderer = WanderMarker(scene, "Gotta Sweep", spots);
  sweep.wanderTarget = wanderer.transform();
  sweep.wanderer = wanderer;
  sweep.aud_Sweep = SilentClip("aud_Sweep", 1.5f);
  sweep.aud_Intro = SilentClip("aud_Intro", 2.0f);
  return sweep;
}

/// A volume that steers Crafters: `go` while the player is inside, `flee` once they leave.
void CraftersSteering(eng::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size,
                      glm::vec3 go, glm::vec3 flee, CraftersScript& crafters) {
  auto& steering =
      Volume(scene, "Crafters Trigger " + name, centre, size).AddComponent<CraftersTriggerScript>();
  auto& goTarget = scene.CreateObject("Crafters Go " + name);
  goTarget.transform().SetPosition(go);
  auto& fleeTarget = scene.CreateObject("Crafters Flee " + name);
  fleeTarget.transform().SetPosition(flee);
  steering.goTarget = goTarget.transform();
  steering.fleeTarget = fleeTarget.transform();
  steering.crafters = crafters;
}

/// Crafters keeps its distance, steered by volumes along the hall; with every notebook in, a
/// second's look makes it rush the player off to the yard.
CraftersScript& BuildCrafters(eng::Scene& scene, eng::GameObject& o, PlayerScript& player,
                              GameControllerScript& gc, OrbelScript& orbel) {
  auto& agent = *o.GetComponent<eng::NavMeshAgent>();
  agent.speed = 15.0f;
  agent.acceleration = 60.0f;
  agent.angularSpeed = 720.0f;
  o.AddComponent<BsodaEffectScript>();
  auto& crafters = o.AddComponent<CraftersScript>();
  crafters.player = player.transform();
  crafters.orbel = orbel.transform();
  crafters.orbelAgent = orbel.gameObject().GetComponent<eng::NavMeshAgent>();
  crafters.gc = gc;
  eng::GameObject& body = o.transform().GetChild(0)->gameObject();
  crafters.sprite = body;
  auto* picture = body.GetComponent<eng::SpriteRenderer>();
  crafters.craftersRenderer = picture;
  crafters.spriteImage = picture;
  crafters.angrySprite = PlainSprite("crafters angry", {0.85f, 0.2f, 0.15f, 1}, kCharacterHeight);
  crafters.angrySprite->pivot = {0.5f, 0.0f};
  crafters.aud_Intro = SilentClip("aud_Intro", 2.0f);
  crafters.aud_Loop = SilentClip("aud_Loop", 2.0f);
  // Walls and the player stop its look; its own layer (the cast's) does not.
  crafters.mask = eng::LayerMask::Bit(eng::LayerMask::kDefaultLayer);

  // The hall in three stretches: in one, Crafters heads for that stretch's far end; leaving
  // it, into the room across the hall from its middle.
  const glm::vec3 stretch{35.0f, 4.0f, 10.0f};
  CraftersSteering(scene, "West", At(-52.5f, 2.0f, 0), stretch, At(-65.0f, 0, 0),
                   At(-52.5f, 0, -20.0f), crafters);
  CraftersSteering(scene, "Middle", At(0, 2.0f, 0), {70.0f, 4.0f, 10.0f}, At(30.0f, 0, 0),
                   At(17.5f, 0, 20.0f), crafters);
  CraftersSteering(scene, "East", At(52.5f, 2.0f, 0), stretch, At(65.0f, 0, 0), At(52.5f, 0, 20.0f),
                   crafters);
  return crafters;
}

/// The Bully stands in hallways and takes an item from a player who touches it.
BullyScript& BuildBully(eng::Scene& scene, eng::GameObject& o, PlayerScript& player,
                        GameControllerScript& gc, eng::GameObject& hud,
                        const std::vector<eng::Ref<eng::Transform>>& spots) {
  // Moved by code: a kinematic body lets its volume report the player's touch.
  auto& body = o.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  body.SetKinematic(true);
  // Its thanks begin as it drops out of sight below the floor: full volume that far off.
  o.GetComponent<eng::AudioSource>()->minDistance = BullyScript::kHideDepth + 5.0f;
  auto& bully = o.AddComponent<BullyScript>();
  bully.player = player.transform();
  bully.gc = gc;
  bully.bullyRenderer = o.transform().GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
  auto& wanderer = WanderMarker(scene, "Bully", spots);
  bully.wanderTarget = wanderer.transform();
  bully.wanderer = wanderer;
  SilentClips(bully.aud_Taunts, "aud_Taunts", 2.0f);
  SilentClips(bully.aud_Thanks, "aud_Thanks", 1.5f);
  bully.aud_Denied = SilentClip("aud_Denied", 1.5f);
  bully.btnPass = BuildPassButton(scene, hud, bully);
  return bully;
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

eng::GameObject& Pickup(eng::Scene& scene, const std::string& name, glm::vec3 centre,
                        GameControllerScript& gc, PlayerScript& player, const Palette& palette) {
  auto& o = Thing(scene, name, centre, glm::vec3(0.8f), palette.pickup);
  auto& pickup = o.AddComponent<PickupScript>();
  pickup.gc = gc;
  pickup.player = player.transform();
  o.AddComponent<PickupAnimationScript>();
  return o;
}

/// The soda spray the soda item makes: tagged "BSODA", a trigger on a rigid body without
/// gravity, which its script flies straight ahead.
eng::GameObject& MakeSpray(eng::Scene& scene) {
  auto& o = scene.CreateObject("BSODA Spray");
  o.SetTag("BSODA");
  o.SetLayer(eng::LayerMask::kIgnoreRaycastLayer);
  auto& body = o.AddComponent<eng::RigidBody>();
  body.SetUseGravity(false);
  auto& box = o.AddComponent<eng::BoxCollider>();
  box.SetSize({2, 2, 1});
  box.SetTrigger(true);
  auto& sprite = o.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = PlainSprite("bsoda spray", {0.4f, 0.6f, 1.0f, 0.7f}, 2.0f);
  // [units/s] it carries a character off faster than the character steps back.
  o.AddComponent<BsodaSparyScript>().speed = 20.0f;
  return o;
}

void BuildExit(eng::Scene& scene, int index, GameControllerScript& gc, const Palette& palette,
               const std::shared_ptr<eng::Sprite>& map) {
  const Exit& exit = kExits[static_cast<std::size_t>(index)];
  const std::string name = exit.name;
  const glm::vec3 side{exit.outward.z, 0, exit.outward.x};
  // The gate stands 10 units up, out of the way, until spoop mode lowers it into the doorway.
  const glm::vec3 size =
      glm::abs(kDoorWidth * side) + glm::abs(0.6f * exit.outward) + glm::vec3(0, kWallHeight, 0);
  auto& gate = Solid(scene, "Entrance " + name,
                     exit.doorway + glm::vec3(0, 0.5f * kWallHeight + kGateTravel, 0), size,
                     palette.gate, true);
  // Its picture faces into the school.
  auto& sign = scene.CreateObject("Entrance " + name + " Picture");
  sign.transform().SetParent(&gate.transform(), false);
  sign.transform().SetLocalPosition(-0.31f * exit.outward);
  sign.transform().LookAt(sign.transform().position() + exit.outward);
  auto& picture = sign.AddComponent<eng::SpriteRenderer>();
  picture.sprite = PlainSprite("exit sign", {0.2f, 0.55f, 0.25f, 1.0f}, kDoorWidth);
  auto& entrance = gate.AddComponent<EntranceScript>();
  entrance.gc = gc;
  entrance.map = map;
  entrance.wall = picture;

  glm::vec3 nearSize = glm::abs(kDoorWidth * side) + glm::abs(4.0f * exit.outward);
  nearSize.y = 4.0f;
  auto& nearExit = Volume(scene, "Near Exit " + name, exit.nearTrigger, nearSize)
                       .AddComponent<NearExitTriggerScript>();
  nearExit.gc = gc;
  nearExit.es = entrance;

  glm::vec3 exitSize = glm::abs(8.0f * side) + glm::abs(6.0f * exit.outward);
  exitSize.y = 4.0f;
  Volume(scene, "Exit " + name, exit.exitTrigger, exitSize).AddComponent<ExitTriggerScript>().gc =
      gc;

  switch (index) {
    case 0:
      gc.entrance_0 = entrance;
      break;
    case 1:
      gc.entrance_1 = entrance;
      break;
    case 2:
      gc.entrance_2 = entrance;
      break;
    default:
      gc.entrance_3 = entrance;
      break;
  }
}

eng::AudioSource& Music(eng::Scene& scene, const std::string& name, float seconds) {
  auto& source = scene.CreateObject(name).AddComponent<eng::AudioSource>();
  source.clip = SilentClip(name, seconds);
  source.loop = true;
  source.volume = 0.6f;
  return source;
}

void BuildSandbox(eng::Scene& scene) {
  eng::RenderSettings& mood = scene.engine().render().settings();
  mood = eng::RenderSettings{};
  mood.fogStart = 10.0f;
  mood.fogEnd = 90.0f;

  // The registry and the input names come first, so whatever wakes after finds them.
  auto& registry = scene.CreateObject("DataBase").AddComponent<DataBase>();
  // Adverts, when the school is the first scene played (the launch screen makes them otherwise).
  EnsureAdvertising(scene);
  auto& input = scene.CreateObject("InputManager").AddComponent<InputManager>();
  input.axes = {"Horizontal", "Vertical", "Mouse X"};
  input.buttons = {"Run", "Look Behind", "Jump", "Action", "Use", "Pause", "Quit"};

  NameLayers();
  const Palette palette;
  BuildRooms(scene, palette);
  scene.CreateObject("Navigation").AddComponent<eng::NavMeshSurface>();

  PlayerScript& player = BuildPlayer(scene);
  CameraScript& cam = BuildCamera(scene, player);

  // The controller, its sounds and its music.
  auto& controllerObject = scene.CreateObject("GameController");
  controllerObject.AddComponent<eng::AudioSource>();
  auto& gc = controllerObject.AddComponent<GameControllerScript>();
  gc.player = player;
  gc.playerTransform = player.transform();
  gc.cameraTransform = cam.transform();
  gc.schoolMusic = Music(scene, "School Music", 8.0f);
  gc.learnMusic = Music(scene, "Learn Music", 8.0f);
  gc.aud_Prize = SilentClip("aud_Prize", 2.0f);
  gc.aud_AllNotebooks = SilentClip("aud_AllNotebooks", 2.0f);
  gc.aud_buzz = SilentClip("aud_buzz", 0.5f);
  gc.aud_Hang = SilentClip("aud_Hang", 1.5f);
  gc.aud_MachineStart = SilentClip("aud_MachineStart", 2.0f);
  gc.aud_MachineRev = SilentClip("aud_MachineRev", 1.5f);
  gc.aud_MachineLoop = SilentClip("aud_MachineLoop", 2.0f);
  gc.aud_Switch = SilentClip("aud_Switch", 0.8f);
  const std::array<glm::vec4, 8> iconColours{{{0.2f, 0.2f, 0.2f, 0.5f},
                                              {0.9f, 0.6f, 0.1f, 1},
                                              {0.95f, 0.9f, 0.2f, 1},
                                              {0.7f, 0.7f, 0.75f, 1},
                                              {0.15f, 0.3f, 0.85f, 1},
                                              {0.75f, 0.75f, 0.7f, 1},
                                              {0.4f, 0.2f, 0.5f, 1},
                                              {0.9f, 0.3f, 0.3f, 1}}};
  for (std::size_t i = 0; i < iconColours.size(); ++i)
    gc.itemTextures[i] = PlainTexture("item" + std::to_string(i), iconColours[i]);
  gc.bsodaSpray = MakeSpray;

  eng::GameObject& hud = BuildHud(scene, gc, player.staminaBar, player.jumpRopeScreen);
  player.gc = gc;
  AddSandboxTouchControls(scene, gc);

  // The friendly teacher of the tutorial, beside the start.
  auto& tutor = scene.CreateObject("OrbelTutor");
  tutor.transform().SetPosition(At(-4.0f, 0.0f, 3.5f));
  auto& tutorPicture = tutor.AddComponent<eng::SpriteRenderer>();
  tutorPicture.sprite = PlainSprite("orbel tutor", {0.85f, 0.82f, 0.75f, 1}, kCharacterHeight);
  tutorPicture.sprite->pivot = {0.5f, 0.0f};
  gc.orbelTutor = tutor;
  gc.tutorOrbel = tutor.AddComponent<eng::AudioSource>();

  // The cast, waiting in the storage room until spoop mode.
  const glm::vec3 storage = kStorageCentre;
  eng::GameObject& orbelObject =
      Character(scene, "Orbel", storage + glm::vec3(7.5f, 0, -5), {0.85f, 0.82f, 0.75f, 1});
  const std::vector<eng::Ref<eng::Transform>> spots = WanderLocations(scene);
  OrbelScript& orbel = BuildTeacher(scene, orbelObject, player, spots);
  gc.orbel = orbelObject;
  gc.orbelScrpt = orbel;
  player.orbel = orbel;
  cam.orbel = orbelObject.transform();
  eng::GameObject& craftersObject =
      Character(scene, "Crafters", storage + glm::vec3(-2.5f, 0, 5), {0.6f, 0.45f, 0.3f, 1});
  BuildCrafters(scene, craftersObject, player, gc, orbel);
  gc.crafters = craftersObject;
  eng::GameObject& playtimeObject =
      Character(scene, "Playtime", storage + glm::vec3(12.5f, 0, 5), {0.95f, 0.5f, 0.7f, 1});
  player.playtime = BuildPlaytime(scene, playtimeObject, player, cam, spots);
  gc.playtime = playtimeObject;
  // Sweep's home is its place in the storage room.
  eng::GameObject& sweep =
      Character(scene, "Gotta Sweep", storage + glm::vec3(-12.5f, 0, -10), {0.2f, 0.6f, 0.3f, 1});
  BuildSweep(scene, sweep, spots);
  player.gottaSweep = sweep.GetComponent<eng::NavMeshAgent>();
  gc.gottaSweep = sweep;
  // The Bully waits where it stands until its first appearance, and touching it works there:
  // the storage room's far corner, where nobody goes.
  eng::GameObject& bullyObject =
      Character(scene, "Bully", storage + glm::vec3(2.5f, 0, -10), {0.8f, 0.5f, 0.2f, 1}, false);
  BuildBully(scene, bullyObject, player, gc, hud, spots);
  gc.bully = bullyObject;

  // The quiz screen and the registry's entries.
  MathGameScript& quiz = BuildQuizScreen(scene);
  quiz.gc = gc;
  quiz.orbelScript = orbel;
  registry.gameController = gc;
  registry.orbel = orbel;
  registry.player = player;
  registry.cam = cam;
  registry.mathGame = quiz;

  // Notebooks, pickups and the machines.
  for (const glm::vec3& at : kNotebooks) {
    auto& notebook = Thing(scene, "Notebook", at, {1.0f, 1.0f, 1.0f}, palette.notebook)
                         .AddComponent<NotebookScript>();
    notebook.openingDistance = kOpeningDistance;
    notebook.gc = gc;
    notebook.player = player.transform();
    notebook.learningGame = quiz.gameObject();
  }
  auto& quarter = Pickup(scene, "Pickup_Quarter", kQuarter, gc, player, palette);
  quarter.SetActive(false);  // the first notebook's prize
  gc.quarter = quarter;
  Pickup(scene, "Pickup_BSODA", kBsoda, gc, player, palette);
  Pickup(scene, "Pickup_EnergyFlavoredZestyBar", kZestyBar, gc, player, palette);
  Pickup(scene, "Pickup_YellowDoorLock", kDoorLock, gc, player, palette);
  Pickup(scene, "Pickup_Key", kKeys, gc, player, palette);
  Pickup(scene, "Pickup_Tape", kTape, gc, player, palette);
  Thing(scene, "BSODAMachine", kBsodaMachine, {2.0f, 3.0f, 1.2f}, palette.bsodaMachine);
  Thing(scene, "ZestyMachine", kZestyMachine, {2.0f, 3.0f, 1.2f}, palette.zestyMachine);
  for (const auto& [name, at] :
       {std::pair{"PayPhone", kPayPhone}, std::pair{"TapePlayer", kTapePlayer}}) {
    auto& device = Thing(scene, name, at, {1.2f, 1.6f, 1.2f}, palette.device);
    device.AddComponent<eng::AudioSource>().clip = SilentClip(std::string(name) + " sound", 30.0f);
    auto& face = scene.CreateObject(std::string(name) + " Picture");
    face.transform().SetParent(&device.transform(), false);
    face.transform().SetLocalPosition(
        {0, 0, at.z > kOrigin.z ? -0.61f : 0.61f});  // towards the room
    auto& picture = face.AddComponent<eng::SpriteRenderer>();
    picture.sprite = PlainSprite(std::string(name) + " open", {0.3f, 0.7f, 0.9f, 1}, 1.0f);
    auto& tape = device.AddComponent<TapePlayerScript>();
    tape.sprite = picture;
    tape.closedSprite = PlainSprite(std::string(name) + " closed", {0.4f, 0.4f, 0.4f, 1}, 1.0f);
  }

  // The exits and the faculty room.
  const auto map = PlainSprite("map", {0.9f, 0.9f, 0.8f, 1.0f}, kDoorWidth);
  for (int i = 0; i < 4; ++i)
    BuildExit(scene, i, gc, palette, map);
  Volume(scene, "Faculty Room", kFacultyCentre, kFacultySize)
      .AddComponent<FacultyTriggerScript>()
      .ps = player;

  // The doors. The faculty room is also the office: leaving it while detention locks its door
  // is escaping.
  player.door = BuildDoors(scene);
  Volume(scene, "Office Trigger", kFacultyCentre, kFacultySize);
  BuildSwingingDoors(scene);

  // The Principal needs the office door; it waits in the storage room with the rest.
  eng::GameObject& principalObject =
      Character(scene, "Principal", storage + glm::vec3(-7.5f, 0, -5), {0.3f, 0.3f, 0.6f, 1});
  BuildPrincipal(scene, principalObject, player, orbel, spots);
  gc.principal = principalObject;
  DetentionText(scene, hud, player.door);
}

/// A scene of one centred label, for screens that come later.
void BuildPlaceholder(eng::Scene& scene, const std::string& title) {
  eng::GameObject& root = sandbox::CanvasRoot(scene, "Canvas", 0);
  sandbox::UiText(scene, root, title, {0.5f, 0.5f}, {0, 0}, {800, 120}, title, 64).alignment =
      eng::TextAnchor::kMiddleCenter;
}

}  // namespace

void RegisterSandbox(eng::SceneManager& scenes) {
  scenes.Register(kSandboxScene, BuildSandbox);
  for (const char* name : {kResultsScene, kMainMenuScene}) {
    if (scenes.IndexOf(name) < 0)
      scenes.Register(
          name, [title = std::string(name)](eng::Scene& scene) { BuildPlaceholder(scene, title); });
  }
}

}  // namespace orbel
