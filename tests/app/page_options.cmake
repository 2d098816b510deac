# The browser page's address options, parsed natively (the page itself builds only for the web).
brainlane_add_test(test_page_options
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_options_test.cpp ${CMAKE_SOURCE_DIR}/app/web/page_options.cpp
  LIBS brainlane_autopilot)
