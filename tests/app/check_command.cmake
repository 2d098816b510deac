if(TARGET brainlane_commands)
  brainlane_add_test(test_check_command
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_check_test.cpp
    LIBS brainlane_commands)
endif()
