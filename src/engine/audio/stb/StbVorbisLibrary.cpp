// stb_vorbis's implementation (Debian ships it as a header that holds it all), compiled once for
// the engine, reading from memory only. It is third-party code: the build compiles this file
// without our warning flags.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>
