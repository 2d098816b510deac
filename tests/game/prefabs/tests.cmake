# The shipped designer templates and level scene, raced through frames.
brainlane_add_test(test_prefabs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/prefab_race_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_design_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
