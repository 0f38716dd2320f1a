// The school through the GL renderer with its pictures: the teacher in view is a drawing, not a
// flat colour, standing out from the wall behind it.
#include <set>
#include <tuple>

#include "RenderTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/sdl/SdlImageDecoder.h"
#include "game/GameControllerScript.h"
#include "scenes/Sandbox.h"
#include "scenes/Screens.h"

namespace eng::test {
namespace {

using RenderSchool = RenderFixture;

TEST_F(RenderSchool, TheTeacherInViewIsAPicture) {
  engine.render().SetImageDecoder(SdlImageDecoder{});
  orbel::RegisterScreens(engine.scenes());
  orbel::RegisterSandbox(engine.scenes());
  ASSERT_TRUE(engine.LoadSceneNow(orbel::kSchoolScene));
  Frame();
  // The school turns; the teacher's touch is off and it is put in front of the player.
  auto* gc = engine.FindComponent<orbel::GameControllerScript>(true);
  ASSERT_NE(gc, nullptr);
  gc->debugMode = true;
  gc->ActivateSpoopMode();
  GameObject* orbel = engine.Find("Orbel");
  GameObject* camera = engine.Find("Main Camera");
  ASSERT_TRUE(orbel != nullptr && camera != nullptr);
  glm::vec3 ahead = camera->transform().forward();
  ahead.y = 0.0f;
  const glm::vec3 feet = camera->transform().position() * glm::vec3(1, 0, 1);
  ASSERT_TRUE(orbel->GetComponent<NavMeshAgent>()->Warp(feet + 6.0f * glm::normalize(ahead)));
  for (int i = 0; i < 3; ++i)
    Frame();
  const std::vector<std::uint8_t> withTeacher = pixels;

  orbel->SetActive(false);
  Frame();
  // Where the teacher stood, the picture changes; and what is there is many colours.
  int changed = 0;
  std::set<std::tuple<int, int, int>> colours;
  const int x0 = readWidth / 2 - 40, x1 = readWidth / 2 + 40;
  const int y0 = readHeight / 4, y1 = 3 * readHeight / 4;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const size_t i = static_cast<size_t>(((readHeight - 1 - y) * readWidth + x) * 4);
      const glm::ivec3 teacher{withTeacher[i], withTeacher[i + 1], withTeacher[i + 2]};
      const glm::ivec3 wall = At(x, y);
      const glm::ivec3 d = glm::abs(teacher - wall);
      if (d.x + d.y + d.z < 30)
        continue;
      ++changed;
      colours.insert({teacher.x / 8, teacher.y / 8, teacher.z / 8});
    }
  }
  EXPECT_GT(changed, (x1 - x0) * (y1 - y0) / 25) << "the teacher is not in view";
  EXPECT_GT(colours.size(), 40u) << "the teacher is a flat colour, not a picture";
}

}  // namespace
}  // namespace eng::test
