# The level controller's result: the gates' running result, the win dialog's reward, the
# collect and video-bonus buttons, the diamond fly-in and the move to the next level.
target_sources(brainlane_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/level_result.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zone_payout.cpp)
