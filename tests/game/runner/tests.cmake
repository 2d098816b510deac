brainlane_add_test(test_runner
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/camera_follow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/path_point_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner_ball_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner_endings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner_hits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner_movement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/runner_race_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/swipe_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
