if(TARGET brainlane_scene)
  add_executable(bench_scene_load scene_load_bench.cpp)
  target_link_libraries(bench_scene_load PRIVATE brainlane_scene brainlane_services benchmark::benchmark)
endif()
