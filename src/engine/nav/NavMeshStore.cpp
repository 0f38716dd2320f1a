/*
 * Looks up a finished bake by the digest of its inputs, first in the file beside the map and then
 * in the cache folder, and saves new bakes to that cache. Both candidates go through
 * NavMeshFile::Decode, so the file name only locates a bake and the header decides. Keep writes
 * under the same CachePath that Find reads, then clears out the map's other cache files.
 */
#include "engine/nav/NavMeshStore.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/nav/NavMeshFile.h"

namespace eng {

namespace {

// Hex digits of the digest in a cache file's name: enough to tell a map's versions apart; the
// file's header holds the whole digest, which is what is checked.
constexpr std::size_t kNameDigits = 16;

using Status = NavMeshFile::Contents::Status;

}  // namespace

// The name is taken from the member, since the parameter has been moved from by then; this needs
// storedFile_ declared before name_. maps/school.nav gives "school".
NavMeshStore::NavMeshStore(Storage& storage, std::filesystem::path storedFile)
    : storage_(storage), storedFile_(std::move(storedFile)), name_(storedFile_.stem().string()) {
  if (name_.empty())
    name_ = "scene";
}

// For a map named school the result looks like NavCache/school-0123456789abcdef.nav.
std::string NavMeshStore::CachePath(const NavDigest::Value& inputs) const {
  return std::string(kCacheFolder) + "/" + name_ + "-" + NavDigest::Hex(inputs, kNameDigits) +
         ".nav";
}

std::optional<NavMeshStore::Found> NavMeshStore::Find(const NavDigest::Value& inputs) {
  // Takes `bytes` as the bake when they are one of `inputs`; logs why not otherwise.
  auto use = [&inputs](std::vector<std::uint8_t>&& bytes, NavMeshOrigin origin,
                       const std::string& where) -> std::optional<Found> {
    const NavMeshFile::Contents contents = NavMeshFile::Decode(bytes, inputs);
    if (contents.status == Status::kStale) {
      log::Info("Navigation: {} is out of date ({}); not used", where, contents.problem);
      return std::nullopt;
    }
    if (contents.status == Status::kBroken) {
      log::Warning("Navigation: {} is not a usable navigation mesh ({}); baking instead", where,
                   contents.problem);
      return std::nullopt;
    }
    Found found;
    found.origin = origin;
    found.where = where;
    // Stored as an offset and worked out before the move below, while contents.tile and bytes
    // still refer to the same buffer; it comes to the header's 80 bytes.
    found.tileOffset = static_cast<std::size_t>(contents.tile.data() - bytes.data());
    found.file = std::move(bytes);
    return found;
  };

  if (!storedFile_.empty()) {
    const std::string where = storedFile_.string();
    std::string problem;
    // A file that reads well but is stale or broken has been logged by `use`, and the search goes
    // on to the cache.
    if (auto bytes = NavMeshFile::ReadFile(storedFile_, problem)) {
      if (auto found = use(std::move(*bytes), NavMeshOrigin::kStored, where))
        return found;
    } else if (!problem.empty()) {
      log::Warning("Navigation: {} cannot be used ({}); baking instead", where, problem);
    } else {
      log::Info("Navigation: no mesh is stored at {}", where);
    }
  }

  const std::string cached = CachePath(inputs);
  // Having no cached bake is normal, as on a first start, so nothing is logged.
  if (!storage_.Exists(cached))
    return std::nullopt;
  const auto full = storage_.Resolve(cached);
  const std::string where = full ? full->string() : cached;
  auto bytes = storage_.ReadBytes(cached);
  if (!bytes)
    return std::nullopt;  // Storage has said why
  return use(std::move(*bytes), NavMeshOrigin::kCached, where);
}

bool NavMeshStore::Keep(const NavDigest::Value& inputs, std::span<const std::uint8_t> tile) {
  const std::string path = CachePath(inputs);
  if (!storage_.WriteBytes(path, NavMeshFile::Encode(inputs, tile)))
    return false;  // Storage has said why
  // Runs only after a successful write, so a failed one leaves the earlier caches in place.
  DropOlderCaches(path);
  return true;
}

void NavMeshStore::DropOlderCaches(const std::string& keep) {
  const auto folder = storage_.Resolve(kCacheFolder);
  if (!folder)
    return;
  const std::string keepName = std::filesystem::path(keep).filename().string();
  const std::string prefix = name_ + "-";
  // Names are collected first and deleted after the loop, so the folder does not change while it
  // is being iterated.
  std::vector<std::string> older;
  std::error_code error;
  // With an error code the iterator does not throw when the folder cannot be opened; the loop then
  // has no entries.
  for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
    const std::string file = entry.path().filename().string();
    // Exactly "<name>-<16 hex digits>.nav": another map's name may start with this one's.
    const bool ours =
        file.size() == prefix.size() + kNameDigits + 4 && file.starts_with(prefix) &&
        file.ends_with(".nav") &&
        file.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + kNameDigits;
    // For "school" the prefix has 7 characters, so a match has 7 + 16 + 4 = 27 and its first
    // non-hex character after the prefix is the dot at index 23.
    if (ours && file != keepName)
      older.push_back(file);
  }
  for (const std::string& file : older)
    storage_.Delete(std::string(kCacheFolder) + "/" + file);
}

}  // namespace eng
