#pragma once

// One builder per kind of thing in a school. Each makes its object with the components,
// colliders, sources and pictures of its own, at the place and with the tuning a map gives;
// references between things are left to the school builder's wiring pass.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class GameObject;
struct Material;
class Scene;
class Transform;
struct Sprite;
}  // namespace eng

namespace orbel {
class AILocationSelectorScript;
class AssetShelf;
class BullyScript;
class CameraScript;
class CraftersScript;
class CraftersTriggerScript;
class DoorScript;
class EntranceScript;
class ExitTriggerScript;
class GameControllerScript;
class NearExitTriggerScript;
class NotebookScript;
class OrbelScript;
class PickupScript;
class PlayerScript;
class PlaytimeScript;
class PrincipalScript;
class SweepScript;
class SwingingDoorScript;
class TapePlayerScript;
}  // namespace orbel

namespace orbel::prefab {

// Measures every school shares.
inline constexpr float kWallThickness = 0.4f;  ///< [units] what maps draw walls with
inline constexpr float kEyeHeight = 1.6f;      ///< [units] the camera above the player's feet
inline constexpr float kCharacterHeight = 2.0f;
/// [units] the gate's move on Lower and Raise: it waits this far above its doorway.
inline constexpr float kGateTravel = 10.0f;
inline constexpr float kDoorHeight = 5.0f;  ///< [units] doors and gates fill a wall's height

/// What a school's things share: the looks of its surfaces by kind, as the map names them,
/// the pictures of its things and people and the sounds every door of one kind makes, all
/// from the assets folder (plain stand-ins where a file is missing).
class SchoolAssets {
 public:
  explicit SchoolAssets(AssetShelf& assetShelf);
  const std::shared_ptr<eng::Material>& Floor(const std::string& kind) const;
  const std::shared_ptr<eng::Material>& Wall(const std::string& kind) const;
  const std::shared_ptr<eng::Material>& Prop(const std::string& kind) const;

  AssetShelf& shelf;
  std::shared_ptr<eng::Material> ceiling, gate, notebook, bsodaMachine, zestyMachine, device;
  std::shared_ptr<eng::Material> doorClosed, doorOpen, doorLocked;
  std::shared_ptr<eng::Material> swingingClosed, swingingOpen, swingingLocked;
  std::shared_ptr<eng::AudioClip> doorOpens, doorCloses, swingingDoor, orbelDoor;

