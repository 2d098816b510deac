# Route distance along each runner's waypoints, and the ranking of the runners.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rank_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_route.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_dist.cpp)
