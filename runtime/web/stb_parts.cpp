// Debian's libstb.so carries stb's implementations for the desktop; the page compiles the same
// headers in once.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
