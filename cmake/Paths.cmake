# The instruction-set paths of the step and the draw (and of the benchmark's
# arithmetic floor), one list per target architecture. Each entry names the
# path (as sim/Isa.h's table does), the compiler options of its translation
# units and those units: STEP in sim, DRAW in app, FLOOR in the benchmark,
# each only where the path has one of its own (sim/Isa.h says which it uses
# otherwise). TESTS_ONLY paths go into libraries that only the tests link.
# Adding a path: its translation units, an entry here and a row in sim/Isa.h.
#
#   rd_path(<name> <architecture> [OPTIONS <option>...] [STEP <source>]
#           [DRAW <source>] [FLOOR <source>] [TESTS_ONLY])
#
# Sources are relative to the project's root. Every path is declared on
# every architecture, so that the C++ table learns of each whether it is
# built (RD_PATH_<NAME>: 0 not built, 1 in the program, 2 for the tests only).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  set(rd_architecture x86)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(rd_architecture arm64)
else()
  set(rd_architecture other)
endif()
option(RD_PORTABLE_ONLY "Build the portable path alone, without the vector paths chosen at run time" OFF)

set(rd_paths "")
function(rd_path name architecture)
  cmake_parse_arguments(PARSE_ARGV 2 arg "TESTS_ONLY" "STEP;DRAW;FLOOR" "OPTIONS")
  string(TOUPPER "${name}" upper)
  if(NOT upper IN_LIST rd_paths)
    set(rd_paths ${rd_paths} ${upper} PARENT_SCOPE)
    set(RD_PATH_${upper} 0 PARENT_SCOPE)
  endif()
  if(NOT architecture STREQUAL "any" AND NOT architecture STREQUAL rd_architecture)
    return()
  endif()
  if(RD_PORTABLE_ONLY AND NOT name STREQUAL "portable" AND NOT arg_TESTS_ONLY)
    return()
  endif()
  if(arg_TESTS_ONLY)
    set(RD_PATH_${upper} 2 PARENT_SCOPE)
  else()
    set(RD_PATH_${upper} 1 PARENT_SCOPE)
  endif()
  set(RD_PATH_${upper}_OPTIONS "${arg_OPTIONS}" PARENT_SCOPE)
  foreach(kind STEP DRAW FLOOR)
    if(arg_${kind})
      set(RD_PATH_${upper}_${kind} ${PROJECT_SOURCE_DIR}/${arg_${kind}} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# x86-64: SSE2 is the baseline, and each wider path is chosen at run time.
rd_path(portable x86 STEP sim/StepPortable.cpp)
rd_path(avx2 x86 OPTIONS -mavx2
        STEP sim/StepAvx2.cpp DRAW app/DrawFieldAvx2.cpp FLOOR bench/ArithmeticFloorAvx2.cpp)
rd_path(avx512 x86 OPTIONS -mavx512f
        STEP sim/StepAvx512.cpp DRAW app/DrawFieldAvx512.cpp FLOOR bench/ArithmeticFloorAvx512.cpp)
# 64-bit Arm: NEON is the baseline, which the portable step widens with.
rd_path(portable arm64 STEP sim/StepPortable.cpp FLOOR bench/ArithmeticFloorNeon.cpp)
# Anything else: the portable path, as the compiler makes it.
rd_path(portable other STEP sim/StepPortable.cpp)
# On every architecture, for the tests alone: the AVX-512 path's kernel built
# for the baseline, so that its logic is checked where AVX-512F is missing
# too. Its 64-byte vectors, passed by value between its inline functions, draw
# GCC's and Clang's warning that their ABI differs from an AVX-512 build's;
# they never cross into other code.
rd_path(avx512_logic any OPTIONS -Wno-psabi TESTS_ONLY
        STEP sim/StepAvx512Logic.cpp DRAW app/DrawFieldAvx512Logic.cpp)
# On x86-64, for the tests alone: the portable step as 64-bit Arm has it,
# through rows of products, so that x86-64's passes check that way too.
rd_path(portable_products x86 TESTS_ONLY STEP sim/StepPortableProducts.cpp)

# rd_path_units(<variable> <STEP|DRAW|FLOOR> <program|tests>): the built
# paths' units of that kind, the program's or the tests-only ones.
function(rd_path_units variable kind audience)
  if(audience STREQUAL "program")
    set(wanted 1)
  else()
    set(wanted 2)
  endif()
  set(units "")
  foreach(path IN LISTS rd_paths)
    if(RD_PATH_${path} EQUAL wanted AND RD_PATH_${path}_${kind})
      list(APPEND units ${RD_PATH_${path}_${kind}})
    endif()
  endforeach()
  set(${variable} ${units} PARENT_SCOPE)
endfunction()

# rd_path_sources(<target> <STEP|DRAW|FLOOR> <program|tests> [<variable>]):
# adds those units to <target>, each with its path's options, and lists them
# in <variable>. Called in the target's own directory, whose source
# properties these are.
function(rd_path_sources target kind audience)
  rd_path_units(units ${kind} ${audience})
  foreach(path IN LISTS rd_paths)
    set(source ${RD_PATH_${path}_${kind}})
    if(source IN_LIST units)
      target_sources(${target} PRIVATE ${source})
      if(RD_PATH_${path}_OPTIONS)
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS ${RD_PATH_${path}_OPTIONS})
      endif()
    endif()
  endforeach()
  if(ARGC GREATER 3)
    set(${ARGV3} ${units} PARENT_SCOPE)
  endif()
endfunction()

# rd_path_definitions(<target>): the table's RD_PATH_<NAME> of every path,
# and RD_FLOOR_<NAME> (1 where the path has a floor built), for <target> and
# what links it.
function(rd_path_definitions target)
  foreach(path IN LISTS rd_paths)
    if(RD_PATH_${path}_FLOOR)
      set(floor 1)
    else()
      set(floor 0)
    endif()
    target_compile_definitions(${target} PUBLIC RD_PATH_${path}=${RD_PATH_${path}}
                                                RD_FLOOR_${path}=${floor})
  endforeach()
endfunction()
