#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "engine/nav/NavDigest.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/NavTileCheck.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

/// The files of the data folder's navigation cache.
std::vector<std::string> CacheFiles(const fs::path& dataDir) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dataDir / NavMeshStore::kCacheFolder, ignored))
    files.push_back(entry.path().filename().string());
  return files;
}

/// How a hall differs from the one the stored bake was made from.
struct Layout {
  float wallX = 0.0f;     // where the wall with the doorway stands
  float lockZ = 0.0f;     // where the obstacle in the doorway stands
  bool extraBox = false;  // a crate in the west half
};

/// The floor, a wall along x = `wallX` with a doorway at z in [-3, 3], and an obstacle in the
/// doorway, asleep; its engine keeps its data in a folder of its own.
class Hall {
 public:
  Hall(const fs::path& dataDir, const Layout& layout) : scene(Config(dataDir)) {
    scene.Floor();
    scene.Box("Wall", {layout.wallX, 5.0f, -11.5f}, {1.0f, 10.0f, 17.0f});
    scene.Box("Wall", {layout.wallX, 5.0f, 11.5f}, {1.0f, 10.0f, 17.0f});
    if (layout.extraBox)
      scene.Box("Crate", {-15.0f, 1.0f, 10.0f}, {3.0f, 2.0f, 3.0f});
    lock = &scene.engine.CreateObject("Lock");
    lock->transform().SetPosition({layout.wallX, 2.0f, layout.lockZ});
    lock->AddComponent<NavMeshObstacle>().size = {1.0f, 4.0f, 6.0f};
    lock->SetActive(false);
  }

  NavSystem& nav() { return scene.nav(); }

  /// Paths across the hall and within each half, as the mesh plans them now.
  std::vector<NavPath> Paths() {
    const glm::vec3 ends[][2] = {{{-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}},
                                 {{-20.0f, 0.0f, 15.0f}, {25.0f, 0.0f, -15.0f}},
                                 {{-5.0f, 0.0f, 0.0f}, {-25.0f, 0.0f, 0.0f}}};
    std::vector<NavPath> paths;
    for (const auto& [from, to] : ends)
      paths.push_back(nav().CalculatePath(from, to));
    return paths;
  }

  test::NavTestScene scene;
  GameObject* lock = nullptr;

 private:
  static EngineConfig Config(const fs::path& dataDir) {
    EngineConfig config;
    config.dataDir = dataDir.string();
    return config;
  }
};

void ExpectSamePaths(const std::vector<NavPath>& actual, const std::vector<NavPath>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("path " + std::to_string(i));
    EXPECT_FALSE(actual[i].corners.empty());
    EXPECT_EQ(actual[i].complete, expected[i].complete);
    EXPECT_EQ(actual[i].corners, expected[i].corners);
  }
}

class NavStoredMeshTest : public ::testing::Test {
 protected:
  /// Stores the bake of a hall laid out as `layout` where every test expects it.
  void StoreBakeOf(const Layout& layout) {
    Hall maker(dir.path() / "maker", layout);
    ASSERT_TRUE(maker.nav().WriteBake({}, stored));
  }

  /// The paths of a hall laid out as `layout` baked afresh, without any stored bake.
  std::vector<NavPath> FreshPaths(const Layout& layout, const NavBakeSettings& settings = {}) {
    Hall fresh(dir.path() / "fresh", layout);
    EXPECT_TRUE(fresh.nav().Bake(settings));
    return fresh.Paths();
  }

  test::TempDir dir;
  const fs::path stored = dir.path() / "hall.nav";
  const fs::path player = dir.path() / "player";  // the player's data folder
};

