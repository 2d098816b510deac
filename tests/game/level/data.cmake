brainlane_add_test(test_game_level_data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/data_controller_test.cpp
  LIBS brainlane_game_level_data)
