# Obstacle groups, their obstacles, targets, stoppers and speed pads.
brainlane_add_test(test_obstacles
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/obstacle_system_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/obstacle_reactions_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/accelarator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/effects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/falling_ball_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stopper_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/target_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
