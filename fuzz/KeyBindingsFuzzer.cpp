// The bindings file a player edits (bindings.txt in the data folder).

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "input/KeyBindings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<orbel::KeyBindings::Problem> problems;
  const orbel::KeyBindings bindings =
      orbel::KeyBindings::Parse(orbel::fuzz::AsText(data, size), &problems);
  for (const orbel::KeyBindings::Problem& problem : problems)
    ORBEL_FUZZ_CHECK(problem.line >= 1 && !problem.message.empty(), "a problem without a line");

  // The game writes the bindings back in the same form (the rebind screen): what it writes
  // must read back to the same bindings, without a problem.
  const std::string text = bindings.ToText();
  std::vector<orbel::KeyBindings::Problem> reread;
  const orbel::KeyBindings again = orbel::KeyBindings::Parse(text, &reread);
  ORBEL_FUZZ_CHECK(reread.empty(), "the written bindings file does not read back cleanly");
  ORBEL_FUZZ_CHECK(again.ToText() == text, "the written bindings read back differently");
  return 0;
}
