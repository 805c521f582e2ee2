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
