# The window's frame rate in a run and its memory over a long run (see render_fps_bench.cpp).
if(TARGET brainlane_desktop AND TARGET brainlane_autopilot AND TARGET brainlane)
  add_executable(bench_render_fps ${CMAKE_CURRENT_LIST_DIR}/render_fps_bench.cpp)
  target_link_libraries(bench_render_fps PRIVATE brainlane_commands brainlane_desktop brainlane_autopilot
    brainlane_physics brainlane_input_scripted brainlane_audio_null)
  target_compile_definitions(bench_render_fps PRIVATE BRAINLANE_ASSET_DIR="${BRAINLANE_ASSET_DIR}"
    BRAINLANE_EXE="$<TARGET_FILE:brainlane>")
  add_dependencies(bench_render_fps brainlane)
endif()
