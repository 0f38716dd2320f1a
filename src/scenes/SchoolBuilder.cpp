/*
 * Turns a parsed school map into a playable scene. The work has two phases: the build stages
 * create objects through the prefab and school helpers and keep references to them in one School
 * record, then a wiring pass connects the scripts to one another through that record. Numbers such
 * as speeds, heights and reach come from the map, and pictures and sounds from a shelf that notes
 * what is missing. The stages must run in their given order, since later ones use the HUD, the
 * office door and the wander places made earlier.
 */
#include "scenes/SchoolBuilder.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "characters/AILocationSelectorScript.h"
#include "characters/BullyScript.h"
#include "characters/CraftersScript.h"
#include "characters/CraftersTriggerScript.h"
#include "characters/JumpRopeScript.h"
#include "characters/OrbelScript.h"
#include "characters/PlaytimeScript.h"
#include "characters/PrincipalScript.h"
#include "characters/SweepScript.h"
#include "doors/DoorScript.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "game/DataBase.h"
#include "game/EntranceScript.h"
#include "game/ExitTriggerScript.h"
#include "game/GameControllerScript.h"
#include "game/NearExitTriggerScript.h"
#include "game/NotebookScript.h"
#include "game/PickupScript.h"
#include "input/InputManager.h"
#include "player/CameraScript.h"
#include "player/FacultyTriggerScript.h"
#include "player/PlayerScript.h"
#include "quiz/MathGameScript.h"
#include "scenes/Advertising.h"
#include "scenes/AssetShelf.h"
#include "scenes/Prefabs.h"
#include "scenes/SchoolMap.h"
#include "scenes/SchoolParts.h"
#include "scenes/TouchControls.h"
#include "screens/GameSettings.h"

namespace orbel {

namespace {

using map::MapObject;
using Places = std::vector<eng::Ref<eng::Transform>>;

/// A character with the marker its selector moves.
template <typename Script>
struct Wanderer {
  eng::Ref<Script> script;
  eng::Ref<AILocationSelectorScript> selector;
};

/// What the build phase made, for the wiring pass.
struct School {
  eng::Ref<DataBase> registry;
  eng::Ref<PlayerScript> player;
  eng::Ref<CameraScript> cam;
  eng::Ref<GameControllerScript> gc;
  eng::Ref<eng::GameObject> hud;
  // Empty when the map has no tutor, so Wire tests it before use.
  eng::Ref<eng::GameObject> tutor;
  Wanderer<OrbelScript> orbel;
  Wanderer<PrincipalScript> principal;
  Wanderer<PlaytimeScript> playtime;
  Wanderer<SweepScript> sweep;
  Wanderer<BullyScript> bully;
  eng::Ref<CraftersScript> crafters;
  eng::Ref<MathGameScript> quiz;
  std::vector<eng::Ref<NotebookScript>> notebooks;
  std::vector<eng::Ref<PickupScript>> pickups;
  // Empty when no pickup in the map is marked as the prize; the controller is then given an empty
  // reference.
  eng::Ref<eng::GameObject> prize;
  // Indexed by the map's gate number, not by the order of creation. Wire dereferences all four
  // entries, so the map needs an exit for each of the gates 0 to 3.
  std::array<prefab::ExitParts, 4> exits;
  std::vector<eng::Ref<FacultyTriggerScript>> facultyRooms;
  eng::Ref<DoorScript> officeDoor;
  struct Steering {
    eng::Ref<CraftersTriggerScript> trigger;
    // Map ids of markers, kept as numbers during the build and turned into transforms by Marker()
    // in Wire. The order of markers and triggers in the map therefore does not matter.
    int go = 0;
    int flee = 0;
  };
  std::vector<Steering> steering;
  /// Markers by map id.
  std::vector<std::pair<int, eng::Ref<eng::Transform>>> markers;
};

/// Every wander location (hallway ones first, as the selectors expect), and who goes where.
class WanderPlaces {
 public:
  // Creates one scene object per location, so constructing this twice would double them. The
  // stable partition keeps the map's order within the hallway group and within the rest. The
  // parameter named map does not hide the namespace: before "::" only namespaces and types are
  // looked up.
  WanderPlaces(eng::Scene& scene, const map::SchoolMap& map) {
    std::vector<const MapObject*> ordered = map.OfType("WanderLocation");
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const MapObject* o) { return o->Bool("hallway"); });
    int n = 0;
    for (const MapObject* spot : ordered) {
      // The number counts named spots too: an unnamed spot in third place becomes "Wander Location
      // 3" even if the two before it have names of their own.
      auto& o = scene.CreateObject(spot->name.empty() ? "Wander Location " + std::to_string(n + 1)
                                                      : spot->name);
      ++n;
      o.transform().SetPosition(spot->At(0.0f));
      places_.push_back({o.transform(), map::CharacterList(spot->String("characters"))});
    }
  }

