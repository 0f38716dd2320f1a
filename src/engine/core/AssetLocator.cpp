/*
 * Picks one folder of game data by trying candidates in order, and keeps the outcome for building
 * paths and error text. The public constructor and FirstOf both end in the private constructor,
 * which cleans each candidate, records it and stops at the first that HoldsGameData accepts. Path
 * and NotFoundMessage then work from the stored root and list.
 */
#include "engine/core/AssetLocator.h"

#include <algorithm>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

/// Absolute and without "." or ".." parts or a trailing slash, so the same folder always
/// reads the same in messages and is never listed twice.
std::string Clean(const fs::path& dir) {
  std::error_code error;
  fs::path absolute = fs::absolute(dir, error);
  if (error)
    absolute = dir;
  absolute = absolute.lexically_normal();
  // Normalising keeps a trailing slash, which leaves the last part empty: "/a/b/" becomes "/a/b"
  // through parent_path. The root "/" has no last part either and must stay as it is.
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
    absolute = absolute.parent_path();
  return absolute.string();
}

/// The running program's folder, or empty where the system does not say.
fs::path BinaryDir() {
  std::error_code error;
  // Where this link cannot be read the result is empty, and DefaultPlaces then leaves out the two
  // places beside the binary.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : exe.parent_path();
}

}  // namespace

AssetLocator::AssetLocator(const std::string& explicitDir)
    : AssetLocator(explicitDir.empty() ? DefaultPlaces() : std::vector<std::string>{explicitDir},
                   !explicitDir.empty()) {}

AssetLocator::AssetLocator(const std::vector<std::string>& candidates, bool explicitDir)
    : explicit_(explicitDir) {
  for (const std::string& candidate : candidates) {
    const std::string dir = Clean(candidate);
    searched_.push_back(dir);
    if (HoldsGameData(dir)) {
      root_ = dir;
      return;
    }
  }
}

AssetLocator AssetLocator::FirstOf(const std::vector<std::string>& candidates) {
  return AssetLocator(candidates, false);
}

std::vector<std::string> AssetLocator::DefaultPlaces() {
  return DefaultPlaces(BinaryDir());
}

std::vector<std::string> AssetLocator::DefaultPlaces(const fs::path& binaryDir) {
  std::vector<std::string> places;
  auto add = [&places](const fs::path& dir) {
    const std::string clean = Clean(dir);
    // Compared after cleaning, so two spellings of one folder, such as "/a/x/../b" and "/a/b",
    // count once.
    if (std::find(places.begin(), places.end(), clean) == places.end())
      places.push_back(clean);
  };
  if (!binaryDir.empty()) {
    add(binaryDir / "assets");
    add(binaryDir / ".." / "share" / "orbel");
  }
#ifdef ORBEL_INSTALL_DATA_DIR
  add(ORBEL_INSTALL_DATA_DIR);
#endif
#ifdef ORBEL_DEV_ASSETS_DIR
  add(ORBEL_DEV_ASSETS_DIR);
#endif
  return places;
}

bool AssetLocator::HoldsGameData(const fs::path& dir) {
  std::error_code error;
  // With an error code passed in, a folder that is missing or cannot be read gives false and no
  // exception.
  return fs::is_directory(dir / "maps", error);
}

std::string AssetLocator::Path(std::string_view relative) const {
  if (root_.empty())
    return {};
  return (fs::path(root_) / fs::path(relative)).string();
}

std::string AssetLocator::NotFoundMessage() const {
  constexpr const char* kAdvice = "; point --assets at the game's assets folder";
  // An explicit search has exactly one place, so the message can say what is wrong with it. A
  // FirstOf search of a single place still gets the general text.
  if (explicit_ && searched_.size() == 1) {
    std::error_code error;
    const std::string& dir = searched_.front();
    const char* why = fs::is_directory(dir, error) ? " has no maps folder" : " is not a folder";
    return "no game data found: " + dir + why + kAdvice;
  }
  std::string places;
  for (const std::string& dir : searched_)
    places += (places.empty() ? "" : ", ") + dir;
  if (places.empty())
    places = "nowhere (no place to look is known)";
  return "no game data found: looked in " + places + kAdvice;
}

}  // namespace eng
