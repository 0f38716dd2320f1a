// The GL renderer's 3D pass read back from an offscreen window: geometry and winding, textures,
// see-through surfaces, sprites, fog, light and batching.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "engine/render/SpriteRenderer.h"

namespace eng::test {
namespace {

using RenderScene = RenderFixture;

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};

/// An 8 x 8 texture with a 4 x 4 block of each colour: top left, top right, bottom left,
/// bottom right (rows run top to bottom).
std::shared_ptr<Texture> Quadrants(glm::u8vec4 tl, glm::u8vec4 tr, glm::u8vec4 bl, glm::u8vec4 br) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const glm::u8vec4 c = y < 4 ? (x < 4 ? tl : tr) : (x < 4 ? bl : br);
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return std::make_shared<Texture>(8, 8, std::move(rgba), "quadrants");
}

TEST_F(RenderScene, QuadInFrontShowsItsColourAndTheClearColourAround) {
  MakeCamera({0, 0, 0}, {0, 0, 1}, {0.2f, 0.4f, 0.6f, 1.0f});
  MakeMesh(MeshKind::kQuad, {0, 0, 5}, {2, 2, 1}, Unlit(kRed));
  Frame();
  EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
  EXPECT_TRUE(Near(At(2, 2), {51, 102, 153}));
  EXPECT_EQ(renderer.lastFrame().cameras, 1);
}

TEST_F(RenderScene, QuadIsOneSidedAndFacesMinusZ) {
  struct Case {
    float yaw;  // [degrees] turn of the quad
    bool seen;
  };
  for (const Case c : {Case{0, true}, Case{180, false}, Case{30, true}}) {
    SCOPED_TRACE(c.yaw);
    MakeCamera();
    auto& quad = MakeMesh(MeshKind::kQuad, {0, 0, 5}, {2, 2, 1}, Unlit(kRed));
    quad.transform().SetEulerAngles({0, c.yaw, 0});
    Frame();
    EXPECT_EQ(Near(Centre(), {255, 0, 0}), c.seen);
    for (GameObject* o : engine.activeScene().RootObjects())
      engine.Destroy(*o);
    engine.RunFrame(0.0f);
  }
}

TEST_F(RenderScene, BoxIsSolidFromEverySide) {
  // Each face must wind so that it faces out; a wrong one shows the far inside face or nothing.
  const glm::vec3 directions[] = {{0, 0, 1},  {0, 0, -1},     {1, 0, 0},
                                  {-1, 0, 0}, {0, 1, 0.001f}, {0, -1, 0.001f}};
  for (const glm::vec3 dir : directions) {
    SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
    MakeCamera(-4.0f * dir, dir);
    MakeMesh(MeshKind::kBox, {0, 0, 0}, {1, 1, 1}, Unlit(kGreen));
    // A red two-sided sprite inside the box: it shows if the near face is culled.
    GameObject& inside = engine.CreateObject("Inside");
    inside.transform().LookAt(dir);
    auto& sprite = inside.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::FromTexture(Texture::Solid(255, 0, 0), 2.0f);
    sprite.material = Unlit(glm::vec4(1.0f));
    Frame();
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
    for (GameObject* o : engine.activeScene().RootObjects())
      engine.Destroy(*o);
    engine.RunFrame(0.0f);
  }
}

TEST_F(RenderScene, TextureIsUprightUnmirroredAndReuploadedWhenChanged) {
  MakeCamera();
  auto texture =
      Quadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255});
  // A 2 x 2 quad at the distance where it fills the middle of the view.
  MakeMesh(MeshKind::kQuad, {0, 0, 3}, {2, 2, 1}, Unlit(glm::vec4(1.0f), texture));
  Frame();
  const int cx = readWidth / 2;
  const int cy = readHeight / 2;
  const int d = 20;
  EXPECT_TRUE(Near(At(cx - d, cy + d), {255, 0, 0})) << "top left";
  EXPECT_TRUE(Near(At(cx + d, cy + d), {0, 255, 0})) << "top right";
  EXPECT_TRUE(Near(At(cx - d, cy - d), {0, 0, 255})) << "bottom left";
  EXPECT_TRUE(Near(At(cx + d, cy - d), {255, 255, 255})) << "bottom right";

  const std::uint64_t uploads = renderer.textures().uploads();
  Frame();
  EXPECT_EQ(renderer.textures().uploads(), uploads) << "an unchanged texture is not sent again";
  std::vector<std::uint8_t> yellow;
  for (int i = 0; i < 16; ++i)
    yellow.insert(yellow.end(), {255, 255, 0, 255});
  texture->SetPixels(4, 4, yellow);
  Frame();
  EXPECT_EQ(renderer.textures().uploads(), uploads + 1);
  EXPECT_TRUE(Near(At(cx - d, cy + d), {255, 255, 0}));
}