  /// The places `character` goes to, in order.
  Places For(const std::string& character) const {
    // A place with an empty visitor list is open to everyone; otherwise the name must match
    // exactly. With lists {}, {Bully}, {Sweep}, asking for "Bully" gives the first two. Skipping
    // places keeps their relative order, so the hallway ones still lead the result.
    Places places;
    for (const auto& [place, visitors] : places_) {
      if (visitors.empty() ||
          std::find(visitors.begin(), visitors.end(), character) != visitors.end())
        places.push_back(place);
    }
    return places;
  }

 private:
  std::vector<std::pair<eng::Ref<eng::Transform>, std::vector<std::string>>> places_;
};

class SchoolBuilder {
 public:
  SchoolBuilder(eng::Scene& scene, const map::SchoolMap& map)
      : scene_(scene), map_(map), shelf_(scene.engine()), assets_(shelf_) {}

  // BuildPlayer makes the HUD that BuildCast hangs the Bully's pass button on and
  // BuildDoorsAndRooms passes on for the detention text. BuildCast also leaves the Principal's
  // places for BuildDoorsAndRooms. Wire dereferences what all of them made, so it has to follow
  // them.
  void Build() {
    BuildServices();
    BuildGeometry();
    BuildPlayer();
    BuildCast();
    BuildThings();
    BuildDoorsAndRooms();
    Wire();
    // Asked last, once the stages have requested their pictures and sounds; an earlier check would
    // miss some. A missing asset is only a warning, and the school is still built.
    if (!shelf_.missing().empty()) {
      eng::log::Warning(
          "{} pictures and sounds are missing from the assets folder (first: {}); "
          "plain stand-ins are used",
          shelf_.missing().size(), shelf_.missing().front());
    }
  }

 private:
  // For objects the map must contain: front() of an empty list is undefined, so the type has to be
  // present. When there are several, the first in the list is used. Types that may be absent go
  // through Optional, which returns null instead.
  const MapObject& One(std::string_view type) const { return *map_.OfType(type).front(); }
  const MapObject* Optional(std::string_view type) const {
    const auto all = map_.OfType(type);
    return all.empty() ? nullptr : all.front();
  }

  /// The registry and the input names come first, so whatever wakes after finds them.
  void BuildServices() {
    eng::RenderSettings& mood = scene_.engine().render().settings();
    // The render settings belong to the engine and not to the scene, so they are reset to defaults
    // before the map's fog and the player's saved flicker choice are put in. Without the reset,
    // values left by an earlier scene would carry over.
    mood = eng::RenderSettings{};
    mood.fogStart = map_.Float("fogStart");
    mood.fogEnd = map_.Float("fogEnd");
    mood.flickerAmount = GameSettings::Load(scene_.engine().prefs()).flickerAmount();
    school_.registry = scene_.CreateObject("DataBase").AddComponent<DataBase>();
    // Adverts, when the school is the first scene played (the launch screen makes them
    // otherwise).
    EnsureAdvertising(scene_);
    auto& input = scene_.CreateObject("InputManager").AddComponent<InputManager>();
    // These names are the contract with whatever feeds the input: SandboxControls writes the same
    // three axes and seven buttons by string, so a rename has to be made in both places.
    input.axes = {"Horizontal", "Vertical", "Mouse X"};
    input.buttons = {"Run", "Look Behind", "Jump", "Action", "Use", "Pause", "Quit"};
    school::NameLayers();
  }

