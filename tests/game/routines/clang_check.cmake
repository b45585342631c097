# Compiles every source under DIR with clang (syntax only), which refuses a resume inside a
# routine past a local's initialisation; gcc accepts that silently.
# Usage: cmake -DCXX=<clang++> -DROOT=<source root> -DDIR=<folder> -P clang_check.cmake
file(GLOB_RECURSE sources ${DIR}/*.cpp)
set(failed "")
foreach(f ${sources})
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} ${f}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(APPEND failed "${err}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
