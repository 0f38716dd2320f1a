#pragma once

#include <array>

#include <glm/glm.hpp>

// Where things stand in the sandbox school. Floor level is y = 0; +Z is north, +X east.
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
namespace orbel::sandbox {

inline constexpr float kWallHeight = 5.0f;     ///< [units] also the ceiling's height
inline constexpr float kDoorWidth = 6.0f;      ///< [units] every doorway and exit
inline constexpr float kEyeHeight = 1.6f;      ///< [units] the camera above the player's feet
inline constexpr float kItemHeight = 1.6f;     ///< [units] notebooks and pickups, at eye height
inline constexpr float kOpeningDistance = 10;  ///< [units] a notebook's reach
inline constexpr float kGateTravel = 10.0f;    ///< [units] a gate's move on Lower and Raise

/// The player starts in the middle of the hall, facing north, with the first notebook in view.
inline const glm::vec3 kPlayerStart{0.0f, 0.02f, 0.0f};

/// Notebooks, in the order the sandbox's walk-through takes them.
inline const std::array<glm::vec3, 7> kNotebooks{{
    {0.0f, kItemHeight, 4.3f},      // hall, in front of the start
    {17.5f, kItemHeight, -30.0f},   // S2
    {17.5f, kItemHeight, 30.0f},    // N2
    {52.5f, kItemHeight, 30.0f},    // N3
    {-30.0f, kItemHeight, 20.0f},   // N1, west side
    {-52.5f, kItemHeight, 30.0f},   // N0
    {-65.0f, kItemHeight, -20.0f},  // S0, west side
}};

inline const glm::vec3 kQuarter{8.0f, kItemHeight, -4.0f};  ///< revealed after the first notebook
inline const glm::vec3 kBsoda{-40.0f, kItemHeight, -4.0f};
inline const glm::vec3 kZestyBar{30.0f, kItemHeight, 15.0f};
inline const glm::vec3 kDoorLock{65.0f, kItemHeight, 15.0f};
inline const glm::vec3 kKeys{-17.5f, kItemHeight, -30.0f};
inline const glm::vec3 kTape{-65.0f, kItemHeight, 10.0f};

inline const glm::vec3 kBsodaMachine{-8.0f, 1.5f, -4.2f};
inline const glm::vec3 kZestyMachine{-30.0f, 1.5f, 4.2f};
inline const glm::vec3 kPayPhone{45.0f, 1.5f, 4.2f};
inline const glm::vec3 kTapePlayer{-67.0f, 1.5f, 25.0f};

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
    {"West", {-70.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {-67.7f, 2.0f, 0.0f}, {-76.0f, 2.0f, 0.0f}},
    {"East", {70.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {67.7f, 2.0f, 0.0f}, {76.0f, 2.0f, 0.0f}},
    {"North",
     {-17.5f, 0.0f, 35.0f},
     {0.0f, 0.0f, 1.0f},
     {-17.5f, 2.0f, 32.7f},
     {-17.5f, 2.0f, 41.0f}},
    {"South",
     {-52.5f, 0.0f, -35.0f},
     {0.0f, 0.0f, -1.0f},
     {-52.5f, 2.0f, -32.7f},
     {-52.5f, 2.0f, -41.0f}},
}};

/// The faculty-only room (S1): the centre and size of its trigger volume.
inline const glm::vec3 kFacultyCentre{-17.5f, 2.0f, -20.0f};
inline const glm::vec3 kFacultySize{34.0f, 4.0f, 29.0f};

/// Where the teacher wanders: the hall first, then rooms.
inline const std::array<glm::vec3, 9> kWanderLocations{{
    {-60.0f, 0.0f, 0.0f},
    {-35.0f, 0.0f, 0.0f},
    {-5.0f, 0.0f, 0.0f},
    {25.0f, 0.0f, 0.0f},
    {60.0f, 0.0f, 0.0f},
    {-52.5f, 0.0f, 20.0f},
    {17.5f, 0.0f, 20.0f},
    {17.5f, 0.0f, -20.0f},
    {52.5f, 0.0f, -20.0f},
}};

/// The storage room (S3) where the characters wait until spoop mode.
inline const glm::vec3 kStorageCentre{52.5f, 0.0f, -20.0f};

}  // namespace orbel::sandbox
