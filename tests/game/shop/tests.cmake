# The shop panel and purchases, the random unlock, and the holders showing chosen items.
brainlane_add_test(test_shop
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/random_unlock_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/selected_apply_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shop_prefab_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shop_test.cpp
  LIBS brainlane_game brainlane_store brainlane_input_scripted brainlane_audio_null brainlane_physics brainlane_scene)
