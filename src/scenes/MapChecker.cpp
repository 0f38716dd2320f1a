/*
 * Runs the rules that concern the school as a whole on a draft whose objects have already been
 * read. Check calls the passes one after another; they share only the constant draft and the error
 * collector, so no pass relies on another having succeeded and one run reports the faults of them
 * all. The draft holds objects and their pixel boxes in two parallel arrays, and the passes that
 * need an object's place skip one that has no box.
 */
#include "scenes/MapChecker.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>

namespace orbel::map {

namespace {

// Gates run from 0 to kGates - 1. The constant also sizes the table in CheckExits, so the range
// test there and the table stay in step.
constexpr int kGates = 4;

std::string CountExpected(const ObjectTypeDef& type) {
  const std::string low = std::to_string(type.minCount);
  const std::string high = std::to_string(type.maxCount);
  if (type.minCount == type.maxCount)
    return "exactly " + low;
  // A negative maximum means no upper limit. This has to be tested before the minimum of 0, or a
  // type with 0 and -1 would read "at most -1". Otherwise 2 and -1 give "at least 2", 0 and 3 "at
  // most 3", and 1 and 3 "between 1 and 3".
  if (type.maxCount < 0)
    return "at least " + low;
  if (type.minCount == 0)
    return "at most " + high;
  return "between " + low + " and " + high;
}

// Both ends are inclusive, and a negative maximum is no limit, as in CountExpected; the two must
// agree or the message would contradict the test.
bool Allows(const ObjectTypeDef& type, int count) {
  return count >= type.minCount && (type.maxCount < 0 || count <= type.maxCount);
}

/// An edge on the wall's line does not count: a doorway's door and exit sit between two walls.
bool StrictlyInside(const PixelBox& wall, double x, double y) {
  return wall.left < x && x < wall.right && wall.top < y && y < wall.bottom;
}

std::string ShowPoint(glm::vec2 point) {
  std::ostringstream text;
  text << "(" << point.x << ", " << point.y << ")";
  return text.str();
}

// The result indexes the per-character tables of CheckWanderers, with -1 for an unknown name. The
// match is on the exact text, so case counts.
int WandererIndex(std::string_view name) {
  const auto found = std::find(std::begin(kWanderers), std::end(kWanderers), name);
  return found == std::end(kWanderers) ? -1 : static_cast<int>(found - std::begin(kWanderers));
}

std::string WandererNames() {
  std::string names;
  for (const char* name : kWanderers)
    names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

}  // namespace

void MapChecker::Check() {
  CheckCounts();
  CheckBounds();
  CheckWalls();
  CheckExits();
  CheckPrize();
  CheckDetention();
  CheckWanderers();
}

// The object must be an element of draft_.map.objects itself, not a copy: its index is worked out
// from its address, and the box at that index is its own.
const std::optional<PixelBox>& MapChecker::BoxOf(const MapObject& object) const {
  return draft_.boxes[static_cast<std::size_t>(&object - draft_.map.objects.data())];
}

void MapChecker::CheckCounts() {
  // Going through the types rather than the objects is what lets a type with no object at all be
  // counted, as 0.
  for (const ObjectTypeDef& type : ObjectTypes()) {
    const int count = static_cast<int>(draft_.map.OfType(type.name).size());
    if (Allows(type, count))
      continue;
    errors_.Add(std::to_string(count) + " " + type.name + (count == 1 ? " object" : " objects") +
                ", expected " + CountExpected(type));
  }
}

void MapChecker::CheckBounds() {
  for (std::size_t i = 0; i < draft_.map.objects.size(); ++i) {
    const std::optional<PixelBox>& box = draft_.boxes[i];
    if (!box)
      continue;
    // A box may touch the border: in a map 640 pixels wide, a right edge at 640 passes and one at
    // 640.5 does not.
    if (box->left < 0.0 || box->top < 0.0 || box->right > draft_.pixelWidth ||
        box->bottom > draft_.pixelHeight)
      errors_.Add(draft_.map.objects[i], "outside the map");
  }
}

void MapChecker::CheckWalls() {
  // Only walls that have a box are listed, which is why the loop below can dereference their boxes
  // without a test.
  std::vector<std::size_t> walls;
  for (std::size_t i = 0; i < draft_.map.objects.size(); ++i) {
    if (draft_.boxes[i] && draft_.map.objects[i].type == "Wall")
      walls.push_back(i);
  }
  for (std::size_t i = 0; i < draft_.map.objects.size(); ++i) {
    const MapObject& object = draft_.map.objects[i];
    const std::optional<PixelBox>& box = draft_.boxes[i];
    // Floors run under walls by design.
    if (!box || object.type == "Wall" || object.type == "Floor")
      continue;
    for (const std::size_t wall : walls) {
      // Only the centre is tested, so an object may overlap a wall as long as its middle lies
      // outside it.
      if (StrictlyInside(*draft_.boxes[wall], box->CentreX(), box->CentreY())) {
        const MapObject& hit = draft_.map.objects[wall];
        errors_.Add(object,
                    "inside wall object " + std::to_string(hit.id) + " \"" + hit.name + "\"");
        // One fault per object is enough, even where several walls overlap.
        break;
      }
    }
  }
}

void MapChecker::CheckExits() {
  // Holds the first exit found for each gate. Exits with gates 0, 1, 1 and 7 give four faults: the
  // second 1 is taken, 7 is out of range, and gates 2 and 3 have no exit.
  std::array<const MapObject*, kGates> byGate{};
  for (const MapObject* exit : draft_.map.OfType("Exit")) {
    const int gate = exit->Int("gate");
    if (gate < 0 || gate >= kGates) {
      errors_.Add(*exit,
                  "gate " + std::to_string(gate) + ", expected 0 to " + std::to_string(kGates - 1));
    } else if (byGate[gate] != nullptr) {
      errors_.Add(*exit,
                  "gate " + std::to_string(gate) + " is taken by " + byGate[gate]->Describe());
    } else {
      byGate[gate] = exit;
    }
  }
  for (int gate = 0; gate < kGates; ++gate) {
    if (byGate[gate] == nullptr)
      errors_.Add("no Exit has gate " + std::to_string(gate));
  }
}

void MapChecker::CheckPrize() {
  const MapObject* prize = nullptr;
  for (const MapObject* pickup : draft_.map.OfType("Pickup")) {
    if (!pickup->Bool("prize"))
      continue;
    // The first notebook reveals a Quarter to pay for the phone.
    if (pickup->String("item") != "Quarter")
      errors_.Add(*pickup, "the prize must be a Quarter, not " + pickup->String("item"));
    // The first prize stays the one that later ones are reported against. A map with no prize
    // passes here.
    if (prize != nullptr)
      errors_.Add(*pickup,
                  "a second prize, after " + prize->Describe() + ": at most one Pickup may be");
    else
      prize = pickup;
  }
}

void MapChecker::CheckDetention() {
  const std::vector<const MapObject*> offices = draft_.map.OfType("Office");
  // Without exactly one office, the counts have said so already.
  if (offices.size() != 1 || !BoxOf(*offices[0]))
    return;
  CheckDetentionPlace(*offices[0], "PrincipalDetention", kDefaultPrincipalDetention);
  CheckDetentionPlace(*offices[0], "PlayerDetention", kDefaultPlayerDetention);
}

void MapChecker::CheckDetentionPlace(const MapObject& office, std::string_view type,
                                     glm::vec2 fallback) {
  const std::vector<const MapObject*> places = draft_.map.OfType(type);
  if (places.empty()) {
    // With no object of this type the default place is tested instead, so leaving it out is a
    // fault only when the office does not cover that place.
    if (!office.Contains(fallback))
      errors_.Add("no " + std::string(type) + ", and the default place " + ShowPoint(fallback) +
                  " is outside the office " + office.Describe() + ": put a " + std::string(type) +
                  " in the office");
    return;
  }
  for (const MapObject* place : places) {
    // The reader sets a position only for an object with a box, so the box is tested before the
    // position is used.
    if (BoxOf(*place) && !office.Contains(place->position))
      errors_.Add(*place, "outside the office " + office.Describe());
  }
}

void MapChecker::CheckWanderers() {
  struct Locations {
    int all = 0;
    int hallway = 0;
  };
  std::array<Locations, std::size(kWanderers)> byCharacter{};

  for (const MapObject* location : draft_.map.OfType("WanderLocation")) {
    const std::vector<std::string> names = CharacterList(location->String("characters"));
    // Flags rather than a count, so a character named twice in one list still counts the location
    // once.
    std::array<bool, std::size(kWanderers)> goes{};
    // An empty list opens the location to everyone, while a list of nothing but unknown names
    // opens it to nobody.
    if (names.empty())
      goes.fill(true);
    for (const std::string& name : names) {
      const int index = WandererIndex(name);
      if (index < 0)
        errors_.Add(*location, "\"characters\" names \"" + name + "\", expected some of " +
                                   WandererNames() + ", separated by commas");
      else
        goes[index] = true;
    }
    for (std::size_t i = 0; i < goes.size(); ++i) {
      if (!goes[i])
        continue;
      ++byCharacter[i].all;
      byCharacter[i].hallway += location->Bool("hallway");
    }
  }

  for (std::size_t i = 0; i < byCharacter.size(); ++i) {
    const Locations& counted = byCharacter[i];
    const std::string name = kWanderers[i];
    // The Bully and Sweep pick among the first n/2 + 1 of their n locations, and the game lists
    // hallway ones first, so those must all be hallway ones.
    const int needed = counted.all / 2 + 1;
    // Integer division makes the need 3 for 4 or 5 locations, and 1 for a single one. A total of 0
    // is handled first, or it would be reported as a lack of hallway locations.
    if (counted.all == 0)
      errors_.Add(name +
                  " has no WanderLocation: give it one (an empty \"characters\" is everyone)");
    else if (counted.hallway < needed)
      errors_.Add(name + " has " + std::to_string(counted.all) + " wander locations, " +
                  std::to_string(counted.hallway) + " in a hallway: it needs at least " +
                  std::to_string(needed) + " hallway ones");
  }
}

}  // namespace orbel::map
