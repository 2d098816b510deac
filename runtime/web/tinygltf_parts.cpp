// Debian ships tinygltf as a shared library for the desktop; the page compiles its one header in,
// reading images with the stb compiled into the page (stb_parts.cpp).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <tiny_gltf.h>
