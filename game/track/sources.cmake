# Level tracks: the per-level set-up a level's environment carries, and the checks a level
# scene and its level files must pass.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/content_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/door_reach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/footprint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gate_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_invariants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_track.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opponent_pace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_track.cpp)
