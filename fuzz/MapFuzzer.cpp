// The map loader: a Tiled map's JSON, read and checked as the school builder gets it.

#include "FuzzSupport.h"
#include "scenes/SchoolMap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const orbel::map::MapResult result =
      orbel::map::ParseMap(orbel::fuzz::AsText(data, size), "fuzz.tmj");
  // A refused map always says why; an accepted one has nothing to say.
  ORBEL_FUZZ_CHECK(result.ok() == result.errors.empty(), "a map is refused without a reason");
  if (result.ok()) {
    // What the builder asks of every object.
    for (const orbel::map::MapObject& object : result.map->objects) {
      ORBEL_FUZZ_CHECK(result.map->FindById(object.id) != nullptr, "an object's id is not found");
      (void)object.Describe();
    }
  }
  return 0;
}
