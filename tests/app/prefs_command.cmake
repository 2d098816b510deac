brainlane_add_test(test_prefs_command
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/prefs_command_test.cpp
  LIBS brainlane_prefs_command brainlane_store)
