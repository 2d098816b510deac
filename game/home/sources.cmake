# The home screen's settings panel and the rate and share buttons.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/home_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rate_us_share.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_home.cpp)
