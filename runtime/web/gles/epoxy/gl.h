// The browser build's stand-in for libepoxy: WebGL 2 is GLES 3.0, whose entry points the page
// links directly, so the renderer's includes stay as they are.
#pragma once

#include <GLES3/gl3.h>
