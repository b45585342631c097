# Plays a recorded whole game twice, in the program itself (headless, its own loaders, renderer
# and sound answers) and in vzreplay, and checks that both compute the same game state in every
# frame and that the program's --trace-flow lines pass the recording's steps in order.
# A step is a comment line of the recording, "# step: <regex>", matched against the trace (\n in
# it stands for the end of a line, so a step can name the line that must follow).
# Usage: cmake -DPROGRAM=<vzquenary> -DREPLAY=<vzreplay> -DDATA=<data dir> -DRECORDING=<file>
#              [-DOPTIONS=<program options>] -P replay_check.cmake   (in a directory of its own)
set(ENV{VZ_BACKEND} headless)
set(ENV{VZ_FRAMES} 1000000)
set(ENV{VZ_DATA} ${DATA})
set(ENV{SDL_AUDIODRIVER} dummy)

file(STRINGS ${RECORDING} step_lines REGEX "^# step: ")
file(STRINGS ${RECORDING} end_line REGEX "^end [0-9]+$")
string(REGEX REPLACE "^end " "" frames "${end_line}")
if(NOT step_lines OR NOT frames)
  message(FATAL_ERROR "${RECORDING}: no \"# step:\" lines or no end line")
endif()

# The settings file the program writes where it runs must not carry over from a previous run.
file(REMOVE vzquenw.ini program.txt replay.txt)
execute_process(COMMAND ${PROGRAM} ${OPTIONS} --pads=${RECORDING} --hashes=program.txt --trace-flow
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE trace)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program failed (${rc}):\n${trace}")
endif()
execute_process(COMMAND ${REPLAY} ${RECORDING} RESULT_VARIABLE rc OUTPUT_FILE replay.txt ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vzreplay failed (${rc}): ${err}")
endif()

file(STRINGS program.txt program)
file(STRINGS replay.txt replay)
list(LENGTH program n_program)
list(LENGTH replay n_replay)
if(NOT n_replay EQUAL frames OR NOT n_program EQUAL frames)
  message(FATAL_ERROR "${frames} frames recorded: the program hashed ${n_program}, vzreplay ${n_replay}")
endif()
if(NOT program STREQUAL replay)
  math(EXPR last "${frames} - 1")
  foreach(i RANGE ${last})
    list(GET program ${i} a)
    list(GET replay ${i} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "the replay parts from the program at frame ${i}: \"${b}\" against \"${a}\"")
    endif()
  endforeach()
endif()

# The steps, each after the one before it.
set(rest "${trace}")
foreach(line ${step_lines})
  string(REGEX REPLACE "^# step: " "" step "${line}")
  string(REPLACE "\\n" "\n" step "${step}")
  string(REGEX MATCH "${step}" found "${rest}")
  if(found STREQUAL "")
    message(FATAL_ERROR "the trace does not pass \"${step}\" after the steps before it:\n${trace}")
  endif()
  string(FIND "${rest}" "${found}" at)
  string(LENGTH "${found}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
list(LENGTH step_lines n_steps)
message(STATUS "${frames} frames alike in the program and vzreplay; ${n_steps} steps passed")
