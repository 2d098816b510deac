# The runner, its controls, the camera follower and the waypoint routes.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/camera_follow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/king_rotate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/left_right_swipe_manage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_player_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_point.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_ball.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_contacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_endings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/swipe_input.cpp)
# Bodies, colliders and contacts are the physics library's.
if(TARGET brainlane_physics)
  target_link_libraries(brainlane_game PUBLIC brainlane_physics)
endif()
