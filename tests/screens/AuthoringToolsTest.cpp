// The spinner and the scene-authoring helpers.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "ScreensWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/RemoveAll.h"
#include "screens/RenderersEnables.h"
#include "screens/Rotate.h"

namespace orbel::test {
namespace {

// Checks three components by what they leave behind in a small engine world: a spinner's rotation
// after a few frames, which renderers are switched off and on again, and which components survive
// a removal. The spinner tests build a bare object, while the other two share one small tree with
// an inactive branch that the tools must leave alone. Each test makes its own world, so nothing
// carries over from one to the next.
TEST(Spinner, TurnsOnRealTimeEvenWhenTheGameIsStopped) {
  ScreensWorld world;
  eng::GameObject& spinner = world.engine.CreateObject("Spinner");
  spinner.AddComponent<Rotate>();
  world.engine.time().SetTimeScale(0.0f);
  world.Frames(4);  // 0.5 s of real time
  const glm::quat expected = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 0, 1));
  // A quaternion and its negative stand for the same rotation, so the dot product is compared
  // without its sign; 1 means equal. Thirty degrees in half a second makes 60 degrees a second.
  EXPECT_NEAR(std::abs(glm::dot(spinner.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

TEST(Spinner, TurnsAboutItsOwnForwardAxis) {
  ScreensWorld world;
  eng::GameObject& spinner = world.engine.CreateObject("Spinner");
  spinner.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  const glm::vec3 forward = spinner.transform().forward();
  spinner.AddComponent<Rotate>();
  world.Frames(8);
  // After 8 frames, 1 s, the spinner has turned 60 degrees. Had it turned about the world's z
  // axis, its sideways forward vector would have moved a distance of 1.
  EXPECT_NEAR(glm::distance(spinner.transform().forward(), forward), 0.0f, 1e-5f)
      << "the forward axis stays put";
}

/// An object with a child and an inactive child, each carrying a renderer and a sound.
struct Decorated {
  explicit Decorated(eng::Engine& engine)
      : root(engine.CreateObject("Root")),
        child(engine.CreateObject("Child")),
        hidden(engine.CreateObject("Hidden")) {
    child.transform().SetParent(&root.transform());
    hidden.transform().SetParent(&root.transform());
    for (eng::GameObject* o : {&root, &child, &hidden}) {
      o->AddComponent<eng::BoxCollider>();
      o->AddComponent<eng::MeshRenderer>();
      o->AddComponent<eng::AudioSource>();
    }
    root.AddComponent<eng::SpriteRenderer>();
    // Comes last, so the hidden object is furnished like the child and differs only in being
    // inactive.
    hidden.SetActive(false);
  }
  eng::GameObject& root;
  eng::GameObject& child;
  eng::GameObject& hidden;
};

TEST(RenderersEnables, SwitchesTheRenderersOfTheActiveTree) {
  ScreensWorld world;
  Decorated d(world.engine);
  auto& tool = d.root.AddComponent<RenderersEnables>();
  tool.Disable();
  EXPECT_FALSE(d.root.GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_FALSE(d.root.GetComponent<eng::SpriteRenderer>()->enabled());
  EXPECT_FALSE(d.child.GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_TRUE(d.hidden.GetComponent<eng::MeshRenderer>()->enabled()) << "inactive: left alone";
  EXPECT_TRUE(d.root.GetComponent<eng::AudioSource>()->enabled()) << "not a renderer";
  tool.Enable();
  EXPECT_TRUE(d.root.GetComponent<eng::SpriteRenderer>()->enabled());
  EXPECT_TRUE(d.child.GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_EQ(RenderersEnables::EditorButtons().size(), 2u);
}

TEST(RemoveAll, LeavesOnlyPlacementsAndColliders) {
  ScreensWorld world;
  Decorated d(world.engine);
  d.root.AddComponent<eng::RectTransform>();
  d.root.AddComponent<RemoveAll>().Remove();
  // The components are looked up after a frame has run, so a removal put off until the end of the
  // frame counts as well.
  world.Frames(1);
  for (eng::GameObject* o : {&d.root, &d.child}) {
    SCOPED_TRACE(o->name());
    EXPECT_NE(o->GetComponent<eng::BoxCollider>(), nullptr);
    EXPECT_EQ(o->GetComponent<eng::MeshRenderer>(), nullptr);
    EXPECT_EQ(o->GetComponent<eng::AudioSource>(), nullptr);
  }
  EXPECT_NE(d.root.GetComponent<eng::RectTransform>(), nullptr);
  EXPECT_EQ(d.root.GetComponent<RemoveAll>(), nullptr);
  EXPECT_NE(d.hidden.GetComponent<eng::MeshRenderer>(), nullptr) << "inactive: left alone";
}

}  // namespace
}  // namespace orbel::test