  void BuildGeometry() {
    for (const MapObject* floor : map_.OfType("Floor")) {
      // ceilingHeight is read only when the floor has a ceiling; otherwise the slab is given a
      // height of 0.
      prefab::FloorSlab(scene_, floor->name.empty() ? "Floor" : floor->name, floor->position,
                        floor->size, floor->Bool("ceiling") ? floor->Float("ceilingHeight") : 0.0f,
                        assets_.Floor(floor->String("kind")), assets_.ceiling);
    }
    for (const MapObject* wall : map_.OfType("Wall")) {
      const float height = wall->Float("height");
      // One repeat of the picture every two units along the wall and up it.
      const glm::vec2 tiling{0.5f * std::max(wall->size.x, wall->size.y), 0.5f * height};
      // The centre is raised by half the height so that the wall's foot rests at the map object's
      // level.
      prefab::Solid(scene_, wall->name.empty() ? "Wall" : wall->name, wall->At(0.5f * height),
                    {wall->size.x, height, wall->size.y},
                    prefab::Tiled(assets_.Wall(wall->String("kind")), tiling));
    }
    for (const MapObject* prop : map_.OfType("Prop")) {
      const std::string& kind = prop->String("kind");
      const std::string& text = prop->String("text");
      std::string name = prop->name;
      // An unnamed prop is called after its text, or after its kind when it has no text either.
      if (name.empty())
        name = text.empty() ? kind : text;
      prefab::Prop(scene_, name, kind, prop->position, prop->Float("facing"), prop->size,
                   prop->Float("height"), prop->Bool("solid"), assets_);
    }
    for (const MapObject* light : map_.OfType("Light")) {
      prefab::Light(scene_, light->At(prefab::kDoorHeight - 0.1f), light->Float("intensity"),
                    light->Float("range"), light->Bool("flicker"));
    }
    // The bake kept beside the map (school.nav by school.tmj) is loaded while it is current.
    auto& navigation = scene_.CreateObject("Navigation").AddComponent<eng::NavMeshSurface>();
    navigation.storedMesh = std::filesystem::path(map_.file).replace_extension(".nav");
  }

  void BuildPlayer() {
    const MapObject& start = One("PlayerStart");
    // The values are matched by position, not by name, so their order here must follow the fields
    // of PlayerTuning.
    const prefab::PlayerTuning tuning{start.Float("walkSpeed"), start.Float("runSpeed"),
                                      start.Float("slowSpeed"), start.Float("maxStamina"),
                                      start.Float("staminaRate")};
    PlayerScript& player = prefab::Player(scene_, start.At(0.0f), start.Float("facing"), tuning);
    school_.player = player;
    school_.cam = prefab::Camera(scene_, player);
    GameControllerScript& gc = prefab::GameController(scene_, assets_);
    school_.gc = gc;
    // The HUD comes after the player because it is handed the player's staminaBar and
    // jumpRopeScreen. WireJumpRope later reads jumpRopeScreen back from the player to find the
    // minigame's screen.
    school_.hud = school::BuildHud(scene_, shelf_, gc, player.staminaBar, player.jumpRopeScreen);
    AddTouchControls(scene_, gc);
    school::BuildCaptions(scene_);
  }