 private:
  std::vector<std::pair<std::string, std::shared_ptr<eng::Material>>> floors_, walls_, props_;
};

/// A copy of `material` whose texture repeats `tiling` times across each face.
std::shared_ptr<eng::Material> Tiled(const std::shared_ptr<eng::Material>& material,
                                     glm::vec2 tiling);

// Geometry.

/// A box that is drawn and collided with; navigation walks on it and around it unless
/// `navIgnored` (a ceiling, whose top is no floor; a gate, which moves).
eng::GameObject& Solid(eng::Scene& scene, const std::string& name, glm::vec3 centre, glm::vec3 size,
                       const std::shared_ptr<eng::Material>& material, bool navIgnored = false);
/// A trigger volume; rays pass through it so it never hides what the player aims at.
eng::GameObject& Volume(eng::Scene& scene, const std::string& name, glm::vec3 centre,
                        glm::vec3 size);
/// A floor whose top is at height 0 over the rectangle (`centre`, `size` on x and z), and its
/// ceiling unless `ceilingHeight` is 0.
void FloorSlab(eng::Scene& scene, const std::string& name, glm::vec2 centre, glm::vec2 size,
               float ceilingHeight, const std::shared_ptr<eng::Material>& floor,
               const std::shared_ptr<eng::Material>& ceiling);
/// Furniture: `kind` gives its size unless `footprint` (x, z) is set; `height` 0 takes the
/// kind's own. Wall-mounted kinds (chalkboards, signs, windows, posters) hang on the wall behind
/// them and never block the way.
eng::GameObject& Prop(eng::Scene& scene, const std::string& name, const std::string& kind,
                      glm::vec2 at, float facing, glm::vec2 footprint, float height, bool solid,
                      SchoolAssets& assets);
/// A light source: where it hangs, how strong, how far, whether it flickers.
eng::GameObject& Light(eng::Scene& scene, glm::vec3 at, float intensity, float range, bool flicker);

// The player.

struct PlayerTuning {
  float walkSpeed = 10.0f;
  float runSpeed = 16.0f;
  float slowSpeed = 4.0f;
  float maxStamina = 100.0f;
  float staminaRate = 10.0f;
};
/// The player: a rigid body moved by its velocity, a solid capsule that walls stop and a
/// slightly wider trigger capsule, the one the exits count. Characters that act on a touch
/// count the two capsules as one touch.
PlayerScript& Player(eng::Scene& scene, glm::vec3 at, float facing, const PlayerTuning& tuning);
/// The main camera with the listener, placed at the player's eyes.
CameraScript& Camera(eng::Scene& scene, const PlayerScript& player);
/// The controller with its sounds, music, item icons and the soda spray's template.
GameControllerScript& GameController(eng::Scene& scene, SchoolAssets& assets);

// Things to take and use.

NotebookScript& Notebook(eng::Scene& scene, glm::vec3 at, float openingDistance,
                         SchoolAssets& assets);
/// A pickup named after its item ("Pickup_BSODA"...).
PickupScript& Pickup(eng::Scene& scene, const std::string& item, glm::vec3 at,
                     SchoolAssets& assets);
/// "BSODAMachine" or "ZestyMachine".
eng::GameObject& Machine(eng::Scene& scene, const std::string& name, glm::vec2 at, float facing,
                         SchoolAssets& assets);
/// "PayPhone" or "TapePlayer": a device with its sound and its open and closed pictures.
TapePlayerScript& Device(eng::Scene& scene, const std::string& name, glm::vec2 at, float facing,
                         SchoolAssets& assets);

// Doors and exits.

/// A classroom door in the middle of a doorway `width` wide; the room lies `into` (a level
/// unit vector) from it.
DoorScript& ClassroomDoor(eng::Scene& scene, glm::vec2 at, glm::vec3 into, float width,
                          float openingDistance, SchoolAssets& assets);
/// Swinging doors across a hall `width` wide; their inside face looks `inside`.
SwingingDoorScript& SwingingDoor(eng::Scene& scene, glm::vec2 at, glm::vec3 inside, float width,
                                 SchoolAssets& assets);

/// An exit's three parts, made by `Exit`.
struct ExitParts {
  eng::Ref<EntranceScript> entrance;
  eng::Ref<NearExitTriggerScript> nearExit;
  eng::Ref<ExitTriggerScript> exit;
};
/// An exit named `name` ("Entrance NAME", "Near Exit NAME", "Exit NAME") in a doorway `width`
/// wide at `doorway` (on the floor), its way out `outward`: the gate waiting above the doorway
/// with its picture facing into the school, the near-exit volume inside the doorway, the exit
/// volume beyond it.
ExitParts Exit(eng::Scene& scene, const std::string& name, glm::vec2 doorway, glm::vec3 outward,
               float width, const std::shared_ptr<eng::Sprite>& map, SchoolAssets& assets);

// The cast. Each waits inactive where it stands until spoop mode wakes it.

/// A character: a picture that faces the camera, a trigger capsule the player touches, a voice
/// and (unless `walks` is false) a navigation agent.
eng::GameObject& Character(eng::Scene& scene, const std::string& name, glm::vec2 at,
                           const std::shared_ptr<eng::Sprite>& picture, bool walks = true);
/// A wander marker, moved by its own selector over the places given.
AILocationSelectorScript& WanderMarker(eng::Scene& scene, const std::string& owner,
                                       const std::vector<eng::Ref<eng::Transform>>& places);

struct TeacherTuning {
  float baseTime = 3.0f;
  float speed = 25.0f;
  float angerRate = 1.0f;
};
OrbelScript& Teacher(eng::Scene& scene, glm::vec2 at, const TeacherTuning& tuning,
                     SchoolAssets& assets);
PrincipalScript& Principal(eng::Scene& scene, glm::vec2 at, float speed, SchoolAssets& assets);
PlaytimeScript& Playtime(eng::Scene& scene, glm::vec2 at, SchoolAssets& assets);
SweepScript& Sweep(eng::Scene& scene, glm::vec2 at, float speed, SchoolAssets& assets);
BullyScript& Bully(eng::Scene& scene, glm::vec2 at, SchoolAssets& assets);
CraftersScript& Crafters(eng::Scene& scene, glm::vec2 at, float speed, SchoolAssets& assets);
/// A volume that steers Crafters towards `go` while the player is inside it.
CraftersTriggerScript& CraftersSteering(eng::Scene& scene, const std::string& name,
                                        glm::vec2 centre, glm::vec2 size, float height);
/// The friendly teacher of the tutorial.
eng::GameObject& Tutor(eng::Scene& scene, glm::vec2 at, SchoolAssets& assets);

}  // namespace orbel::prefab
