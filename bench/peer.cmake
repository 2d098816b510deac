# The peer benchmark world: ours from a scene file, and the same world written on raw Bullet.
if(TARGET brainlane_scene)
  add_executable(peer_world peer/peer_world.cpp peer/world_scene.cpp)
  target_link_libraries(peer_world PRIVATE brainlane_scene brainlane_physics)
endif()
add_executable(raw_bullet peer/raw_bullet.cpp)
target_include_directories(raw_bullet SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(raw_bullet PRIVATE brainlane_platform ${BULLET_LIBRARIES})
