// The visual demo scene: what it shows through the GL renderer, and that its player, figure
// and orb behave (those parts need no window).

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Devices.h"
#include "engine/platform/HeadlessDeviceSource.h"
#include "scenes/VisualDemo.h"

namespace eng::test {
namespace {

using RenderVisualDemo = RenderFixture;

TEST_F(RenderVisualDemo, ShowsTexturedRoomsAndTheTitle) {
  orbel::RegisterVisualDemo(engine.scenes());
  ASSERT_TRUE(engine.LoadSceneNow(orbel::kVisualDemoScene));
  engine.render().settings().flickerAmount = 0.0f;
  for (int i = 0; i < 3; ++i)
    Frame();
  EXPECT_GT(renderer.lastFrame().instances, 10) << "walls, floor, ceiling in view";

  // Straight ahead is the tiled wall between the first two rooms, lit and hardly fogged.
  const glm::ivec3 ahead = Centre();
  EXPECT_GT(ahead.g, ahead.r) << ahead.r << "," << ahead.g << "," << ahead.b;
  EXPECT_GT(ahead.g, 25);
  // The side walls are brick: red.
  const glm::ivec3 side = At(8, readHeight / 2);
  EXPECT_GT(side.r, side.g + 20) << side.r << "," << side.g << "," << side.b;

  // The title, top left: it changes the picture there, and only there.
  const std::vector<std::uint8_t> withTitle = pixels;
  GameObject* title = engine.Find("Title");
  ASSERT_NE(title, nullptr);
  title->SetActive(false);
  Frame();
  int changedInTitle = 0;
  int changedElsewhere = 0;
  for (int y = 0; y < readHeight; ++y) {
    for (int x = 0; x < readWidth; ++x) {
      const size_t i = static_cast<size_t>((y * readWidth + x) * 4);
      if (std::abs(int(withTitle[i]) - int(pixels[i])) < 40)
        continue;
      // Rows run top down here: the title sits within 20 pixels of the top, left of 200.
      (y < 20 && x < 200 ? changedInTitle : changedElsewhere) += 1;
    }
  }
  EXPECT_GT(changedInTitle, 30);
  EXPECT_EQ(changedElsewhere, 0);
}

TEST(VisualDemoScene, WallsStopThePlayerAndTheFigureFacesIt) {
  Engine engine;
  orbel::RegisterVisualDemo(engine.scenes());
  ASSERT_TRUE(engine.LoadSceneNow(orbel::kVisualDemoScene));
  GameObject* player = engine.Find("Player");
  GameObject* figure = engine.Find("Figure");
  GameObject* orb = engine.Find("Humming Orb");
  ASSERT_TRUE(player && figure && orb);
  const glm::vec3 start = player->transform().position();

  // Holding W walks straight at the wall between the first two rooms (z = 10).
  engine.devices().headless()->PressKey(KeyCode::kW);
  for (int i = 0; i < 240; ++i)
    engine.RunFrame(1.0f / 60.0f);
  const glm::vec3 end = player->transform().position();
  EXPECT_GT(end.z, start.z + 5.0f) << "it walked";
  EXPECT_LT(end.z, 10.0f - 0.3f) << "but not through the wall";
  EXPECT_NEAR(end.x, start.x, 0.05f);
  EXPECT_GT(end.y, -0.1f) << "and not through the floor";

  // The figure's front (its -Z side) faces the player.
  glm::vec3 toPlayer = player->transform().position() - figure->transform().position();
  toPlayer.y = 0.0f;
  EXPECT_GT(glm::dot(-figure->transform().forward(), glm::normalize(toPlayer)), 0.99f);

  // The orb hums and circles the middle room.
  EXPECT_TRUE(orb->GetComponent<AudioSource>()->isPlaying());
  const glm::vec3 a = orb->transform().position();
  for (int i = 0; i < 30; ++i)
    engine.RunFrame(1.0f / 60.0f);
  const glm::vec3 b = orb->transform().position();
  EXPECT_GT(glm::distance(a, b), 1.0f);
  EXPECT_NEAR(glm::distance(glm::vec2(b.x, b.z), glm::vec2(0.0f, 15.0f)), 3.0f, 0.01f);
}

}  // namespace
}  // namespace eng::test