TEST_F(RenderScene, TilingAndOffsetMoveTheTexture) {
  MakeCamera();
  auto texture = Quadrants({255, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 0, 255},
                           {0, 255, 0, 255});  // left half red, right half green
  auto material = Unlit(glm::vec4(1.0f), texture);
  material->offset = {0.5f, 0.0f};  // shifted by half: green now on the left
  MakeMesh(MeshKind::kQuad, {0, 0, 3}, {2, 2, 1}, material);
  Frame();
  const int cx = readWidth / 2;
  const int cy = readHeight / 2;
  EXPECT_TRUE(Near(At(cx - 20, cy), {0, 255, 0}));
  EXPECT_TRUE(Near(At(cx + 20, cy), {255, 0, 0}));
}

TEST_F(RenderScene, SeeThroughSurfacesBlendOverOpaqueOnesWhateverTheOrder) {
  MakeCamera();
  // Made first, so it comes first among the renderers; it must still be drawn after the wall.
  MakeMesh(MeshKind::kQuad, {0, 0, 3}, {1, 1, 1}, Unlit({1, 0, 0, 0.5f}));
  MakeMesh(MeshKind::kQuad, {0, 0, 6}, {10, 10, 1}, Unlit(kGreen));
  Frame();
  EXPECT_TRUE(Near(Centre(), {128, 127, 0}, 4));
}

TEST_F(RenderScene, SpriteCutsOutClearPixelsAndShowsFromBothSides) {
  MakeCamera();
  MakeMesh(MeshKind::kQuad, {0, 0, 8}, {20, 20, 1}, Unlit(kBlue));
  GameObject& o = engine.CreateObject("Sprite");
  o.transform().SetPosition({0, 0, 3});
  auto& sprite = o.AddComponent<SpriteRenderer>();
  // Left half clear, right half magenta: 8 x 8 pixels at 4 pixels per unit is 2 x 2 units.
  sprite.sprite = Sprite::FromTexture(
      Quadrants({0, 0, 0, 0}, {255, 0, 255, 255}, {0, 0, 0, 0}, {255, 0, 255, 255}), 4.0f);
  sprite.material = Unlit(glm::vec4(1.0f));
  Frame();
  const int cx2 = readWidth / 2;
  const int cy = readHeight / 2;
  EXPECT_TRUE(Near(At(cx2 - 20, cy), {0, 0, 255})) << "clear half shows the wall behind";
  EXPECT_TRUE(Near(At(cx2 + 20, cy), {255, 0, 255}));
  // Turned round it is seen from behind, mirrored.
  o.transform().SetEulerAngles({0, 180, 0});
  Frame();
  EXPECT_TRUE(Near(At(cx2 - 20, cy), {255, 0, 255}));
  EXPECT_TRUE(Near(At(cx2 + 20, cy), {0, 0, 255}));
  // flipX mirrors it back.
  sprite.flipX = true;
  Frame();
  EXPECT_TRUE(Near(At(cx2 - 20, cy), {0, 0, 255}));
}

TEST_F(RenderScene, FogDarkensFarWallsButNotUnlitOnes) {
  RenderSettings& s = engine.render().settings();
  s.fog = true;
  s.fogColor = glm::vec3(0.0f);
  s.fogStart = 2.0f;
  s.fogEnd = 30.0f;
  s.lightRange = 1000.0f;  // light alike near and far, so only fog tells them apart
  MakeCamera();
  auto lit = Material::Make("white", nullptr, glm::vec4(1.0f));
  // Same size on screen: the far one is five times larger and five times further.
  MakeMesh(MeshKind::kQuad, {-1.0f, 0, 4}, {1.6f, 1.6f, 1}, lit);
  MakeMesh(MeshKind::kQuad, {5.0f, 0, 20}, {8, 8, 1}, lit);
  Frame();
  const int cy = readHeight / 2;
  const glm::ivec3 nearWall = At(readWidth / 2 - 40, cy);
  const glm::ivec3 farWall = At(readWidth / 2 + 40, cy);
  EXPECT_GT(nearWall.g, 60);
  EXPECT_LT(farWall.g, nearWall.g / 2) << "near " << nearWall.g << " far " << farWall.g;

  s.fog = false;
  Frame();
  EXPECT_GT(At(readWidth / 2 + 40, cy).g, farWall.g + 40) << "without fog the far wall is bright";

  // Unlit: neither fog nor light changes it.
  s.fog = true;
  for (GameObject* o : engine.activeScene().RootObjects()) {
    if (auto* m = o->GetComponent<MeshRenderer>())
      m->material = Unlit({0.5f, 0.5f, 0.5f, 1});
  }
  Frame();
  EXPECT_TRUE(Near(At(readWidth / 2 + 40, cy), {128, 128, 128}, 2));
}

