# Compares the first frame of every arena, as the program draws it headless, with the golden
# table beside this script: the art, the block maps, the records and the renderer together.
# Usage: cmake -DPROGRAM=<vzquenary> -DDATA=<data dir> -DGOLDEN=<table> -P arena_frames.cmake
# To regenerate the table after a deliberate change of the arenas' art or layout:
#   VZ_BACKEND=headless VZ_FRAMES=1000000 VZ_DATA=build/data build/vzquenary --arena-hashes \
#     > tests/app/arena_frames.txt
set(ENV{VZ_BACKEND} headless)
set(ENV{VZ_FRAMES} 1000000)
set(ENV{VZ_DATA} ${DATA})
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${PROGRAM} --arena-hashes OUTPUT_VARIABLE got RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --arena-hashes failed (${rc})")
endif()
file(READ ${GOLDEN} want)
string(REGEX MATCHALL "arena [0-9]+ [0-9a-f]+" got_rows "${got}")
string(REGEX MATCHALL "arena [0-9]+ [0-9a-f]+" want_rows "${want}")
list(LENGTH want_rows n)
if(NOT n EQUAL 44)
  message(FATAL_ERROR "the golden table holds ${n} arenas, not 44")
endif()
set(differ "")
foreach(row ${want_rows})
  list(FIND got_rows "${row}" at)
  if(at EQUAL -1)
    string(REGEX REPLACE "arena ([0-9]+) .*" "\\1" number "${row}")
    list(APPEND differ ${number})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "the first frame of arenas ${differ} differs from the golden table:\n${got}")
endif()
message(STATUS "44 arena frames as in the golden table")
