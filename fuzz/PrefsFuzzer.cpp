// The preferences file: prefs.json in the data folder, read through Storage as the engine does.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Prefs.h"
#include "engine/core/Storage.h"

namespace {

orbel::fuzz::ScratchDir& Folder() {
  static orbel::fuzz::ScratchDir folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  if (Folder().path().empty()) {
    std::fprintf(stderr, "fuzz_prefs: no scratch folder could be made\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const orbel::fuzz::ScratchDir& folder = Folder();
  folder.Clear();
  const std::filesystem::path file = folder.path() / eng::Prefs::kFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  eng::Storage storage(folder.path().string());
  {
    eng::Prefs prefs(storage);
    (void)prefs.GetFloat("mouseSensitivity", 1.0f);
    (void)prefs.GetInt("highScore");
    (void)prefs.GetString("language");
    // A change makes it write the file again, with whatever it kept of the input.
    prefs.SetInt("fuzz.touched", 1);
    ORBEL_FUZZ_CHECK(prefs.Save(), "the preferences could not be written");
  }
  // What the store writes, it must read back without setting the file aside.
  const std::filesystem::path setAside =
      folder.path() / (std::string(eng::Prefs::kFileName) + eng::Storage::kSetAsideSuffix);
  std::filesystem::remove(setAside);
  {
    eng::Prefs reread(storage);
    ORBEL_FUZZ_CHECK(reread.GetInt("fuzz.touched") == 1, "a saved value did not read back");
    ORBEL_FUZZ_CHECK(!std::filesystem::exists(setAside), "the saved file did not read back");
  }
  return 0;
}