TEST_F(RenderScene, CameraLightFadesWithDistanceAndFlickers) {
  RenderSettings& s = engine.render().settings();
  s.fog = false;
  s.ambientColor = glm::vec3(0.0f);
  s.lightColor = glm::vec3(1.0f);
  s.lightRange = 10.0f;
  MakeCamera();
  auto& wall = MakeMesh(MeshKind::kQuad, {0, 0, 2}, {20, 20, 1},
                        Material::Make("white", nullptr, glm::vec4(1.0f)));
  Frame();
  const int nearLight = Centre().r;
  wall.transform().SetPosition({0, 0, 8});
  Frame();
  const int farLight = Centre().r;
  EXPECT_GT(nearLight, 150);
  EXPECT_LT(farLight, nearLight / 4);
  wall.transform().SetPosition({0, 0, 12});  // beyond the light's range only ambient remains
  Frame();
  EXPECT_TRUE(Near(Centre(), {0, 0, 0}, 1));

  // With flicker the brightness moves over time but never above the steady light.
  wall.transform().SetPosition({0, 0, 2});
  s.flickerAmount = 0.5f;
  int lowest = 255;
  int highest = 0;
  for (int i = 0; i < 30; ++i) {
    Frame(0.037f);
    lowest = std::min(lowest, Centre().r);
    highest = std::max(highest, Centre().r);
  }
  EXPECT_LE(highest, nearLight + 1);
  EXPECT_GT(highest - lowest, 10);
}

TEST_F(RenderScene, BoxesShareOneDrawPerTexture) {
  MakeCamera({0, 0, -30});
  auto a = Material::Make("a", Texture::Solid(200, 50, 50));
  auto b = Material::Make("b", Texture::Solid(50, 200, 50));
  int made = 0;
  for (int x = -10; x < 10; ++x) {
    for (int y = -5; y < 5; ++y) {
      MakeMesh(MeshKind::kBox, {x, y, 0}, glm::vec3(0.5f), (x + y) % 2 == 0 ? a : b);
      // Materials with their own colour but the same texture still share the draw.
      ++made;
    }
  }
  auto tinted = Material::Make("a tinted", a->texture, {0.5f, 0.5f, 1.0f, 1.0f});
  MakeMesh(MeshKind::kBox, {0, 6, 0}, glm::vec3(0.5f), tinted);
  ++made;
  Frame();
  EXPECT_EQ(renderer.lastFrame().instances, made);
  EXPECT_EQ(renderer.lastFrame().sceneDraws, 2);
}

TEST_F(RenderScene, LaterCamerasDrawOverEarlierOnesAndTheMainOneClears) {
  auto& low = MakeCamera({0, 0, 0}, {0, 0, 1}, {0, 0, 1, 1});
  low.gameObject().SetTag("Untagged");
  low.depth = 0;
  auto& top = MakeCamera({100, 0, 0}, {0, 0, 1}, {1, 1, 0, 1});
  top.depth = 1;
  MakeMesh(MeshKind::kQuad, {0, 0, 5}, {1, 1, 1}, Unlit(kRed));         // seen by the low camera
  MakeMesh(MeshKind::kQuad, {100.3f, 0, 5}, {1, 1, 1}, Unlit(kGreen));  // by the top one
  Frame();
  EXPECT_EQ(renderer.lastFrame().cameras, 2);
  EXPECT_TRUE(Near(At(2, 2), {255, 255, 0})) << "cleared with the main camera's colour";
  // The top camera's quad sits a little to the right and covers the low one's on overlap.
  EXPECT_TRUE(Near(At(readWidth / 2 - 12, readHeight / 2), {255, 0, 0}));
  EXPECT_TRUE(Near(At(readWidth / 2 + 12, readHeight / 2), {0, 255, 0}));
}

}  // namespace
}  // namespace eng::test
