# The shop, its random unlock, and the holders that show the chosen items.
target_sources(brainlane_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/purchase_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random_unlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_shop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selected_apply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_preview.cpp)
