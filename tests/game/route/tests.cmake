# Route distance along each runner's waypoints, and the ranking of the runners.
brainlane_add_test(test_route
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/rank_manager_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_dist_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
