# The match manager, the finish line and the game dialogs.
brainlane_add_test(test_race
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/finish_line_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/match_scene_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_refusal_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_manager_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
