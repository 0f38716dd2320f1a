/*
 * Checks when a renderer counts as visible, where its world bounds lie and how its material is
 * shared. The visibility tests share a fixture holding one engine and one tagged main camera at
 * the origin looking along +Z. They place boxes, then turn, disable or destroy objects and ask
 * again. The bounds and material tests build their own engine and need no camera.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    engine.RunFrame(1 / 60.f);
  }

  MeshRenderer& BoxAt(const glm::vec3& position) {
    GameObject& o = engine.CreateObject("Box");
    o.transform().SetPosition(position);
    return o.AddComponent<MeshRenderer>();
  }

  // Declared before cameraObject, whose initializer calls it; members are built in declaration
  // order.
  Engine engine;
  GameObject& cameraObject = engine.CreateObject("Main Camera");
};

TEST_F(VisibilityTest, BoxesAgainstTheMainCamerasView) {
  struct Case {
    const char* what;
    glm::vec3 position;
    bool visible;
  };
  // 60 degrees vertical at 16:9 is about 91.5 degrees across: at depth 10 the side planes are
  // 10.3 units out, the top 5.8 units up.
  const Case cases[] = {
      {"in front", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"outside the right plane", {14, 0, 10}, false},
      {"outside the left plane", {-14, 0, 10}, false},
      {"poking in past the right plane", {10.6f, 0, 10}, true},
      {"above the top plane", {0, 8, 10}, false},
      {"nearer than the near plane", {0, 0, -0.6f}, false},
      {"beyond the far plane", {0, 0, 1002}, false},
  };
  for (const Case& c : cases) {
    // Boxes from earlier cases stay in the scene, since each is asked only about itself. The one
    // at x = 10.6 has its centre about 0.3 outside the side plane (10.26 at depth 10) yet counts
    // as visible, so extents matter, not just centres.
    EXPECT_EQ(BoxAt(c.position).isVisible(), c.visible) << c.what;
  }
}

TEST_F(VisibilityTest, TurningTheCameraBringsABoxIntoView) {
  MeshRenderer& behind = BoxAt({0, 0, -10});
  MeshRenderer& side = BoxAt({20, 0, 0});
  EXPECT_FALSE(behind.isVisible());
  EXPECT_FALSE(side.isVisible());

  // No frame runs after the turn, so the answer has to come from the camera's current transform.
  cameraObject.transform().SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(behind.isVisible());
  EXPECT_FALSE(side.isVisible());

  cameraObject.transform().SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(side.isVisible());
  EXPECT_FALSE(behind.isVisible());
}

TEST_F(VisibilityTest, HiddenRenderersAndMissingCamerasAreNotVisible) {
  MeshRenderer& box = BoxAt({0, 0, 10});
  ASSERT_TRUE(box.isVisible());
  // Each switch is turned back on before the next is tried, so every false has a single cause.
  box.SetEnabled(false);
  EXPECT_FALSE(box.isVisible());
  box.SetEnabled(true);
  box.gameObject().SetActive(false);
  EXPECT_FALSE(box.isVisible());
  box.gameObject().SetActive(true);

  cameraObject.SetActive(false);
  EXPECT_EQ(engine.render().mainCamera(), nullptr);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(VisibilityTest, ActiveRenderersListsOnlyEnabledOnes) {
  MeshRenderer& a = BoxAt({0, 0, 10});
  MeshRenderer& b = BoxAt({0, 0, 20});
  b.SetEnabled(false);
  EXPECT_EQ(engine.render().ActiveRenderers(), std::vector<Renderer*>{&a});
  engine.Destroy(a.gameObject());
  b.SetEnabled(true);
  // Destruction takes effect at the end of a frame, so the list is read only after one has run.
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(engine.render().ActiveRenderers(), std::vector<Renderer*>{&b});
}

TEST(RendererBoundsTest, BoxAndQuadFollowTheTransform) {
  Engine engine;
  GameObject& o = engine.CreateObject("Wall");
  auto& box = o.AddComponent<MeshRenderer>();
  box.size = {2, 4, 6};
  o.transform().SetPosition({1, 2, 3});
  o.transform().SetLocalScale({2, 1, 1});
  ExpectNear(box.bounds().center, {1, 2, 3});
  // Half of size times scale: (2*2, 4*1, 6*1) / 2 = (2, 2, 3).
  ExpectNear(box.bounds().extents, {2, 2, 3});

  // A quarter turn about Y swaps the X and Z extents.
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(box.bounds().extents, {3, 2, 2});

  box.mesh = MeshKind::kQuad;
  // A quad ignores size.z: its flat axis, Z before the quarter turn, now lies along X and gives
  // the 0.
  ExpectNear(box.bounds().extents, {0, 2, 2});
}

TEST(RendererBoundsTest, SpriteSizeComesFromPixelsPerUnitAndPivot) {
  Engine engine;
  GameObject& o = engine.CreateObject("Character");
  auto& renderer = o.AddComponent<SpriteRenderer>();
  EXPECT_EQ(renderer.size(), glm::vec2(0.0f));

  auto texture = std::make_shared<Texture>(200, 400, std::vector<std::uint8_t>(200 * 400 * 4));
  renderer.sprite = Sprite::FromTexture(texture, 100.0f);
  EXPECT_EQ(renderer.size(), glm::vec2(2.0f, 4.0f));
  ExpectNear(renderer.bounds().center, {0, 0, 0});

  // A pivot at the feet puts the picture above the object's position.
  renderer.sprite->pivot = {0.25f, 0.0f};
  // The pivot is a fraction of the sprite: 0.25 of 2 units leaves 0.5 to the left and 1.5 to the
  // right, so the centre is at x = 0.5.
  ExpectNear(renderer.bounds().center, {0.5f, 2.0f, 0});
  // Flipping mirrors about the pivot, not the picture's middle, so the centre changes sides while
  // the extents stay.
  renderer.flipX = true;
  ExpectNear(renderer.bounds().center, {-0.5f, 2.0f, 0});
  ExpectNear(renderer.bounds().extents, {1, 2, 0});
}

TEST(RendererMaterialTest, SharedMaterialIsTheSameAsMaterial) {
  Engine engine;
  auto& renderer = engine.CreateObject("Door").AddComponent<MeshRenderer>();
  auto open = Material::Make("open", Texture::Solid(0, 255, 0));
  renderer.SetSharedMaterial(open);
  // Compares pointers: both accessors must give the very object passed in, not a copy.
  EXPECT_EQ(renderer.material, open);
  EXPECT_EQ(renderer.sharedMaterial(), open);
  EXPECT_EQ(renderer.material->color, glm::vec4(1.0f));
  EXPECT_EQ(renderer.material->tiling, glm::vec2(1.0f));
}

}  // namespace
}  // namespace eng
