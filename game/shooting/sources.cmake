# The launcher, balls, quick shots and the opponent's shooter.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/aim_touch_pad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/arrow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ball.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drag_and_shoot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/launcher_fps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_shooting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shooter_ai.cpp)

if(TARGET brainlane_trajectory)
  target_link_libraries(brainlane_game PUBLIC brainlane_trajectory)
endif()
