# The ad controller, the SDK start-ups, the direct ad buttons and the level's ad calls.
brainlane_add_test(test_ads
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ads_controller_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_ads_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdk_start_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shipped_ads_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulated_network_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
