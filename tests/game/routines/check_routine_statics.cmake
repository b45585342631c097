# Fails on game state kept outside game memory, in every .cpp and .h under DIR:
# - a `static` local in a routine body (from the VZ_ROUTINE line, that line included, to the next
#   closing brace in column 0), other than a constant (`static const`, `static constexpr`);
# - `thread_local` anywhere;
# - a mutable variable at namespace scope (a column-0 declaration that is not const, constexpr,
#   extern or a reference), except the start-up wiring listed in ALLOWED below.
# Such state is shared by every process running the code, and a replay or a network peer never
# sees it. Usage: cmake -DDIR=<folder> -P check_routine_statics.cmake
file(GLOB_RECURSE sources ${DIR}/*.cpp ${DIR}/*.h ${DIR}/*.cpp.in ${DIR}/*.h.in)
# file|name: host-side wiring set once at start-up, never game state.
set(ALLOWED
    "frontend_services.h|amode_idle"        # tests switch attract mode's screens off
    "proc.h|yzsort_hook"                    # the object lists install their sort pass
    "frame.h|frame_step_hook"               # tools watch the frame loop
    "random.h|forced_random"                # tests force the next random words
    "proc.cpp|g_floors"                     # stack floors declared by kind at start-up
    "proc.cpp|g_kill_hooks")                # kill hooks registered by kind at start-up
# A variable (type, name, optional [n], optional initialiser) or a function-pointer variable.
set(var_re "^([A-Za-z_][A-Za-z0-9_:<>, *&]*[ *]+|[A-Za-z_][^=(]*\\(\\*)([A-Za-z_][A-Za-z0-9_]*)(\\[[^]]*\\])*(\\)\\([^)]*\\))?( *=.*| *\\{.*)?;$")
set(bad "")
foreach(f ${sources})
  get_filename_component(fname ${f} NAME)
  file(STRINGS ${f} lines)
  set(in_routine OFF)
  foreach(line IN LISTS lines)
    set(body "")
    if(line MATCHES "VZ_ROUTINE\\([A-Za-z0-9_]*\\)(.*)$")
      set(in_routine ON)
      set(body "${CMAKE_MATCH_1}")
    elseif(in_routine AND line MATCHES "^}")
      set(in_routine OFF)
    elseif(in_routine)
      set(body "${line}")
    endif()
    if(line MATCHES "(^|[^A-Za-z0-9_])thread_local[ \t]")
      string(APPEND bad "${f}: thread_local state: ${line}\n")
    elseif(body MATCHES "(^|[^A-Za-z0-9_])static[ \t]" AND NOT body MATCHES "static[ \t]+(constexpr|const)[ \t]")
      string(APPEND bad "${f}: static local in routine: ${line}\n")
    elseif(NOT in_routine
           AND NOT line MATCHES "^(const|constexpr|static const|static constexpr|inline constexpr|inline const|extern|using|return|typedef|namespace|struct|class|enum|template|friend|VZ_)[ (]"
           AND NOT line MATCHES "^[^=({]*&[ ]*[A-Za-z_][A-Za-z0-9_]* *="
           AND line MATCHES "${var_re}")
      set(name "${CMAKE_MATCH_2}")
      list(FIND ALLOWED "${fname}|${name}" allowed)
      if(allowed EQUAL -1)
        string(APPEND bad "${f}: mutable state at namespace scope: ${line}\n")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  # NOTICE prints the lines as they are (FATAL_ERROR re-wraps them by the path's length).
  message(NOTICE "${bad}")
  message(FATAL_ERROR "game state outside game memory")
endif()
message(STATUS "game sources checked: no state outside game memory")