  void BuildCast() {
    if (const MapObject* tutor = Optional("OrbelTutor")) {
      eng::GameObject& o = prefab::Tutor(scene_, tutor->position, assets_);
      // A facing of 0 leaves the rotation the prefab gave the tutor.
      if (tutor->Float("facing") != 0.0f)
        o.transform().SetRotation(eng::Transform::FromEuler({0, tutor->Float("facing"), 0}));
      school_.tutor = o;
    }

    const MapObject& orbel = One("Orbel");
    school_.orbel.script = prefab::Teacher(
        scene_, orbel.position,
        {orbel.Float("baseTime"), orbel.Float("speed"), orbel.Float("angerRate")}, assets_);
    // Made once and shared by the selectors below, because its constructor adds objects to the
    // scene. The list itself ends with this method, while the location objects stay; that is why
    // the Principal's share is copied to principalPlaces_ for a later stage.
    const WanderPlaces places(scene_, map_);
    school_.orbel.selector = prefab::WanderMarker(scene_, "Orbel", places.For("Orbel"));

    for (const MapObject* marker : map_.OfType("Marker")) {
      auto& o = scene_.CreateObject(marker->name.empty() ? "Marker" : marker->name);
      o.transform().SetPosition(marker->At(0.0f));
      // The map id is kept beside the transform because the steering volumes name their targets by
      // id.
      school_.markers.emplace_back(marker->id, o.transform());
    }
    school_.crafters =
        prefab::Crafters(scene_, One("Crafters").position, One("Crafters").Float("speed"), assets_);
    for (const MapObject* volume : map_.OfType("CraftersTrigger")) {
      auto& trigger = prefab::CraftersSteering(scene_, volume->name, volume->position, volume->size,
                                               volume->Float("height"));
      school_.steering.push_back({trigger, volume->ObjectId("go"), volume->ObjectId("flee")});
    }

    school_.playtime.script = prefab::Playtime(scene_, One("Playtime").position, assets_);
    school_.playtime.selector = prefab::WanderMarker(scene_, "Playtime", places.For("Playtime"));
    // Sweep's home is where it stands.
    school_.sweep.script =
        prefab::Sweep(scene_, One("Sweep").position, One("Sweep").Float("speed"), assets_);
    // Two names are in use: "Gotta Sweep" is passed for the marker, while "Sweep" is what the
    // map's character lists must contain.
    school_.sweep.selector = prefab::WanderMarker(scene_, "Gotta Sweep", places.For("Sweep"));
    // The Bully waits where it stands until its first appearance.
    BullyScript& bully = prefab::Bully(scene_, One("Bully").position, assets_);
    school_.bully.script = bully;
    school_.bully.selector = prefab::WanderMarker(scene_, "Bully", places.For("Bully"));
    // Needs the HUD from BuildPlayer; the reference is dereferenced without a test.
    bully.btnPass = school::BuildPassButton(scene_, *school_.hud, bully);
    school_.quiz = school::BuildQuizScreen(scene_, shelf_);
    // The Principal comes last: the office door must stand first.
    principalPlaces_ = places.For("Principal");
  }

  void BuildThings() {
    for (const MapObject* notebook : map_.OfType("Notebook")) {
      school_.notebooks.emplace_back(prefab::Notebook(scene_,
                                                      notebook->At(notebook->Float("height")),
                                                      notebook->Float("openingDistance"), assets_));
    }
    for (const MapObject* pickup : map_.OfType("Pickup")) {
      PickupScript& made = prefab::Pickup(scene_, pickup->String("item"),
                                          pickup->At(pickup->Float("height")), assets_);
      school_.pickups.emplace_back(made);
      if (pickup->Bool("prize")) {
        // Starts inactive, and Wire hands it to the controller as its quarter. If the map marks
        // several prizes, all of them are hidden but only the last is kept in the record.
        made.gameObject().SetActive(false);  // the first notebook's prize
        school_.prize = made.gameObject();
      }
    }
    for (const char* machine : {"BSODAMachine", "ZestyMachine"}) {
      for (const MapObject* o : map_.OfType(machine))
        prefab::Machine(scene_, machine, o->position, o->Float("facing"), assets_);
    }
    for (const char* device : {"PayPhone", "TapePlayer"}) {
      for (const MapObject* o : map_.OfType(device))
        prefab::Device(scene_, device, o->position, o->Float("facing"), assets_);
    }
  }

