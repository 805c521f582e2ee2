# The layers, held by the build: a library's headers are seen only by the
# targets that link it.
#
# The project root is never an include folder. Instead each library exports
# its own folder through an include root of its own in the build tree,
# holding one link to the folder under the name sources include it by:
#   build/.../include/toolkit/toolkit -> <source>/toolkit
# so `#include "toolkit/machine.h"` resolves in every target that links
# `toolkit`, and `#include "frontends/terminal/terminal_host.h"` does not
# resolve in a game, which links only the toolkit.
#
# export_headers(<target> <folder> [AS <name>]): <folder> is relative to the
# project root; <name> (default: <folder>) is the path the includes use.
function(export_headers target folder)
  cmake_parse_arguments(EXPORT "" "AS" "" ${ARGN})
  set(name ${folder})
  if(EXPORT_AS)
    set(name ${EXPORT_AS})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# add_layer_check(): the target layer_check, which runs cmake/CheckLayers.cmake
# on the sources whenever one of them changes (or a file is added), and fails
# the build, naming each file and the rule it breaks, when an include reaches
# past its layer. The toolkit depends on it, so every library and program
# waits for it: a tree that breaks the layers does not build.
function(add_layer_check)
  set(patterns "")
  foreach(folder toolkit solitaire wordgame frontends)
    foreach(suffix h hpp cpp cc)
      list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.${suffix})
    endforeach()
  endforeach()
  file(GLOB_RECURSE layered CONFIGURE_DEPENDS ${patterns})
  set(check ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${layered} ${check}
    COMMENT "Checking that every include keeps to its layer"
    VERBATIM)
  add_custom_target(layer_check DEPENDS ${stamp})
endfunction()
