# The ad controller, the analytics and social start-ups and the direct ad buttons.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ads_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/call_ads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_ads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdk_start.cpp)