TEST_F(NavStoredMeshTest, StoredBakeLoadsAndPlansAndSwitchesObstaclesAsAFreshBake) {
  StoreBakeOf({});
  Hall fresh(dir.path() / "fresh", {});
  ASSERT_TRUE(fresh.nav().Bake());
  EXPECT_EQ(fresh.nav().meshOrigin(), NavMeshOrigin::kBaked);

  Hall loaded(player, {});
  test::LogCapture log;
  ASSERT_TRUE(loaded.nav().Bake({}, stored));
  EXPECT_EQ(loaded.nav().meshOrigin(), NavMeshOrigin::kStored);
  EXPECT_EQ(log.Count("Navigation mesh baked ahead of time, loaded from " + stored.string()), 1)
      << log.text();
  EXPECT_EQ(loaded.nav().polygonCount(), fresh.nav().polygonCount());
  ExpectSamePaths(loaded.Paths(), fresh.Paths());

  // The obstacle closes the doorway and opens it again on the loaded mesh as on a fresh one.
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open again");
    fresh.lock->SetActive(closed);
    loaded.lock->SetActive(closed);
    const NavPath across = loaded.nav().CalculatePath({-10, 0, 0}, {10, 0, 0});
    EXPECT_EQ(across.complete, !closed);
    ExpectSamePaths(loaded.Paths(), fresh.Paths());
  }
  // A current stored bake is all a start needs: nothing goes into the player's cache.
  EXPECT_TRUE(CacheFiles(player).empty());
}

TEST_F(NavStoredMeshTest, ChangedInputsMakeTheStoredBakeStaleAndTheBakeIsCached) {
  struct Case {
    std::string name;
    Layout layout;
    NavBakeSettings settings;
  };
  NavBakeSettings narrower;
  narrower.agentRadius = 0.8f;
  const Case cases[] = {
      {"one wall moved", {.wallX = 2.0f}, {}},
      {"the obstacle moved", {.lockZ = 1.0f}, {}},
      {"a box added", {.extraBox = true}, {}},
      {"other bake settings", {}, narrower},
  };
  StoreBakeOf({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir.path() / ("player " + c.name);
    const std::vector<NavPath> expected = FreshPaths(c.layout, c.settings);
    {
      Hall changed(data, c.layout);
      test::LogCapture log;
      ASSERT_TRUE(changed.nav().Bake(c.settings, stored));
      EXPECT_EQ(changed.nav().meshOrigin(), NavMeshOrigin::kBaked);
      EXPECT_EQ(log.Count("Navigation: " + stored.string() + " is out of date"), 1) << log.text();
      EXPECT_EQ(log.Count("[warning]"), 0) << log.text();
      ExpectSamePaths(changed.Paths(), expected);
    }
    // The next start finds the bake in the cache, named after the stored file.
    ASSERT_EQ(CacheFiles(data).size(), 1u);
    EXPECT_TRUE(CacheFiles(data).front().starts_with("hall-"));
    Hall again(data, c.layout);
    ASSERT_TRUE(again.nav().Bake(c.settings, stored));
    EXPECT_EQ(again.nav().meshOrigin(), NavMeshOrigin::kCached);
    ExpectSamePaths(again.Paths(), expected);
  }
  // The unchanged hall still takes the stored bake, whatever the cache holds.
  Hall unchanged(dir.path() / "player one wall moved", {});
  ASSERT_TRUE(unchanged.nav().Bake({}, stored));
  EXPECT_EQ(unchanged.nav().meshOrigin(), NavMeshOrigin::kStored);
}

TEST_F(NavStoredMeshTest, ACacheKeepsOneBakePerStoredFileAndRefusesADamagedOne) {
  StoreBakeOf({});
  const auto bake = [this](const Layout& layout) {
    Hall hall(player, layout);
    EXPECT_TRUE(hall.nav().Bake({}, stored));
    return hall.nav().meshOrigin();
  };
  EXPECT_EQ(bake({.wallX = 2.0f}), NavMeshOrigin::kBaked);
  const std::vector<std::string> first = CacheFiles(player);
  ASSERT_EQ(first.size(), 1u);
  // Another map's cache beside it is left alone, even one whose name starts like this one's.
  const std::string otherMap = "hall-x-0123456789abcdef.nav";
  WriteAll(player / NavMeshStore::kCacheFolder / otherMap, {1, 2, 3});

  // The wall moved again: the new bake replaces the older one of the same stored file.
  EXPECT_EQ(bake({.wallX = 4.0f}), NavMeshOrigin::kBaked);
  const std::vector<std::string> second = CacheFiles(player);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NE(std::find(second.begin(), second.end(), otherMap), second.end());
  const fs::path cached =
      player / NavMeshStore::kCacheFolder / (second[0] == otherMap ? second[1] : second[0]);
  EXPECT_NE(cached.filename().string(), first.front());

  // A damaged cache file is refused by name, baked over, and used at the next start.
  Bytes bytes = ReadAll(cached);
  bytes.resize(bytes.size() / 2);
  WriteAll(cached, bytes);
  {
    test::LogCapture log;
    EXPECT_EQ(bake({.wallX = 4.0f}), NavMeshOrigin::kBaked);
    EXPECT_EQ(log.Count("[warning] Navigation: " + cached.string()), 1) << log.text();
  }
  EXPECT_EQ(bake({.wallX = 4.0f}), NavMeshOrigin::kCached);
}

TEST_F(NavStoredMeshTest, DamagedStoredFilesAreRefusedWithAWarningAndBaked) {
  struct Case {
    std::string name;
    std::function<void(Bytes&)> damage;
  };
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"cut inside the header", [](Bytes& b) { b.resize(40); }},
      {"cut inside the mesh", [](Bytes& b) { b.resize(b.size() - 100); }},
      {"a byte longer", [](Bytes& b) { b.push_back(0); }},
      {"a byte of the mesh changed", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }},
      {"another file's mark", [](Bytes& b) { b[0] = 'X'; }},
      {"a newer format", [](Bytes& b) { b[8] = 2; }},
      {"a mesh size of 4 GiB", [](Bytes& b) { std::memset(&b[12], 0xff, 4); }},
      {"zero mesh size", [](Bytes& b) { std::memset(&b[12], 0, 4); }},
  };
  StoreBakeOf({});
  const Bytes good = ReadAll(stored);
  const std::vector<NavPath> expected = FreshPaths({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = good;
    c.damage(bytes);
    WriteAll(stored, bytes);
    Hall hall(dir.path() / ("player " + c.name), {});
    test::LogCapture log;
    ASSERT_TRUE(hall.nav().Bake({}, stored));
    EXPECT_EQ(hall.nav().meshOrigin(), NavMeshOrigin::kBaked);
    EXPECT_EQ(log.Count("[warning] Navigation: " + stored.string()), 1) << log.text();
    ExpectSamePaths(hall.Paths(), expected);
  }

  // Not a file at all: a folder where the stored bake should be.
  fs::remove(stored);
  fs::create_directory(stored);
  Hall hall(dir.path() / "player folder", {});
  test::LogCapture log;
  ASSERT_TRUE(hall.nav().Bake({}, stored));
  EXPECT_EQ(hall.nav().meshOrigin(), NavMeshOrigin::kBaked);
  EXPECT_EQ(log.Count("[warning] Navigation: " + stored.string()), 1) << log.text();
}

