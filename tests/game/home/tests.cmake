# The home screen's settings panel and the rate and share buttons.
brainlane_add_test(test_home
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/home_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rate_us_share_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipped_panel_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
