/*
 * Packs a navigation tile into one block of bytes with a checked header, unpacks such a block, and
 * moves blocks to and from disk. Encode and Decode work on memory alone and share the offsets
 * below, so a change of layout must reach both. ReadFile and WriteFile handle raw bytes and leave
 * judging the content to Decode.
 */
#include "engine/nav/NavMeshFile.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/nav/NavTileCheck.h"

namespace eng {

namespace {

// The magic fills bytes 0 to 7, two 4-byte numbers follow, then two 32-byte digests: 48 + 32 = 80,
// which is kHeaderSize.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kSizeAt = 12;
constexpr std::size_t kInputsAt = 16;
constexpr std::size_t kTileDigestAt = 48;

// Lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01. The caller must
// have sized `out` to at least `at` + 4.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t value = 0;
  // Each byte is widened to 32 unsigned bits before the shift, so a top byte of 0x80 or more does
  // not shift into the sign of an int.
  for (std::size_t i = 0; i < 4; ++i)
    value |= std::uint32_t{in[at + i]} << (8 * i);
  return value;
}

// Does no bounds check; Decode calls it only once the whole header is known to be there.
bool SameDigest(std::span<const std::uint8_t> in, std::size_t at, const NavDigest::Value& d) {
  return std::equal(d.begin(), d.end(), in.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::uint8_t> NavMeshFile::Encode(const NavDigest::Value& inputs,
                                              std::span<const std::uint8_t> tile) {
  std::vector<std::uint8_t> out(kHeaderSize + tile.size());
  std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
  PutU32(out, kVersionAt, kVersion);
  PutU32(out, kSizeAt, static_cast<std::uint32_t>(tile.size()));
  std::copy(inputs.begin(), inputs.end(), out.begin() + kInputsAt);
  const NavDigest::Value tileDigest = NavDigest::Of(tile);
  std::copy(tileDigest.begin(), tileDigest.end(), out.begin() + kTileDigestAt);
  std::copy(tile.begin(), tile.end(), out.begin() + kHeaderSize);
  return out;
}

NavMeshFile::Contents NavMeshFile::Decode(std::span<const std::uint8_t> file,
                                          const NavDigest::Value& inputs) {
  Contents contents;
  // Fills in the outcome and returns a copy of it; `tile` is still empty at that point.
  auto broken = [&contents](std::string why) {
    contents.status = Contents::Status::kBroken;
    contents.problem = std::move(why);
    return contents;
  };
  // The size test comes first: the reads at fixed offsets and the subtraction of kHeaderSize below
  // depend on it.
  if (file.size() < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
    return broken("it is not a navigation mesh file");
  const std::uint32_t version = GetU32(file, kVersionAt);
  if (version != kVersion) {
    return broken("it is of format " + std::to_string(version) + ", this game reads " +
                  std::to_string(kVersion));
  }
  const std::uint32_t tileSize = GetU32(file, kSizeAt);
  // The size must match exactly, so both a cut file and one with extra bytes fail: a 1080-byte
  // file has to state 1000.
  if (tileSize > kMaxTileBytes || tileSize != file.size() - kHeaderSize) {
    return broken("its header gives " + std::to_string(tileSize) + " bytes of mesh but " +
                  std::to_string(file.size() - kHeaderSize) + " follow");
  }
  const std::span<const std::uint8_t> tile = file.subspan(kHeaderSize);
  if (!SameDigest(file, kTileDigestAt, NavDigest::Of(tile)))
    return broken("its mesh does not match the digest it was saved with");
  if (std::string problem = NavTileCheck::Problem(tile); !problem.empty())
    return broken(std::move(problem));
  // Compared last, so that kStale is given only to a file that passed the other checks.
  if (!SameDigest(file, kInputsAt, inputs)) {
    contents.status = Contents::Status::kStale;
    contents.problem = "it was baked from another map, other bake settings or another build";
    return contents;
  }
  contents.status = Contents::Status::kUsable;
  // A view into the caller's bytes, which must outlive it.
  contents.tile = tile;
  return contents;
}

std::optional<std::vector<std::uint8_t>> NavMeshFile::ReadFile(const std::filesystem::path& path,
                                                               std::string& problem) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Leaves `problem` untouched, which is how a caller tells a missing file from an unusable one.
  if (status.type() == std::filesystem::file_type::not_found)
    return std::nullopt;
  if (status.type() != std::filesystem::file_type::regular) {
    problem = "it is not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (error || size > kHeaderSize + kMaxTileBytes) {
    problem = error ? "its size cannot be read" : "it is larger than any navigation mesh";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in || static_cast<std::uintmax_t>(in.gcount()) != size) {
    problem = "it cannot be read";
    return std::nullopt;
  }
  return bytes;
}

bool NavMeshFile::WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            std::string& problem) {
  std::filesystem::path temp = path;
  // Appended to the full name, as in school.nav.tmp, so the temp file lies in the same folder and
  // the rename need not cross file systems.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only now.
    out.close();
    if (!out) {
      problem = "the file " + temp.string() + " cannot be written";
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    // The message is taken first, as the removal below overwrites `error`.
    problem = error.message();
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

}  // namespace eng
