# Targets, stoppers, smashers, falling balls and speed pads (the group state machine and its obstacles are
# listed in game/CMakeLists.txt).
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accelarator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/falling_ball_trigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_stoper_when_red.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_obstacles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/smasher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target.cpp)
