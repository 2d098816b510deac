# The match manager, the finish line and the game dialogs.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/finish_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_race.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_manager.cpp)
# The dialogs read the back key.
if(TARGET brainlane_input)
  target_link_libraries(brainlane_game PUBLIC brainlane_input)
endif()
