# Build helpers shared by every folder.

# Our own code builds warning-free; warnings stop the build only where VZ_WERROR asks for it
# (CI's secondary builds; its main stage fails on any warning in the README build's log), never
# in a user's build with a compiler we have not tried.
function(vz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports overlaps that cannot happen inside std::string when it inlines a
  # concatenation at -O2 and above (its bug 105651), and at -O3 overflows that cannot happen
  # inside std::vector's insert of a few bytes into a fresh buffer.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
      target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
    endif()
  endif()
  if(VZ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Adds every immediate sub-folder that has a CMakeLists.txt, in name order,
# so a new folder needs no edit in its parent.
macro(vz_add_subdirs)
  file(GLOB _vz_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _vz_children)
  foreach(_vz_child IN LISTS _vz_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_vz_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_vz_child}/CMakeLists.txt)
      add_subdirectory(${_vz_child})
    endif()
  endforeach()
endmacro()

# In a unity build (CMAKE_UNITY_BUILD: the default, and every CI build bar the alone stage) a source
# whose file-local names are alike a sibling's is compiled alone (VZ_NOT_UNITY_SOURCES, paths from
# the top folder), the rest of its target still shared; the data generator, whose content files
# many changes add to, stays one object a source in both its libraries (VZ_NOT_UNITY).
set(VZ_NOT_UNITY vz_tools_datagen vz_tools_sound)
set(VZ_NOT_UNITY_SOURCES dov/font.cpp dov/translate.cpp dov/emulate/shaded.cpp dov/emulate/stretch.cpp
    dov/dovwin/cursor.cpp dov/dovwin/fullscreen.cpp dov/dovwin/opengl.cpp
    dov/drivers/packed/packed1_4.cpp dov/drivers/packed/packed16.cpp host/menus/resources.cpp)
function(vz_unity target)
  if(target IN_LIST VZ_NOT_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src ${srcs})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE abs)
    cmake_path(RELATIVE_PATH abs BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
    if(rel IN_LIST VZ_NOT_UNITY_SOURCES)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# vz_library(name SOURCES a.cpp ... LIBS dep ...)
function(vz_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  vz_warnings(${name})
  vz_unity(${name})
endfunction()

# The machine's headers, which every routine source reads, parsed once a target (VZ_PCH).
function(vz_routine_pch target)
  if(VZ_PCH)
    target_precompile_headers(${target} PRIVATE "${PROJECT_SOURCE_DIR}/host/machine/code.h"
                              "${PROJECT_SOURCE_DIR}/host/machine/regs.h"
                              "${PROJECT_SOURCE_DIR}/host/machine/host.h"
                              "${PROJECT_SOURCE_DIR}/host/machine/fatal.h"
                              "${PROJECT_SOURCE_DIR}/game/data/vars.h" <string> <vector>)
  endif()
endfunction()

# vz_game_library(name SOURCES a.cpp ... LIBS dep ...): a library of game routines. Routines are
# found through their linker section, not through symbols, so every object file is linked whole:
# an object file that no C++ code names would otherwise drop out of one program and not another,
# whose recorded wake addresses would then lead nowhere. `name` links it; `name_archive` is the
# archive.
function(vz_game_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  vz_library(${name}_archive SOURCES ${A_SOURCES} LIBS ${A_LIBS})
  # One object file a source, as in every build, so that the routines' sections are laid out
  # alike in all of them.
  set_target_properties(${name}_archive PROPERTIES UNITY_BUILD OFF)
  vz_routine_pch(${name}_archive)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()

# The precompiled header the test programs share (VZ_PCH): made once, in the tests' own
# compile settings, so that every test program can take it as it is.
set(VZ_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <map> <memory> <set> <string> <vector>)
function(vz_test_pch)
  if(NOT VZ_PCH)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/vz_test_pch.cpp CONTENT "// The test programs' precompiled header.\n")
  add_library(vz_test_pch STATIC ${CMAKE_CURRENT_BINARY_DIR}/vz_test_pch.cpp)
  target_link_libraries(vz_test_pch PRIVATE GTest::gtest)
  target_compile_definitions(vz_test_pch PRIVATE VZ_TEST_BUILD=1)
  target_compile_options(vz_test_pch PRIVATE ${VZ_TEST_OPTIMISE})
  vz_warnings(vz_test_pch)
  target_precompile_headers(vz_test_pch PRIVATE ${VZ_TEST_PCH_HEADERS})
endfunction()

# A GoogleTest program whose filter selects nothing exits 0: an entry whose test was renamed
# would pass without running anything. Every test entry fails on the line that says so.
set(VZ_NO_TEST_RAN "\\[==========\\] Running 0 tests")

# vz_test(name [BUSY] SOURCES a.cpp ... LIBS dep ... [ALONE Suite.Test ...]): one GoogleTest
# executable, one CTest entry; each ALONE test gets an entry of its own (name_1, name_2, ...), so
# long tests run side by side and each has its own time limit. BUSY: a program whose fixtures
# play the game tick by tick spends most of its run in its own code, which the sanitizers slow
# several times more unoptimised: there it is optimised as the code under test is.
function(vz_test name)
  cmake_parse_arguments(A "BUSY" "" "SOURCES;LIBS;ALONE" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VZ_TEST_BUILD=1)
  set(optimise ${VZ_TEST_OPTIMISE})
  if(A_BUSY AND VZ_SANITIZE)
    set(optimise -O1)
  endif()
  target_compile_options(${name} PRIVATE ${optimise})
  vz_warnings(${name})
  if(VZ_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  vz_unity(${name})
  if(VZ_PCH)
    if(optimise STREQUAL VZ_TEST_OPTIMISE)
      target_precompile_headers(${name} REUSE_FROM vz_test_pch)
    else()
      # A precompiled header keeps the optimisation it was made with.
      target_precompile_headers(${name} PRIVATE ${VZ_TEST_PCH_HEADERS})
    endif()
    # Read from a precompiled header, the standard headers are no longer system headers to
    # GCC 12, which then reports the impossible bounds inside std::string's concatenation that
    # it keeps quiet about otherwise (as -Wno-restrict above).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
    endif()
  endif()
  set(entries ${name})
  if(A_ALONE)
    list(JOIN A_ALONE ":" rest)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${rest})
    set(i 0)
    foreach(t ${A_ALONE})
      math(EXPR i "${i} + 1")
      add_test(NAME ${name}_${i} COMMAND ${name} --gtest_filter=${t})
      list(APPEND entries ${name}_${i})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${entries} PROPERTIES TIMEOUT 600
                       ENVIRONMENT "VZ_BACKEND=headless;VZ_DATA=${VZ_DATA_DIR}"
                       FAIL_REGULAR_EXPRESSION "${VZ_NO_TEST_RAN}")
endfunction()

# vz_poisoned_replay(name recording [AFTER test hashes]): the entry vzreplay_poison_<name> replays
# the recording with --poison and fails on the first frame whose hash differs from the plain
# replay's (a routine read a register its sleep clobbered). The plain replay is its own, or the
# hashes file that the entry `test` wrote (it then runs after that entry). It runs in a folder of
# its own: vzreplay locks the one it runs in.
function(vz_poisoned_replay name recording)
  cmake_parse_arguments(ARG "" "" "AFTER" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/run_poison_${name})
  file(MAKE_DIRECTORY ${dir})
  set(plain)
  if(ARG_AFTER)
    list(GET ARG_AFTER 0 before)
    list(GET ARG_AFTER 1 hashes)
    set(plain -DPLAIN=${hashes})
  endif()
  add_test(NAME vzreplay_poison_${name}
           COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:vzreplay> -DDATA=${VZ_DATA_DIR}
                   -DRECORDING=${recording} ${plain}
                   -P ${PROJECT_SOURCE_DIR}/tests/tools/replay/poison_check.cmake
           WORKING_DIRECTORY ${dir})
  set_tests_properties(vzreplay_poison_${name} PROPERTIES TIMEOUT 300)
  if(ARG_AFTER)
    set_tests_properties(${before} PROPERTIES FIXTURES_SETUP ${before})
    set_tests_properties(vzreplay_poison_${name} PROPERTIES FIXTURES_REQUIRED ${before})
  endif()
endfunction()

# vz_bench(name SOURCES a.cpp ... LIBS dep ...)
function(vz_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  vz_warnings(${name})
endfunction()
