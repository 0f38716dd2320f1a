// orbel in a browser page: the program lives as long as the page, one game frame per animation
// frame.
#include <emscripten/emscripten.h>

#include "app/web/WebProgram.h"
#include "engine/platform/web/WebPage.h"

// clang-format off

// The page keeps the program for the exported test hook, which takes no arguments.
EM_JS(void, orbel_web_keep_program, (void* program), { Module.orbelProgram = program; });
EM_JS(void*, orbel_web_program, (), { return Module.orbelProgram | 0; });

// clang-format on

/// For browser tests and tools: the game's state as JSON (see TestStateReport), read by
/// index.html's window.orbel.state(). The text is valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orbel_test_state() {
  auto* program = static_cast<orbel::WebProgram*>(orbel_web_program());
  if (program == nullptr)
    return "{\"ready\":false}";
  return program->TestState();
}

int main() {
  // Made once and never deleted: the page's end is the program's.
  auto* program = new orbel::WebProgram(eng::WebPage::Search());
  orbel_web_keep_program(program);
  emscripten_set_main_loop_arg([](void* p) { static_cast<orbel::WebProgram*>(p)->Frame(); },
                               program, 0, EM_TRUE);
  return 0;
}
