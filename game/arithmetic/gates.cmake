# The finish-line gates and their left-to-right fold, the reward meter's needle and the
# multiplier zones.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/meter_reward_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_gates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_fold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win_math_q.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win_reward_check.cpp)
# Gates and zones react to trigger and collision contacts.
if(TARGET brainlane_physics)
  target_link_libraries(brainlane_game PUBLIC brainlane_physics)
endif()