TEST_F(NavStoredMeshTest, AMissingStoredFileIsBakedWithoutAWarning) {
  Hall hall(player, {});
  test::LogCapture log;
  ASSERT_TRUE(hall.nav().Bake({}, stored));
  EXPECT_EQ(hall.nav().meshOrigin(), NavMeshOrigin::kBaked);
  EXPECT_EQ(log.Count("[warning]"), 0) << log.text();
  EXPECT_EQ(CacheFiles(player).size(), 1u);
  // A re-bake for an obstacle made later bakes the scene as it now is and caches nothing.
  // A straight walk past where the obstacle will stand, then a walk round it.
  const glm::vec3 west{-25.0f, 0.0f, -10.0f};
  const glm::vec3 east{-5.0f, 0.0f, -10.0f};
  EXPECT_EQ(hall.nav().CalculatePath(west, east).corners.size(), 2u);
  GameObject& bar = hall.scene.engine.CreateObject("Bar");
  bar.transform().SetPosition({-15.0f, 2.0f, -10.0f});
  bar.AddComponent<NavMeshObstacle>().size = {4.0f, 4.0f, 4.0f};
  hall.scene.RunFrames(60);
  EXPECT_EQ(log.Count("Navigation mesh baked"), 2) << log.text();
  EXPECT_GT(hall.nav().CalculatePath(west, east).corners.size(), 2u);
  EXPECT_EQ(hall.nav().meshOrigin(), NavMeshOrigin::kBaked);
  EXPECT_EQ(CacheFiles(player).size(), 1u);
}

