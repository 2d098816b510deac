// tinygltf's one header, compiled into the runtime rather than taken from Debian's shared copy:
// a shared tinygltf (and the stb it pulls in) cost every start of the headless command its
// loading and symbol look-ups, though only `check` and the window read models. The reader
// decodes no pictures, so stb's image code stays out (the macros come with the target).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
