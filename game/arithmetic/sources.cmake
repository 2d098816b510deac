# The question bank and its answer doors, brain-power pickups, hazards and label binders.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/collect_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/door_answer_manage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/math_door_glass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/maths_question_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nagative_obstacle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/next_question_trigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_questions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_update_label.cpp)
# Panes, pickups and hazards react to trigger contacts.
if(TARGET brainlane_physics)
  target_link_libraries(brainlane_game PUBLIC brainlane_physics)
endif()