// A file whose digests hold but whose mesh lies (made by hand, say) must still never make the
// mesh read outside its bytes: the tile itself is checked.
class NavTileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NavMeshBuilder builder;
    builder.AddBox(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 20.0f});
    builder.AddBox(glm::mat4(1.0f), {0.0f, 5.0f, -6.0f}, {1.0f, 10.0f, 8.0f});
    NavMeshBuilder::Result built = builder.Build({});
    ASSERT_NE(built.mesh, nullptr) << built.error;
    dtFreeNavMesh(built.mesh);
    tile = built.tile;
    std::memcpy(&header, tile.data(), sizeof(header));
    inputs = builder.Digest({});
  }

  NavMeshFile::Contents Decode(const Bytes& t) {
    file = NavMeshFile::Encode(inputs, t);
    return NavMeshFile::Decode(file, inputs);
  }

  static constexpr size_t kVertsAt = (sizeof(dtMeshHeader) + 3) & ~size_t{3};
  size_t PolysAt() const { return kVertsAt + ((12 * size_t(header.vertCount) + 3) & ~size_t{3}); }
  size_t DetailMeshesAt() const {
    return PolysAt() + sizeof(dtPoly) * size_t(header.polyCount) +
           sizeof(dtLink) * size_t(header.maxLinkCount);
  }
  size_t DetailTrisAt() const {
    return DetailMeshesAt() + sizeof(dtPolyDetail) * size_t(header.detailMeshCount) +
           12 * size_t(header.detailVertCount);
  }
  size_t BvTreeAt() const { return tile.size() - sizeof(dtBVNode) * size_t(header.bvNodeCount); }

  Bytes tile;
  Bytes file;
  dtMeshHeader header{};
  NavDigest::Value inputs{};
};

