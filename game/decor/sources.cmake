# Scene motion: spinners, movers, facing, push-up pieces and self-removing effects.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/collider_off.cpp
  ${CMAKE_CURRENT_LIST_DIR}/destroy_particle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fly_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/look_at_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_decor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sky_obj_move.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spinners.cpp)
