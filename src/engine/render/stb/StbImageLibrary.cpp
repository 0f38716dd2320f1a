// stb_image's implementation, compiled once for the engine: only its PNG and JPEG readers, from
// memory. It is third-party code: the build compiles this file without our warning flags.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// The files are checked before they get here (CheckImageFile); this is stb_image's own guard.
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
