# The question bank and answer doors, brain-power pickups, hazards and bound labels.
brainlane_add_test(test_arithmetic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/answer_panes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/labels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pickups_hazards_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/question_bank_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
