// stb_image's implementation, for builds where the system has no compiled libstb (the browser
// build): Debian's header holds the whole library. Only PNG is ever decoded with it.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
