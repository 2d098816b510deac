if(TARGET brainlane_commands)
  brainlane_add_test(test_sim_command
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sim_command_test.cpp
    LIBS brainlane_commands brainlane_prefs_command brainlane_store)
endif()
if(TARGET brainlane_commands)
  brainlane_add_test(test_level_runs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_run_test.cpp
    LIBS brainlane_commands)
endif()
if(TARGET brainlane_commands)
  brainlane_add_test(test_label_watch
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/label_watch_test.cpp
    LIBS brainlane_commands)
endif()
if(TARGET brainlane_commands)
  brainlane_add_test(test_autopilot_seeds
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/autopilot_seeds_test.cpp
    LIBS brainlane_commands)
endif()
if(TARGET brainlane_commands)
  brainlane_add_test(test_run_setup
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_setup_test.cpp
    LIBS brainlane_commands)
endif()
