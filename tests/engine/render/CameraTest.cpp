#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// -1, 0 or +1 as the value is clearly below, at or above the screen centre.
int Side(float value, float centre) {
  if (value > centre + 0.5f)
    return 1;
  if (value < centre - 0.5f)
    return -1;
  return std::abs(value - centre) < 0.01f ? 0 : 99;
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    cameraObject.SetTag("MainCamera");
    engine.RunFrame(1 / 60.f);
  }

  Engine engine;
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
};

TEST_F(CameraTest, WorldToScreenPlacesPointsAroundTheCentre) {
  struct Case {
    const char* what;
    glm::vec3 world;
    int sideX;  // -1 left of centre, 0 on it, +1 right of it
    int sideY;  // -1 below, 0 on it, +1 above
    float depth;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 0, 0, 10},  {"right", {3, 0, 10}, 1, 0, 10},
      {"left", {-3, 0, 10}, -1, 0, 10}, {"above", {0, 2, 5}, 0, 1, 5},
      {"below", {0, -2, 5}, 0, -1, 5},  {"behind", {0, 0, -4}, 0, 0, -4},
  };
  for (const Case& c : cases) {
    const glm::vec3 s = camera.WorldToScreenPoint(c.world);
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(s.z, c.depth, 1e-3f);
    EXPECT_EQ(Side(s.x, 640.0f), c.sideX) << s.x;
    EXPECT_EQ(Side(s.y, 360.0f), c.sideY) << s.y;
  }
}

TEST_F(CameraTest, TopEdgeOfTheFieldOfViewIsTheTopOfTheScreen) {
  // Half the vertical field of view (30 degrees) up at depth 10 reaches the top row.
  const float up = 10.0f * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(camera.WorldToScreenPoint({0, up, 10}).y, 720.0f, 0.05f);
  // Horizontally the aspect widens it: the right edge is up * 16/9 out.
  EXPECT_NEAR(camera.WorldToScreenPoint({up * 1280.0f / 720.0f, 0, 10}).x, 1280.0f, 0.05f);

  engine.render().SetScreenSize(800, 800);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint({up, 0, 10}).x, 800.0f, 0.05f);
}

