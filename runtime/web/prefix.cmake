# Where the browser build's WebAssembly libraries are: the prefix scripts/web-deps builds in its
# cache folder. The toolchain searches only its own sysroot and the folders named here, so no
# desktop library under /usr can slip into the page.
set(BRAINLANE_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-deps printed (default: its cache folder)")
if(NOT BRAINLANE_WEB_PREFIX)
  if(DEFINED ENV{BRAINLANE_WEB_CACHE})
    set(web_cache "$ENV{BRAINLANE_WEB_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(web_cache "$ENV{XDG_CACHE_HOME}/brainlane-web")
  else()
    set(web_cache "$ENV{HOME}/.cache/brainlane-web")
  endif()
  set(BRAINLANE_WEB_PREFIX "${web_cache}/prefix" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${BRAINLANE_WEB_PREFIX}/.brainlane-web-deps")
  message(FATAL_ERROR "${BRAINLANE_WEB_PREFIX}: no WebAssembly libraries there; run scripts/install-deps --web")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${BRAINLANE_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${BRAINLANE_WEB_PREFIX}")
# Emscripten's sysroot carries an SDL2 package that only switches its download port on.
set(SDL2_DIR "${BRAINLANE_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built by scripts/web-deps" FORCE)
set(BULLET_ROOT "${BRAINLANE_WEB_PREFIX}")
add_compile_definitions(BRAINLANE_ONE_THREAD)  # the page runs without worker threads
# The C++20 coroutine names on the experimental header (compat/coroutine) are what clang 14 wants.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# What Emscripten 3.1.6's libc++ lacks of C++20 (the coroutine header, floating from_chars),
# found before its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/runtime/web/compat)

# tinygltf as the model loader finds it on the desktop (a CMake package), here pointing at the
# page's own copy: its one header compiled in. stb is the page's too (desktop_parts.cmake). Host
# .pc files are never read.
set(web_generated "${CMAKE_BINARY_DIR}/web-packages")
configure_file(/usr/include/tiny_gltf.h "${web_generated}/include/tiny_gltf.h" COPYONLY)
add_library(brainlane_web_tinygltf STATIC ${CMAKE_SOURCE_DIR}/runtime/web/tinygltf_parts.cpp)
target_include_directories(brainlane_web_tinygltf SYSTEM PUBLIC "${web_generated}/include"
  "${BRAINLANE_WEB_PREFIX}/include")
add_library(TinyGLTF::TinyGLTF ALIAS brainlane_web_tinygltf)
file(WRITE "${web_generated}/cmake/TinyGLTFConfig.cmake" "# The page's tinygltf is a target of the build itself.\n")
set(TinyGLTF_DIR "${web_generated}/cmake" CACHE PATH "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${web_generated}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
