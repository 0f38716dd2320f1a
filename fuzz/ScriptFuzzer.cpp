// The script runner's scripts (`orbel --headless --script FILE`).

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runner/ScriptParser.h"

// Silences the log once, then parses each input as script text, trapping if a refusal leaves no
// error.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> errors;
  const auto script =
      orbel::ScriptParser::ParseText(orbel::fuzz::AsText(data, size), "fuzz.orbel", errors);
  // One-way check: a script that parses passes even if errors has entries.
  ORBEL_FUZZ_CHECK(script.has_value() || !errors.empty(), "a script is refused without a reason");
  return 0;
}
