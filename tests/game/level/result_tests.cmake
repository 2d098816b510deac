# The level result: win dialog, collect buttons, video bonus, skip, diamond fly-in.
brainlane_add_test(test_level_result
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_result_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