TEST_F(CameraTest, FollowsItsTransform) {
  cameraObject.transform().SetPosition({5, 1, 0});
  cameraObject.transform().SetEulerAngles({0, 90, 0});  // now looking along +X
  const glm::vec3 ahead = camera.WorldToScreenPoint({15, 1, 0});
  EXPECT_NEAR(ahead.x, 640.0f, 1e-2f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
  // +Z is now on the camera's left.
  EXPECT_LT(camera.WorldToScreenPoint({15, 1, 3}).x, 640.0f);
  EXPECT_NEAR(glm::length(camera.forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointToRayInvertsWorldToScreen) {
  cameraObject.transform().SetPosition({1, 2, 3});
  cameraObject.transform().SetEulerAngles({10, 40, 0});

  const Ray centre = camera.ScreenPointToRay({640, 360});
  EXPECT_NEAR(glm::length(centre.direction - camera.forward()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(centre.origin - glm::vec3(1, 2, 3), camera.forward()), 0.3f, 1e-4f);

  const glm::vec2 pixels[] = {{0, 0}, {1280, 720}, {100, 600}, {900, 50}};
  for (const glm::vec2& p : pixels) {
    const Ray ray = camera.ScreenPointToRay(p);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const glm::vec3 back = camera.WorldToScreenPoint(ray.GetPoint(7.0f));
    EXPECT_NEAR(back.x, p.x, 0.05f) << p.x << "," << p.y;
    EXPECT_NEAR(back.y, p.y, 0.05f) << p.x << "," << p.y;
    EXPECT_GT(back.z, 0.0f);
  }
}

TEST_F(CameraTest, MatricesMapTheViewIntoGlClipSpace) {
  cameraObject.transform().SetPosition({0, 1, -2});
  const glm::mat4 vp = camera.viewProjectionMatrix();
  auto ndc = [&](const glm::vec3& p) {
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
  };
  // Near and far planes at GL's -1 and +1 depth.
  EXPECT_NEAR(ndc({0, 1, -2 + 0.3f}).z, -1.0f, 1e-3f);
  EXPECT_NEAR(ndc({0, 1, -2 + 1000.0f}).z, 1.0f, 1e-3f);
  // Right of the camera is +X in clip space, up is +Y: the picture is not mirrored.
  EXPECT_GT(ndc({1, 1, 8}).x, 0.0f);
  EXPECT_GT(ndc({0, 2, 8}).y, 0.0f);
  // Eye space is GL's: the camera looks down -Z.
  EXPECT_LT((camera.viewMatrix() * glm::vec4(0, 1, 8, 1)).z, 0.0f);

  // Winding: a triangle facing the camera, listed so that cross(b - a, c - a) points away from
  // the camera (into the surface), comes out counter-clockwise in GL window coordinates.
  const glm::vec3 a(0, 1, 5), b(1, 1, 5), c(0, 2, 5);
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), camera.forward()), 0.0f);
  const glm::vec2 sa(ndc(a)), sb(ndc(b)), sc(ndc(c));
  const float signedArea = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
  EXPECT_GT(signedArea, 0.0f);
}

TEST(MainCameraTest, PrefersTheTaggedCameraElseTheFirstEnabled) {
  Engine engine;
  EXPECT_EQ(engine.render().mainCamera(), nullptr);

  auto& first = engine.CreateObject("Overlay Camera").AddComponent<Camera>();
  auto& mainObject = engine.CreateObject("Main Camera");
  mainObject.SetTag("MainCamera");
  auto& tagged = mainObject.AddComponent<Camera>();
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(engine.render().mainCamera(), &tagged);

  tagged.SetEnabled(false);
  EXPECT_EQ(engine.render().mainCamera(), &first);
  tagged.SetEnabled(true);
  EXPECT_EQ(engine.render().mainCamera(), &tagged);

  mainObject.SetActive(false);
  EXPECT_EQ(engine.render().mainCamera(), &first);
  mainObject.SetActive(true);

  // Destroyed cameras drop out at the end of the frame.
  engine.Destroy(mainObject);
  engine.RunFrame(1 / 60.f);
  EXPECT_EQ(engine.render().mainCamera(), &first);
}

TEST(MainCameraTest, CamerasByDepthDrawLowestFirst) {
  Engine engine;
  auto& a = engine.CreateObject("a").AddComponent<Camera>();
  auto& b = engine.CreateObject("b").AddComponent<Camera>();
  auto& c = engine.CreateObject("c").AddComponent<Camera>();
  a.depth = 1;
  b.depth = -1;
  c.depth = 1;
  const std::vector<Camera*> order = engine.render().CamerasByDepth();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &b);
  EXPECT_EQ(order[1], &a);  // ties keep the order they were enabled in
  EXPECT_EQ(order[2], &c);
}

TEST(RenderSettingsTest, ScreenSizeAndSleepTimeoutAreTheDevicesScreen) {
  Engine engine;
  RenderSystem& render = engine.render();
  auto& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
  EXPECT_EQ(render.screenWidth(), 1280);
  EXPECT_EQ(render.screenHeight(), 720);

  // A window resize arrives through the devices' screen.
  engine.devices().screen().width = 600;
  engine.devices().screen().height = 800;
  EXPECT_EQ(camera.pixelWidth(), 600);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);

  // A minimised window must not make the cameras divide by zero.
  render.SetScreenSize(0, -5);
  EXPECT_EQ(render.screenWidth(), 1);
  EXPECT_EQ(render.screenHeight(), 1);
  engine.devices().screen().height = 0;
  EXPECT_EQ(render.screenHeight(), 1);

  render.SetSleepTimeout(RenderSystem::kSleepNever);
  EXPECT_EQ(render.sleepTimeout(), -1);
  EXPECT_EQ(engine.devices().screen().sleepTimeout, -1);
  render.SetSleepTimeout(30);
  EXPECT_EQ(render.sleepTimeout(), 30);
}

}  // namespace
}  // namespace eng