  void BuildDoorsAndRooms() {
    // The exits, in the controller's gate order.
    const auto map = shelf_.Sprite("exits/map", 3.0f, {0.5f, 0.5f}, {0.9f, 0.9f, 0.8f, 1.0f});
    // Sorting a copy of the list settles only the order in which the exits are created; the slot
    // in the record comes from the gate number itself.
    std::vector<const MapObject*> exits = map_.OfType("Exit");
    std::stable_sort(exits.begin(), exits.end(), [](const MapObject* a, const MapObject* b) {
      return a->Int("gate") < b->Int("gate");
    });
    for (const MapObject* exit : exits) {
      // The index is not checked, so gate must lie between 0 and 3. Two exits with the same gate
      // would both be built, but only the later one would be wired.
      school_.exits[static_cast<std::size_t>(exit->Int("gate"))] = prefab::Exit(
          scene_, exit->name.empty() ? "Gate " + std::to_string(exit->Int("gate")) : exit->name,
          exit->position, map::DirectionVector(exit->String("outward")), exit->Float("width"), map,
          assets_);
    }
    for (const MapObject* room : map_.OfType("FacultyRoom")) {
      const float height = room->Float("height");
      // The volume is centred at half its height so that it reaches from the floor up: a height of
      // 4 puts the centre at 2.
      school_.facultyRooms.emplace_back(prefab::Volume(scene_, "Faculty Room",
                                                       room->At(0.5f * height),
                                                       {room->size.x, height, room->size.y})
                                            .AddComponent<FacultyTriggerScript>());
    }
    // Classroom doors and the office's, in the map's order.
    for (const MapObject& o : map_.objects) {
      // Walks the whole object list instead of calling OfType twice, which would build one door
      // type after the other and lose the map's mixed order.
      if (o.type != "Door" && o.type != "OfficeDoor")
        continue;
      DoorScript& door =
          prefab::ClassroomDoor(scene_, o.position, map::DirectionVector(o.String("into")),
                                o.Float("width"), o.Float("openingDistance"), assets_);
      // The detention text below and the player and Principal in Wire use this reference, so it
      // must be set before the code after this loop runs.
      if (o.type == "OfficeDoor")
        school_.officeDoor = door;
    }
    // Leaving the office while detention locks its door is escaping.
    const MapObject& office = One("Office");
    prefab::Volume(scene_, "Office Trigger", office.At(0.5f * office.Float("height")),
                   {office.size.x, office.Float("height"), office.size.y});
    for (const MapObject* door : map_.OfType("SwingingDoor")) {
      prefab::SwingingDoor(scene_, door->position, map::DirectionVector(door->String("inside")),
                           door->Float("width"), assets_);
    }

    const MapObject& principal = One("Principal");
    school_.principal.script =
        prefab::Principal(scene_, principal.position, principal.Float("speed"), assets_);
    school_.principal.selector = prefab::WanderMarker(scene_, "Principal", principalPlaces_);
    school::DetentionText(scene_, *school_.hud, school_.officeDoor);
  }

  // Gives an empty reference for an id that no marker has, so a steering volume with an unknown id
  // is left without that target; nothing is logged here.
  eng::Ref<eng::Transform> Marker(int id) const {
    for (const auto& [markerId, marker] : school_.markers) {
      if (markerId == id)
        return marker;
    }
    return {};
  }

