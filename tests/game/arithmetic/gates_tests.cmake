# The finish-line gates, their result, the reward meter and the multiplier zones.
brainlane_add_test(test_gates
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/gates_fold_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gates_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/meter_zones_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
