// The captions table: captions.json in the game's data folder.

#include <string>

#include "FuzzSupport.h"
#include "screens/CaptionTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const orbel::CaptionTable table =
      orbel::CaptionTable::Parse(orbel::fuzz::AsText(data, size), "captions.json");
  // The settings screen and the log show each fault as it is: it must name the file.
  for (const std::string& fault : table.faults())
    ORBEL_FUZZ_CHECK(fault.starts_with("captions.json: "), "a fault does not name the file");
  return 0;
}