  /// Every reference between the things built.
  void Wire() {
    // These dereferences rely on the build stages having filled the record. They hold because the
    // objects behind them are built unconditionally.
    PlayerScript& player = *school_.player;
    CameraScript& cam = *school_.cam;
    GameControllerScript& gc = *school_.gc;
    OrbelScript& orbel = *school_.orbel.script;
    eng::Transform& playerAt = player.transform();

    player.gc = gc;
    player.orbel = orbel;
    player.playtime = school_.playtime.script;
    // The player is given Sweep's navigation agent and not its script, unlike the other characters
    // above.
    player.gottaSweep = school_.sweep.script->gameObject().GetComponent<eng::NavMeshAgent>();
    player.door = school_.officeDoor;
    cam.player = player.gameObject();
    cam.ps = player;
    cam.orbel = orbel.transform();

    gc.player = player;
    gc.playerTransform = playerAt;
    gc.cameraTransform = cam.transform();
    // The tutor is optional in the map; without one the controller's two tutor fields are left as
    // they were.
    if (school_.tutor) {
      gc.orbelTutor = school_.tutor;
      gc.tutorOrbel = school_.tutor->GetComponent<eng::AudioSource>();
    }
    gc.orbel = orbel.gameObject();
    gc.orbelScrpt = orbel;
    gc.crafters = school_.crafters->gameObject();
    gc.playtime = school_.playtime.script->gameObject();
    gc.gottaSweep = school_.sweep.script->gameObject();
    gc.bully = school_.bully.script->gameObject();
    gc.principal = school_.principal.script->gameObject();
    gc.quarter = school_.prize;
    gc.entrance_0 = school_.exits[0].entrance;
    gc.entrance_1 = school_.exits[1].entrance;
    gc.entrance_2 = school_.exits[2].entrance;
    gc.entrance_3 = school_.exits[3].entrance;
    // Links the exits back to the controller, which was given only their entrances above; each
    // exit has three scripts that need it.
    for (const prefab::ExitParts& exit : school_.exits) {
      exit.entrance->gc = gc;
      exit.nearExit->gc = gc;
      exit.exit->gc = gc;
    }

    // The cast.
    orbel.player = playerAt;
    WireWanderer(school_.orbel);
    CraftersScript& crafters = *school_.crafters;
    crafters.player = playerAt;
    crafters.orbel = orbel.transform();
    crafters.orbelAgent = orbel.gameObject().GetComponent<eng::NavMeshAgent>();
    crafters.gc = gc;
    // The drop points and, further down, the detention spots are overrides: when the map lacks the
    // object, the script keeps its own default.
    if (const MapObject* drop = Optional("CraftersPlayerDrop"))
      crafters.playerDrop = drop->position;
    if (const MapObject* drop = Optional("CraftersTeacherDrop"))
      crafters.teacherDrop = drop->position;
    for (const School::Steering& steering : school_.steering) {
      steering.trigger->goTarget = Marker(steering.go);
      steering.trigger->fleeTarget = Marker(steering.flee);
      steering.trigger->crafters = crafters;
    }
    PlaytimeScript& playtime = *school_.playtime.script;
    playtime.player = playerAt;
    playtime.ps = player;
    WireWanderer(school_.playtime);
    WireJumpRope(playtime);
    WireWanderer(school_.sweep);
    BullyScript& bully = *school_.bully.script;
    bully.player = playerAt;
    bully.gc = gc;
    WireWanderer(school_.bully);
    PrincipalScript& principal = *school_.principal.script;
    principal.player = playerAt;
    principal.playerScript = player;
    principal.orbelScript = orbel;
    principal.officeDoor = school_.officeDoor;
    if (const MapObject* spot = Optional("PrincipalDetention"))
      principal.officePrincipalSpot = spot->At(0.0f);
    if (const MapObject* spot = Optional("PlayerDetention"))
      principal.officePlayerSpot = spot->At(0.0f);
    WireWanderer(school_.principal);

    // The quiz, the registry and the things in the school.
    MathGameScript& quiz = *school_.quiz;
    quiz.gc = gc;
    quiz.orbelScript = orbel;
    DataBase& registry = *school_.registry;
    registry.gameController = gc;
    registry.orbel = orbel;
    registry.player = player;
    registry.cam = cam;
    registry.mathGame = quiz;
    for (const auto& notebook : school_.notebooks) {
      notebook->gc = gc;
      notebook->player = playerAt;
      notebook->learningGame = quiz.gameObject();
    }
    for (const auto& pickup : school_.pickups) {
      pickup->gc = gc;
      pickup->player = playerAt;
    }
    for (const auto& room : school_.facultyRooms)
      room->ps = player;
  }

