if(TARGET brainlane_launch)
  brainlane_add_test(test_asset_dir
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/asset_dir_test.cpp
    LIBS brainlane_launch)
  if(BRAINLANE_SOURCE_ASSETS)
    target_compile_definitions(test_asset_dir PRIVATE BRAINLANE_EXPECT_SOURCE_ASSETS)
  endif()
endif()
if(TARGET brainlane AND TARGET brainlane_window AND TARGET brainlane_man)
  # The scratch folder lies outside the build folder, named after it so that two builds
  # testing at once (two checkouts, two presets) never share one.
  string(MD5 install_layout_tag "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${install_layout_tag}" 0 12 install_layout_tag)
  add_test(NAME install_layout
    COMMAND ${CMAKE_COMMAND} -DBRAINLANE=$<TARGET_FILE:brainlane> -DWINDOW=$<TARGET_FILE:brainlane_window>
      -DASSETS=${BRAINLANE_ASSET_DIR} -DMAN_PAGE=${CMAKE_BINARY_DIR}/packaging/brainlane.6 -DWORK=/tmp/brainlane-install-layout-${install_layout_tag}
      -P ${CMAKE_CURRENT_LIST_DIR}/install_layout_test.cmake)
endif()
