if(TARGET brainlane_commands)
  brainlane_add_test(test_sim_command
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim_command_test.cpp
    LIBS brainlane_commands brainlane_prefs_command brainlane_store)
endif()
