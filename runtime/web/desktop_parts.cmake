# What the desktop renderer takes from Debian's epoxy and stb packages, in the browser build:
# the GLES 3 (WebGL 2) headers behind the same include, stb compiled in, and the window opened
# on the page's canvas.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY INTERFACE ${CMAKE_SOURCE_DIR}/runtime/web/gles)
add_library(brainlane_web_stb STATIC ${CMAKE_SOURCE_DIR}/runtime/web/stb_parts.cpp)
target_include_directories(brainlane_web_stb SYSTEM PUBLIC ${BRAINLANE_WEB_PREFIX}/include)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE brainlane_web_stb)
set(window_source ${CMAKE_SOURCE_DIR}/runtime/web/web_window.cpp)
# The WebAssembly libraries are static only; their packages name their targets so.
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib} INTERFACE ${lib}-static)
  endif()
endforeach()
