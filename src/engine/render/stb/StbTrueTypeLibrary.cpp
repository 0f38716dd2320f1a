// stb_truetype's implementation, compiled once for the engine. It is third-party code: the build
// compiles this file without our warning flags.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
