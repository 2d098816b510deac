# Writes OUT with the commit the source tree SRC is at, rewriting it only when that changes so
# a build at the same commit recompiles nothing. COMMIT, when given, wins (a build from a
# release tarball has no repository to ask).
if(NOT COMMIT)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} --no-optional-locks -C ${SRC} describe --always --dirty --abbrev=12
      OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(COMMIT "")
    endif()
  endif()
endif()
if(NOT COMMIT MATCHES "^[0-9A-Za-z._-]+$")
  set(COMMIT "unknown")
endif()
set(text "#pragma once\n#define BRAINLANE_COMMIT \"${COMMIT}\"\n")
# CONFIGURE leaves a file that already holds this text untouched.
file(CONFIGURE OUTPUT ${OUT} CONTENT "${text}")
