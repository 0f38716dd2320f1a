// Sanitizer builds only. Mesa's llvmpipe driver keeps a few small allocations from its one-time
// set-up for the life of the process, and the leak checker would fail every window test on
// them. The driver is unloaded when SDL's GL library goes, after which the leak checker can no
// longer name it, so the program keeps one hold on SDL's video and GL library to the end and
// names the driver's modules as known leakers.
#if defined(__SANITIZE_ADDRESS__)

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgallium\n"
         "leak:libEGL_mesa.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:_dri.so\n";
}

namespace {

class KeepGlDriverLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      SDL_GL_LoadLibrary(nullptr);
  }
};

const auto* const kKeepGlDriverLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

}  // namespace

#endif
