# What the GL drawing and the window take from Debian's epoxy, stb and SDL2 packages, in the
# browser build: the GLES 3 (WebGL 2) headers behind the same include, stb compiled in, and
# the WebAssembly SDL2 libraries. The window itself opens on the page's canvas
# (web_window.cpp, chosen in desktop/CMakeLists.txt).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY INTERFACE ${CMAKE_SOURCE_DIR}/runtime/web/gles)
add_library(brainlane_web_stb STATIC ${CMAKE_SOURCE_DIR}/runtime/web/stb_parts.cpp)
target_include_directories(brainlane_web_stb SYSTEM PUBLIC ${BRAINLANE_WEB_PREFIX}/include)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE brainlane_web_stb)
# The WebAssembly libraries are static only. SDL2's package names its static library SDL2::SDL2
# as well; the other two name theirs with -static only.
foreach(lib SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  add_library(${lib} INTERFACE IMPORTED)
  target_link_libraries(${lib} INTERFACE ${lib}-static)
endforeach()
