#pragma once

// What the harnesses share: a silent log (a reader reports every fault it meets, and libFuzzer
// feeds it millions of faulty inputs), a scratch folder for readers that take a folder, and a
// check that stops the run with a message when a reader breaks one of its own promises.

#include <stdlib.h>  // mkdtemp

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace orbel::fuzz {

inline void Quiet() {
  eng::log::SetLevel(eng::log::Level::kOff);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> AsBytes(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

/// A reader's result contradicts what its header promises: a finding, reported like a crash so
/// that libFuzzer keeps the input.
#define ORBEL_FUZZ_CHECK(condition, what)                                                 \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, what); \
      __builtin_trap();                                                                   \
    }                                                                                     \
  } while (false)

/// A folder of its own for the process, emptied by `Clear` between inputs so that one input's
/// files never meet the next one's, and removed when the run ends.
class ScratchDir {
 public:
  ScratchDir() {
    // In memory where the system has it: every write of Storage is flushed to disk, and the
    // disk is not what is being tested.
    std::error_code ignored;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "orbel-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void Clear() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace orbel::fuzz