TEST_F(NavTileCheckTest, ATileThatPointsOutsideItselfIsRefused) {
  ASSERT_GT(header.polyCount, 1);
  ASSERT_GT(header.bvNodeCount, 1);
  ASSERT_EQ(Decode(tile).status, NavMeshFile::Contents::Status::kUsable);

  // Each edits a copy of the tile in place.
  struct Case {
    std::string name;
    std::function<void(Bytes&)> edit;
  };
  auto putInt = [](Bytes& t, size_t at, int v) { std::memcpy(&t[at], &v, sizeof v); };
  auto putU16 = [](Bytes& t, size_t at, unsigned short v) { std::memcpy(&t[at], &v, sizeof v); };
  auto putFloat = [](Bytes& t, size_t at, float v) { std::memcpy(&t[at], &v, sizeof v); };
  const Case cases[] = {
      {"more polygons than the bytes hold",
       [&](Bytes& t) { putInt(t, offsetof(dtMeshHeader, polyCount), header.polyCount + 1); }},
      {"a negative count",
       [&](Bytes& t) { putInt(t, offsetof(dtMeshHeader, detailTriCount), -4); }},
      {"no links", [&](Bytes& t) { putInt(t, offsetof(dtMeshHeader, maxLinkCount), 0); }},
      {"an off-mesh link",
       [&](Bytes& t) { putInt(t, offsetof(dtMeshHeader, offMeshConCount), 1); }},
      {"another Detour format",
       [&](Bytes& t) { putInt(t, offsetof(dtMeshHeader, version), DT_NAVMESH_VERSION + 1); }},
      {"flat bounds", [&](Bytes& t) { putFloat(t, offsetof(dtMeshHeader, bmax), header.bmin[0]); }},
      {"a vertex too far out to measure distances to",
       [&](Bytes& t) { putFloat(t, kVertsAt, 1e20f); }},
      {"a vertex that is not a number",
       [&](Bytes& t) { putFloat(t, kVertsAt + 4, std::numeric_limits<float>::quiet_NaN()); }},
      {"a corner past the vertices",
       [&](Bytes& t) {
         putU16(t, PolysAt() + offsetof(dtPoly, verts),
                static_cast<unsigned short>(header.vertCount));
       }},
      {"a neighbour past the polygons",
       [&](Bytes& t) {
         putU16(t, PolysAt() + offsetof(dtPoly, neis),
                static_cast<unsigned short>(header.polyCount + 1));
       }},
      {"a polygon turned inside out",
       [&](Bytes& t) {
         const size_t at = PolysAt() + offsetof(dtPoly, verts);
         std::swap(t[at], t[at + 2]);
         std::swap(t[at + 1], t[at + 3]);
       }},
      {"a polygon its own neighbour",
       [&](Bytes& t) { putU16(t, PolysAt() + offsetof(dtPoly, neis), 1); }},
      {"a neighbour that does not share the edge back",
       [&](Bytes& t) {
         // Found by fuzzing: Detour's ray walk went round between the two for ever.
         dtPoly first;
         std::memcpy(&first, &t[PolysAt()], sizeof first);
         for (int e = 0; e < first.vertCount; ++e) {
           if (first.neis[e] != 0) {
             const auto other = static_cast<unsigned short>(first.neis[e] % header.polyCount + 1);
             putU16(t, PolysAt() + offsetof(dtPoly, neis) + 2 * size_t(e), other);
             break;
           }
         }
       }},
      {"a polygon of seven corners",
       [&](Bytes& t) { t[PolysAt() + offsetof(dtPoly, vertCount)] = 7; }},
      {"a detail mesh past the detail triangles",
       [&](Bytes& t) {
         putInt(t, DetailMeshesAt() + offsetof(dtPolyDetail, triBase), header.detailTriCount);
       }},
      {"a polygon whose detail triangles miss its outline",
       [&](Bytes& t) {
         dtPolyDetail detail;
         std::memcpy(&detail, &t[DetailMeshesAt()], sizeof detail);
         for (unsigned i = 0; i < detail.triCount; ++i)
           t[DetailTrisAt() + 4 * (detail.triBase + i) + 3] = 0;
       }},
      {"a search-tree leaf past the polygons",
       [&](Bytes& t) { putInt(t, BvTreeAt() + offsetof(dtBVNode, i), header.polyCount); }},
      {"a search-tree escape past the end",
       [&](Bytes& t) { putInt(t, BvTreeAt() + offsetof(dtBVNode, i), -(header.bvNodeCount + 1)); }},
      {"the most negative escape",
       [&](Bytes& t) {
         putInt(t, BvTreeAt() + offsetof(dtBVNode, i), std::numeric_limits<int>::min());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes t = tile;
    c.edit(t);
    const NavMeshFile::Contents contents = Decode(t);
    EXPECT_EQ(contents.status, NavMeshFile::Contents::Status::kBroken);
    EXPECT_FALSE(contents.problem.empty());
  }
  // Found by fuzzing: tiles on which Detour's nearest point on a polygon read through null, and
  // one on which its ray walk never ended.
  const char* testData = std::getenv("ORBEL_TEST_DATA");
  for (const char* name : {"detail-off-outline.bin", "vertex-far-out.bin", "ray-walk-loop.bin"}) {
    const fs::path found =
        fs::path(testData != nullptr ? testData : "tests/data") / "fuzz" / "nav_tile" / name;
    const Bytes bytes = ReadAll(found);
    ASSERT_FALSE(bytes.empty()) << found;
    EXPECT_FALSE(NavTileCheck::Problem(bytes).empty()) << name;
  }

  // A sound tile of other inputs is stale, not broken.
  NavDigest::Value other = inputs;
  other[0] ^= 1;
  file = NavMeshFile::Encode(other, tile);
  EXPECT_EQ(NavMeshFile::Decode(file, inputs).status, NavMeshFile::Contents::Status::kStale);
}

TEST(NavDigestTest, MatchesSha256AndIgnoresHowTheBytesAreSplit) {
  auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  const std::string million(1'000'000, 'a');
  const struct {
    std::string text;
    std::string sha256;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 8) + " (" + std::to_string(c.text.size()) + " bytes)");
    EXPECT_EQ(NavDigest::Hex(NavDigest::Of(bytes(c.text))), c.sha256);
    // The same bytes in pieces of every size up to two blocks, and one digest after another.
    NavDigest digest;
    for (size_t piece = 1, at = 0; at < c.text.size(); piece = piece % 130 + 1) {
      const size_t n = std::min(piece, c.text.size() - at);
      digest.Add(bytes(c.text).subspan(at, n));
      at += n;
    }
    EXPECT_EQ(NavDigest::Hex(digest.Finish()), c.sha256);
    digest.Add(bytes(c.text));
    EXPECT_EQ(NavDigest::Hex(digest.Finish(), 16), c.sha256.substr(0, 16));
  }
}

}  // namespace
}  // namespace eng
