# Every scene and prefab the game ships must load cleanly with every game type registered.
target_sources(test_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scene_files_test.cpp)
target_link_libraries(test_game PRIVATE brainlane_scene)
