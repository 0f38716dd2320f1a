#pragma once

#include <array>

#include <glm/glm.hpp>

// Where things stand in the sandbox school (assets/maps/sandbox.tmj), as its tests know them.
// Floor level is y = 0; +Z is north, +X east.
//
//            N0        N1 (north exit)   N2        N3
//   x: -70 ----- -35 ------------- 0 ------- 35 ------- 70
//   z 35 +---------+-------||-------+---------+---------+
//        |  tape   | notebook       | zesty   | lock    |
//        |notebook |                |notebook | notebook|
//   z  5 +---||----+------||--------+---||----+---||----+
//  west  ==  zesty machine   notebook  quarter   phone   ==  east
//  exit  ==  bsoda      bsoda machine                    ==  exit
//   z -5 +---||----+------||--------+---||----+---||----+
//        |notebook | faculty room   |notebook | storage |
//        |         | keys           |         | (cast)  |
//   z-35 +---||----+----------------+---------+---------+
//           S0 (south exit)  S1          S2        S3
//
// Every doorway between the hall and a room (||) has a classroom door; S1's is the office door.
// Swinging doors cross the hall at x = -35 and x = 35.
namespace orbel::sandbox {

inline constexpr float kWallHeight = 5.0f;     ///< [units] also the ceiling's height
inline constexpr float kDoorWidth = 6.0f;      ///< [units] every doorway and exit
inline constexpr float kEyeHeight = 1.6f;      ///< [units] the camera above the player's feet
inline constexpr float kItemHeight = 1.6f;     ///< [units] notebooks and pickups, at eye height
inline constexpr float kOpeningDistance = 10;  ///< [units] a notebook's reach
inline constexpr float kGateTravel = 10.0f;    ///< [units] a gate's move on Lower and Raise

/// The plan above is drawn around the middle of the hall; the school stands moved by this much,
/// so that the office (S1, the faculty room) holds the world points where detention puts the
/// Principal, (0, 0, -4), and the player, (0, 0, -2).
inline constexpr glm::vec3 kOrigin{17.5f, 0.0f, 20.0f};
/// A point of the plan in the world.
constexpr glm::vec3 At(float x, float y, float z) {
  return {x + kOrigin.x, y + kOrigin.y, z + kOrigin.z};
}

/// The player starts in the middle of the hall, facing north, with the first notebook in view.
inline const glm::vec3 kPlayerStart = At(0.0f, 0.02f, 0.0f);

/// Notebooks, in the order the sandbox's walk-through takes them.
inline const std::array<glm::vec3, 7> kNotebooks{{
    At(0.0f, kItemHeight, 4.3f),      // hall, in front of the start
    At(17.5f, kItemHeight, -30.0f),   // S2
    At(17.5f, kItemHeight, 30.0f),    // N2
    At(52.5f, kItemHeight, 30.0f),    // N3
    At(-30.0f, kItemHeight, 20.0f),   // N1, west side
    At(-52.5f, kItemHeight, 30.0f),   // N0
    At(-65.0f, kItemHeight, -20.0f),  // S0, west side
}};

inline const glm::vec3 kQuarter =
    At(8.0f, kItemHeight, -4.0f);  ///< revealed after the first notebook
inline const glm::vec3 kBsoda = At(-40.0f, kItemHeight, -4.0f);
inline const glm::vec3 kZestyBar = At(30.0f, kItemHeight, 15.0f);
inline const glm::vec3 kDoorLock = At(65.0f, kItemHeight, 15.0f);
inline const glm::vec3 kKeys = At(-17.5f, kItemHeight, -30.0f);
inline const glm::vec3 kTape = At(-65.0f, kItemHeight, 10.0f);

inline const glm::vec3 kBsodaMachine = At(-8.0f, 1.5f, -4.2f);
inline const glm::vec3 kZestyMachine = At(-30.0f, 1.5f, 4.2f);
inline const glm::vec3 kPayPhone = At(45.0f, 1.5f, 4.2f);
inline const glm::vec3 kTapePlayer = At(-67.0f, 1.5f, 25.0f);

/// One exit: the doorway's centre on the floor, the way out (a unit vector), and the centres of
/// its near-exit volume (inside the school) and exit volume (beyond the gate). The near-exit
/// volume, 4 deep, reaches up to the closed gate: the player who closed it is inside and can only
/// leave it backwards, so the same exit is not counted again on the way back.
struct Exit {
  const char* name;
  glm::vec3 doorway;
  glm::vec3 outward;
  glm::vec3 nearTrigger;
  glm::vec3 exitTrigger;
};

/// Gates 0 to 3 of the controller, in this order.
inline const std::array<Exit, 4> kExits{{
    {"West",
     At(-70.0f, 0.0f, 0.0f),
     {-1.0f, 0.0f, 0.0f},
     At(-67.7f, 2.0f, 0.0f),
     At(-76.0f, 2.0f, 0.0f)},
    {"East",
     At(70.0f, 0.0f, 0.0f),
     {1.0f, 0.0f, 0.0f},
     At(67.7f, 2.0f, 0.0f),
     At(76.0f, 2.0f, 0.0f)},
    {"North",
     At(-17.5f, 0.0f, 35.0f),
     {0.0f, 0.0f, 1.0f},
     At(-17.5f, 2.0f, 32.7f),
     At(-17.5f, 2.0f, 41.0f)},
    {"South",
     At(-52.5f, 0.0f, -35.0f),
     {0.0f, 0.0f, -1.0f},
     At(-52.5f, 2.0f, -32.7f),
     At(-52.5f, 2.0f, -41.0f)},
}};

/// The faculty-only room (S1): the centre and size of its trigger volume.
inline const glm::vec3 kFacultyCentre = At(-17.5f, 2.0f, -20.0f);
inline const glm::vec3 kFacultySize{34.0f, 4.0f, 29.0f};

/// Where the teacher wanders: the hall first (at least half the list and one more, for the
/// hallway-only pick), then the rooms. Clear of the swinging doors, so a wanderer never waits
/// inside one.
inline const std::array<glm::vec3, 13> kWanderLocations{{
    At(-62.0f, 0.0f, 0.0f),
    At(-45.0f, 0.0f, 0.0f),
    At(-25.0f, 0.0f, 0.0f),
    At(-5.0f, 0.0f, 0.0f),
    At(10.0f, 0.0f, 0.0f),
    At(25.0f, 0.0f, 0.0f),
    At(60.0f, 0.0f, 0.0f),
    At(-52.5f, 0.0f, 20.0f),
    At(-17.5f, 0.0f, 20.0f),
    At(17.5f, 0.0f, 20.0f),
    At(52.5f, 0.0f, 20.0f),
    At(17.5f, 0.0f, -20.0f),
    At(-52.5f, 0.0f, -20.0f),
}};

/// Classroom doors: one in every doorway between the hall and a room, at floor level in the
/// middle of the wall (plan z = 5 and -5). The faculty room's (S1) is the office door, which
/// detention locks.
inline constexpr float kRoomDoorX[4] = {-52.5f, -17.5f, 17.5f, 52.5f};  ///< on the plan
inline const glm::vec3 kOfficeDoor = At(-17.5f, 0.0f, -5.0f);
inline constexpr float kDoorReach = 10.0f;  ///< [units] a classroom door's "Action" reach

/// Swinging doors across the hall, between the middle and the two ends. They let nobody through
/// until the second notebook.
inline const std::array<glm::vec3, 2> kSwingingDoors{{
    At(-35.0f, 0.0f, 0.0f),
    At(35.0f, 0.0f, 0.0f),
}};
inline constexpr float kHallWidth = 10.0f;

/// The yard behind room N1, through a doorway in the north wall at plan x = `kYardDoorX`:
/// where Crafters drops the player, world (5, 80), and the teacher, world (5, 125). It wraps
/// round the north exit's vestibule, which stays closed to it. World coordinates; its floor
/// begins where the school's ends.
inline constexpr float kYardDoorX = -5.0f;
inline constexpr float kYardWest = -15.0f;
inline constexpr float kYardEast = 25.0f;
inline constexpr float kYardSouth = 67.0f;
inline constexpr float kYardNorth = 130.0f;

/// The storage room (S3) where the characters wait until spoop mode.
inline const glm::vec3 kStorageCentre = At(52.5f, 0.0f, -20.0f);

}  // namespace orbel::sandbox
