# The build itself refuses a tree that breaks the layers: a copy of the
# sources is configured, an include is planted in it, and building a game's
# library must fail with a message naming the file and the rule; the
# untouched copy must build its layer check.
#   cmake -DSOURCE=<project root> -DTREE=<scratch folder> -DGENERATOR=<generator>
#         -P build_refuses.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${TREE})
set(copy ${TREE}/source)
set(build ${TREE}/build)
file(MAKE_DIRECTORY ${copy})
# Everything but the build folders and git's own.
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(build.*|\\.git)$")
    file(COPY ${SOURCE}/${entry} DESTINATION ${copy})
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${copy} -B ${build} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
          -DGAMES_BUILD_TESTS=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the copy of the sources did not configure:\n${out}")
endif()

# Builds `target` in the copy; `status` and `out` are what the build gave.
macro(build_copy target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target ${target}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
endmacro()

build_copy(layer_check)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the layer check refused the untouched sources:\n${out}")
endif()

# Each case: the file planted in, the line added, the target built, and the
# report the build must print.
set(cases
  "solitaire/planted.cpp|#include <curses.h>|solitaire|solitaire/planted.cpp: curses.h: the toolkit and the games include no platform library"
  "wordgame/rules.cpp|#include \"toolkit/console.h\"|wordgame|wordgame/rules.cpp: toolkit/console.h: a game's rules and solver see only the toolkit's pure parts"
  "toolkit/planted.h|#include <unistd.h>|toolkit|toolkit/planted.h: unistd.h: the system's calls"
)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 target)
  list(GET fields 3 report)
  set(path ${copy}/${file})
  set(before "")
  if(EXISTS ${path})
    file(READ ${path} before)
  endif()
  file(WRITE ${path} "${line}\n${before}")
  build_copy(${target})
  if(status EQUAL 0)
    message(FATAL_ERROR "the build of ${target} went through with ${line} in ${file}:\n${out}")
  endif()
  string(FIND "${out}" "${report}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the build failed without the report \"${report}\":\n${out}")
  endif()
  # Back as it was, so the next case meets only its own include.
  if(before STREQUAL "")
    file(REMOVE ${path})
  else()
    file(WRITE ${path} "${before}")
  endif()
  message(STATUS "refused: ${line} in ${file}")
endforeach()

build_copy(layer_check)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the layer check still refused the sources once put back:\n${out}")
endif()
