# The command as it runs once installed, checked from outside its build folder:
#  - the headless binary loads no window, graphics or audio library for any of its commands
#    (and the window front end does, which shows the check can see them);
#  - a binary placed in a prefix reads the assets at ../share/brainlane/assets beside it;
#  - a stale asset folder, a missing one and a missing window front end each give one line;
#  - the manual page, made from the help, gives every command its exit codes and an example.
# Run with -DBRAINLANE=<headless binary> -DWINDOW=<window front end> -DASSETS=<asset folder>
# -DMAN_PAGE=<generated page> -DWORK=<scratch folder outside the build folder>.

set(window_libs "lib(SDL2|GL|GLX|EGL|OpenGL|epoxy|asound|pulse|X11|xcb|wayland|drm|gbm|vulkan)[-.]")
set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

# Runs a command; sets out, err and rc.
function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(rc "${rc}" PARENT_SCOPE)
endfunction()

# The shared libraries a run of the command loaded, as the dynamic loader reports them.
function(loaded_libraries result)
  run(${CMAKE_COMMAND} -E env LD_DEBUG=libs ${ARGN})
  string(REGEX MATCHALL "calling init: [^\n]+" inits "${err}")
  set(${result} "${inits}" PARENT_SCOPE)
  set(rc "${rc}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)

# 1. What the headless commands load.
set(commands "check --assets ${ASSETS}"
  "sim --seconds 0.2 --assets ${ASSETS} --data-dir ${WORK}/data"
  "prefs --data-dir ${WORK}/data list"
  "play --help"
  "--version")
foreach(command ${commands})
  separate_arguments(args UNIX_COMMAND "${command}")
  loaded_libraries(inits ${BRAINLANE} ${args})
  list(LENGTH inits count)
  if(NOT rc EQUAL 0)
    fail("brainlane ${command}: exit ${rc}")
  elseif(count EQUAL 0)
    fail("brainlane ${command}: the loader reported no library at all")
  endif()
  foreach(line ${inits})
    if(line MATCHES "${window_libs}")
      fail("brainlane ${command} loaded a window library: ${line}")
    endif()
  endforeach()
  message(STATUS "brainlane ${command}: ${count} libraries")
endforeach()
loaded_libraries(inits ${WINDOW} --version)
if(NOT inits MATCHES "/libSDL2-")
  fail("the window front end loads no SDL2, so the headless check sees nothing: ${inits}")
endif()

# 2. Installed layouts: <prefix>/bin/brainlane, assets beside it or not.
function(place prefix)
  file(MAKE_DIRECTORY ${WORK}/${prefix}/bin ${WORK}/${prefix}/share/brainlane)
  file(CREATE_LINK ${BRAINLANE} ${WORK}/${prefix}/bin/brainlane COPY_ON_ERROR)
endfunction()
function(expect_one_line what text)
  if(NOT rc EQUAL 1)
    fail("${what}: exit ${rc}, expected 1")
  endif()
  string(STRIP "${err}" line)
  if(line MATCHES "\n" OR NOT line MATCHES "${text}")
    fail("${what}: expected one line matching '${text}', got: ${err}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

place(installed)
file(CREATE_LINK ${ASSETS} ${WORK}/installed/share/brainlane/assets SYMBOLIC)
run(${WORK}/installed/bin/brainlane check)
if(NOT rc EQUAL 0 OR NOT out MATCHES "are sound")
  fail("installed brainlane check: exit ${rc}: ${out}${err}")
endif()
run(${WORK}/installed/bin/brainlane play --frames 1)
expect_one_line("play without the window front end"
  "^brainlane play: the window front end is not installed \\(no ${WORK}/installed/libexec/brainlane/brainlane-window\\)$")

place(stale)
file(MAKE_DIRECTORY ${WORK}/stale/share/brainlane/assets)
file(WRITE ${WORK}/stale/share/brainlane/assets/version.txt "brainlane assets 0.0\n")
run(${WORK}/stale/bin/brainlane check)
expect_one_line("assets of another version"
  "^brainlane check: ${WORK}/stale/share/brainlane/assets: assets of Brainlane 0.0, but this is Brainlane ")

place(bare)
run(${WORK}/bare/bin/brainlane sim --seconds 0.1 --data-dir ${WORK}/data)
expect_one_line("no asset folder anywhere"
  "^brainlane sim: no asset folder found; tried ${WORK}/bare/share/brainlane/assets \\(give one with --assets DIR\\)$")

# 3. The manual page has a section per command, each with its exit codes and an example.
file(READ ${MAN_PAGE} page)
string(REGEX MATCHALL "\n[.]SS \"[^\"]+\"" sections "${page}")
list(LENGTH sections count)
if(count LESS 4)
  fail("${MAN_PAGE}: only ${count} command sections")
endif()
string(ASCII 1 mark)
string(REPLACE ";" "," marked "${page}")
string(REPLACE "\n.SS " "\n${mark}" marked "${marked}")
string(REPLACE "${mark}" ";" parts "${marked}")
list(POP_FRONT parts)
foreach(part ${parts})
  string(REGEX MATCH "^\"[^\"]+\"" title "${part}")
  if(NOT part MATCHES "Exit codes: 0 " OR NOT part MATCHES "Example: brainlane ")
    fail("${MAN_PAGE}: ${title} lacks its exit codes or an example")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
