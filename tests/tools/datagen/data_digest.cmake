# The generated data set must be the same bytes from every build (GCC or Clang, any build type):
# two machines in a network game load it and must compute the same frames. Compares one digest of
# every file, in path order, with the digest beside this script.
# Usage: cmake -DDATA=<data dir> -DGOLDEN=<digest file> -P data_digest.cmake
# After a deliberate change of the generator, write the new digest printed on failure into
# tests/tools/datagen/data_digest.txt.
file(GLOB_RECURSE files RELATIVE ${DATA} ${DATA}/*)
list(FILTER files EXCLUDE REGEX "(^|/)\\.")
list(SORT files)
set(all "")
foreach(f ${files})
  file(SHA256 ${DATA}/${f} h)
  string(APPEND all "${f} ${h}\n")
endforeach()
string(SHA256 digest "${all}")
list(LENGTH files n)
file(READ ${GOLDEN} want)
string(STRIP "${want}" want)
if(NOT digest STREQUAL want)
  message(FATAL_ERROR "the data set (${n} files) has digest ${digest}, not ${want}:\n${all}")
endif()
message(STATUS "data set of ${n} files as in the golden digest")
