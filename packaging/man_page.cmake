# Writes OUT, the manual page of BRAINLANE (the built binary), from its own --version and
# --help texts: the command's, then every subcommand's, found by walking the help's
# "Subcommands:" sections, so a new command or option reaches the page with no edit here.

function(run_help out)
  execute_process(COMMAND ${BRAINLANE} ${ARGN} --help
    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${BRAINLANE} ${ARGN} --help failed (${rc}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The text as roff, shown as written: backslashes and hyphens escaped, and a line opening
# with a control character kept from being read as a request.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(text "\n${text}")
  string(REPLACE "\n." "\n\\&." text "${text}")
  string(REPLACE "\n'" "\n\\&'" text "${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The names listed in a help text's "Subcommands:" section.
function(subcommands_of out text)
  set(names "")
  string(FIND "${text}" "\nSubcommands:\n" at)
  if(NOT at EQUAL -1)
    math(EXPR at "${at} + 13")
    string(SUBSTRING "${text}" ${at} -1 section)
    string(FIND "${section}" "\n\n" end)
    if(NOT end EQUAL -1)
      string(SUBSTRING "${section}" 0 ${end} section)
    endif()
    string(REGEX MATCHALL "\n  [A-Za-z][A-Za-z0-9_-]*" found "${section}")
    foreach(f ${found})
      string(STRIP "${f}" f)
      list(APPEND names ${f})
    endforeach()
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Appends a section for `brainlane <words>` and for each of its subcommands.
function(describe words)
  run_help(text ${words})
  roff_text(body "${text}")
  list(JOIN words " " title)
  string(APPEND page ".SS \"brainlane ${title}\"\n.nf\n${body}\n.fi\n")
  subcommands_of(subs "${text}")
  foreach(sub ${subs})
    describe("${words};${sub}")
  endforeach()
  set(page "${page}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${BRAINLANE} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR version STREQUAL "")
  message(FATAL_ERROR "${BRAINLANE} --version failed (${rc})")
endif()
string(REGEX REPLACE "^brainlane ([^ ]+).*" "\\1" number "${version}")

run_help(top)
string(REGEX MATCH "^[^\n]*" summary "${top}")
string(REGEX REPLACE "^[^:]*: *" "" summary "${summary}")
roff_text(summary "${summary}")
roff_text(top_body "${top}")
roff_text(version_text "${version}")

set(page "")
subcommands_of(commands "${top}")
foreach(command ${commands})
  describe("${command}")
endforeach()

file(WRITE ${OUT}.tmp
".TH BRAINLANE 6 \"\" \"brainlane ${number}\" \"Games\"
.SH NAME
brainlane \\- ${summary}
.SH SYNOPSIS
.B brainlane
.I COMMAND
.RI [ OPTIONS ]
.br
.B brainlane \\-\\-version
.SH DESCRIPTION
.nf
${top_body}
.fi
.SH COMMANDS
${page}.SH VERSION
${version_text}
")
file(RENAME ${OUT}.tmp ${OUT})
