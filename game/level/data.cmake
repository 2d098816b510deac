# The level save record and its controller. data_controller_app.cpp (the entry points that ask
# Application for the folder) is left out here and belongs to the game library, which links
# the Application backend.
add_library(brainlane_game_level_data STATIC
  ${CMAKE_CURRENT_LIST_DIR}/data_controller.cpp)
target_link_libraries(brainlane_game_level_data PUBLIC brainlane_platform brainlane_store)
