# Only a sanitizer build has a leak checker to run play under.
if(BRAINLANE_SANITIZE AND TARGET brainlane AND TARGET brainlane_window)
  add_test(NAME play_exit_leak_check
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/play_leak_check.sh $<TARGET_FILE:brainlane>)
  set_tests_properties(play_exit_leak_check PROPERTIES TIMEOUT 120)
endif()