  template <typename Script>
  static void WireWanderer(const Wanderer<Script>& wanderer) {
    // The script gets both halves of the pair: the transform it walks to and the selector that
    // moves that transform. They must come from the same marker, or the character would head for a
    // point its own selector never moves.
    wanderer.script->wanderTarget = wanderer.selector->transform();
    wanderer.script->wanderer = wanderer.selector;
  }

  /// The minigame's screen (made by the HUD, inactive: opening it starts a game).
  void WireJumpRope(PlaytimeScript& playtime) {
    eng::GameObject& screen = *school_.player->jumpRopeScreen;
    auto& jumpRope = screen.AddComponent<JumpRopeScript>();
    // The children "JumpCount" and "Rope" are found by name and used without a test, so the HUD
    // must create them under exactly these names.
    jumpRope.jumpCount =
        screen.transform().Find("JumpCount")->gameObject().GetComponent<eng::Text>();
    // The rope swings once, in about a second, on every "ActivateJumpRope".
    using Controller = eng::AnimatorController;
    auto swinging = std::make_shared<Controller>();
    swinging->AddParameter("ActivateJumpRope", Controller::ParameterType::kTrigger);
    auto clip = [this](const char* name, const std::vector<std::string>& pictures) {
      eng::SpriteClip c;
      c.name = name;
      for (const std::string& picture : pictures) {
        c.frames.push_back(
            shelf_.Sprite("jumprope/" + picture, 1.0f, {0.5f, 0.5f}, {0.5f, 0.5f, 0.9f, 1}));
      }
      // The six swing pictures at 6 a second last one second. Adding or removing a picture changes
      // the length of the swing unless this rate changes too.
      c.framesPerSecond = 6.0f;
      c.loop = false;
      return c;
    };
    swinging->AddState("still", clip("rope still", {"rope_still"}));
    swinging->AddState(
        "swing", clip("rope swing", {"rope_swing_0", "rope_swing_1", "rope_swing_2", "rope_swing_3",
                                     "rope_swing_4", "rope_swing_5"}));
    // No source state is given here, unlike the way back below, which starts from "swing" and
    // waits for its exit time. The trigger's name must equal the parameter added above.
    swinging->AddTransition(
        {.to = "swing", .conditions = {Controller::Condition::Trigger("ActivateJumpRope")}});
    swinging->AddTransition({.from = "swing", .to = "still", .hasExitTime = true});
    auto& rope = screen.transform().Find("Rope")->gameObject().AddComponent<eng::Animator>();
    rope.controller = swinging;
    jumpRope.rope = rope;
    jumpRope.cs = school_.cam;
    jumpRope.ps = school_.player;
    jumpRope.playtime = playtime;
  }

  eng::Scene& scene_;
  // Held by reference, so the map must outlive the builder.
  const map::SchoolMap& map_;
  // Must stay declared before assets_: members are initialised in declaration order, and assets_
  // is constructed from the shelf.
  AssetShelf shelf_;
  prefab::SchoolAssets assets_;
  School school_;
  Places principalPlaces_;
};

}  // namespace

void BuildSchool(eng::Scene& scene, const map::SchoolMap& map) {
  // The builder is a temporary, so the shelf and the School record go at the end of this
  // statement, while the objects made remain in the scene.
  SchoolBuilder(scene, map).Build();
}

}  // namespace orbel
