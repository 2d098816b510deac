# Scene motion: spinners, movers, facing, push-up pieces and self-removing effects.
brainlane_add_test(test_decor
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/effects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/movers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spinners_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
