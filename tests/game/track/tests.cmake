# The shipped level slots raced end to end, and the checks a level file must pass.
brainlane_add_test(test_track
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/door_layouts_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipped_levels_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
