// Stored navigation meshes: a .nav file from beside a map or from the player's cache. The file's
// header is read as the game reads it; then the bytes are taken as a Detour tile, and every tile
// the check lets through is made into a mesh and queried. Detour is Debian's library, built
// without the sanitizers, so its memory comes from an allocator that ends every block at an
// unreadable page: a tile that passes the check yet makes Detour read past a block crashes.

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "FuzzSupport.h"
#include "engine/nav/NavDigest.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavTileCheck.h"

namespace {

/// Detour's blocks, each ending where an unreadable page starts: block -> its mapping.
class GuardedBlocks {
 public:
  static void* Alloc(std::size_t size, dtAllocHint) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Detour keeps floats and ints in its blocks: 8-byte aligned, so up to 7 bytes of slack.
    const std::size_t rounded = (size + 7) & ~std::size_t{7};
    const std::size_t length = (rounded + page - 1) / page * page + page;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
      return nullptr;
    char* guard = static_cast<char*>(base) + length - page;
    mprotect(guard, page, PROT_NONE);
    void* block = guard - rounded;
    Blocks()[block] = {base, length};
    return block;
  }
  static void Free(void* block) {
    if (block == nullptr)
      return;
    auto it = Blocks().find(block);
    if (it == Blocks().end())
      std::abort();
    munmap(it->second.first, it->second.second);
    Blocks().erase(it);
  }

 private:
  static std::unordered_map<void*, std::pair<void*, std::size_t>>& Blocks() {
    static std::unordered_map<void*, std::pair<void*, std::size_t>> blocks;
    return blocks;
  }
};

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

/// Walks the mesh the way agents do: nearest polygons, a path, its corners and a ray.
void Query(const dtNavMesh& mesh, const dtMeshHeader& header) {
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(&mesh, 256)))
    return;
  dtQueryFilter filter;
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  float a[3];
  float b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = header.bmin[i] + 0.25f * (header.bmax[i] - header.bmin[i]);
    b[i] = header.bmin[i] + 0.75f * (header.bmax[i] - header.bmin[i]);
  }
  dtPolyRef from = 0;
  dtPolyRef to = 0;
  float nearA[3];
  float nearB[3];
  query->findNearestPoly(a, extents, &filter, &from, nearA);
  query->findNearestPoly(b, extents, &filter, &to, nearB);
  if (from == 0 || to == 0)
    return;
  dtPolyRef path[64];
  int count = 0;
  query->findPath(from, to, nearA, nearB, &filter, path, &count, 64);
  if (count > 0) {
    float corners[3 * 16];
    unsigned char flags[16];
    dtPolyRef refs[16];
    int corner = 0;
    query->findStraightPath(nearA, nearB, path, count, corners, flags, refs, &corner, 16);
  }
  float t = 0.0f;
  float normal[3];
  query->raycast(from, nearA, nearB, &filter, &t, normal, path, &count, 64);
  float height = 0.0f;
  query->getPolyHeight(from, nearA, &height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orbel::fuzz::Quiet();
  dtAllocSetCustom(GuardedBlocks::Alloc, GuardedBlocks::Free);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = orbel::fuzz::AsBytes(data, size);

  // As a whole file, expecting the digest it names, so a sound file reaches the tile check.
  eng::NavDigest::Value named{};
  if (size >= eng::NavMeshFile::kHeaderSize)
    std::memcpy(named.data(), data + 16, named.size());
  const eng::NavMeshFile::Contents contents = eng::NavMeshFile::Decode(bytes, named);
  ORBEL_FUZZ_CHECK(contents.status != eng::NavMeshFile::Contents::Status::kUsable ||
                       contents.tile.size() + eng::NavMeshFile::kHeaderSize == size,
                   "a usable file's tile is not the rest of the file");

  // As a tile: whatever passes the check is made into a mesh and walked.
  if (!eng::NavTileCheck::Problem(bytes).empty())
    return 0;
  eng::NavMeshBuilder::Result made = eng::NavMeshBuilder::FromTile(bytes);
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(made.mesh);
  if (!mesh)
    return 0;
  dtMeshHeader header;
  std::memcpy(&header, data, sizeof(header));
  Query(*mesh, header);
  return 0;
}
