# The `brainlane prefs` subcommand's logic, apart from the CLI wiring in main so it can be
# tested over an in-memory store. It needs only the SettingsStore interface.
add_library(brainlane_prefs_command STATIC
  ${CMAKE_CURRENT_LIST_DIR}/prefs_command.cpp)
target_link_libraries(brainlane_prefs_command PUBLIC brainlane_platform)
