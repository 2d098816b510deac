if(TARGET brainlane_commands)
  brainlane_add_test(test_save_notice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_notice_test.cpp
    LIBS brainlane_commands)
endif()
