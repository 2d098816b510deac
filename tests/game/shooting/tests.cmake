# The launcher and its aim line, balls, quick shots and the opponent's shooter.
brainlane_add_test(test_shooting
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ball_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/launcher_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/quick_shots_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shooter_ai_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trajectory_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
