/*
 * Checks when the pointer is captured during play and when it is given back. LockSchool adds a
 * PointerLock to the school fixture and runs a frame, so the tests start in plain play with the
 * pointer held. They then change the game, the window focus or the lock itself, run frames and
 * read the cursor state.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/platform/Devices.h"
#include "game/SchoolFixture.h"
#include "input/PointerLock.h"

namespace orbel::test {
namespace {

struct LockSchool : School {
  PointerLock* lock = nullptr;

  LockSchool() {
    lock = &engine.CreateObject("PointerLock").AddComponent<PointerLock>();
    Frame();
  }
  const eng::Cursor& cursor() { return engine.devices().cursor(); }
  // Also checks on every call that visibility and the component's own flag agree with the cursor's
  // lock state.
  bool Locked() {
    const bool locked = cursor().lockState == eng::CursorLockMode::kLocked;
    EXPECT_EQ(cursor().visible, !locked);
    EXPECT_EQ(lock->locked, locked);
    return locked;
  }
};

TEST(PointerLockTest, HeldOnlyInPlainPlay) {
  LockSchool school;
  EXPECT_EQ(school.lock->gc.get(), school.gc);  // found through the registry
  struct Step {
    const char* state;
    std::function<void(LockSchool&)> enter;
    bool locked;
  };
  // The steps share one school and build on each other, so their order matters: "unpaused" presses
  // the same button again to undo "paused".
  const std::vector<Step> steps = {
      {"playing", [](LockSchool&) {}, true},
      {"paused", [](LockSchool& s) { s.Press("Pause"); }, false},
      {"unpaused", [](LockSchool& s) { s.Press("Pause"); }, true},
      {"quiz open", [](LockSchool& s) { s.gc->ActivateLearningGame(); }, false},
      {"quiz closed", [](LockSchool& s) { s.gc->DeactivateLearningGame(s.quiz); }, true},
      {"caught", [](LockSchool& s) { s.player->gameOver = true; }, false},
      {"continued", [](LockSchool& s) { s.gc->DoContinue(); }, true},
      {"window left", [](LockSchool& s) { s.engine.application().SetFocused(false); }, false},
      {"window back", [](LockSchool& s) { s.engine.application().SetFocused(true); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.state);
    step.enter(school);
    school.Frame();
    EXPECT_EQ(school.Locked(), step.locked);
  }
}

TEST(PointerLockTest, APauseFreesThePointerInTheSameFrame) {
  LockSchool s;
  ASSERT_TRUE(s.Locked());
  School::Input().SetButton("Pause", true);
  s.Frame();                 // applies the report
  s.Frame();                 // the controller pauses here...
  EXPECT_FALSE(s.Locked());  // ...and the pointer is free before the frame is drawn
}

TEST(PointerLockTest, LeavingTheSchoolGivesThePointerBack) {
  LockSchool s;
  ASSERT_TRUE(s.Locked());
  // Nothing is left to update the cursor after this, so the release has to come from the
  // component's removal.
  s.engine.Destroy(s.lock->gameObject());
  s.Frame();
  EXPECT_EQ(s.cursor().lockState, eng::CursorLockMode::kNone);
  EXPECT_TRUE(s.cursor().visible);
}

TEST(PointerLockTest, WithoutAControllerThePointerStaysFree) {
  LockSchool s;
  // Both references must go, because the lock finds its controller through the registry and could
  // pick it up again.
  s.lock->gc = nullptr;
  s.registry->gameController = nullptr;
  s.Frame();
  EXPECT_FALSE(s.Locked());
}

TEST(PointerLockTest, APointerItNeverTookIsLeftAlone) {
  LockSchool s;
  // Pausing makes the lock let go first. The frames after the change must then not overwrite a
  // state set by someone else.
  s.gc->PauseGame();
  s.Frame();
  s.engine.devices().cursor().lockState = eng::CursorLockMode::kConfined;  // a menu's choice
  s.Frames(3);
  EXPECT_EQ(s.cursor().lockState, eng::CursorLockMode::kConfined);
}

}  // namespace
}  // namespace orbel::test
