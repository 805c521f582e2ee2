# Fails when a folder includes what lies above its layer. The layers, from
# the bottom: the toolkit; the games (solitaire, wordgame), which see only
# the toolkit and their own folder; the hosts (frontends), which see the
# toolkit and each other; the programs (apps), which may see everything.
# The toolkit and the games may not include curses, SDL, a frontend header
# or a program's, nor (outside toolkit/os_files.cpp, the one place where the
# file routines meet the operating system) the system's calls: POSIX
# headers, <filesystem>, file streams. The hosts may not include a game or a
# program. The include folders keep project headers out already; system
# headers such as <curses.h> are always on the compiler's path, so this
# check is what keeps them out.
#
#   cmake -DROOT=<source folder> -P CheckLayers.cmake
#
# Prints one line per include that breaks a layer ("<file>: <include>") and
# ends with an error when there is any.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake: give the source folder as -DROOT=...")
endif()

# Folder, then what its code may not include (regular expressions on the
# included name).
set(os_calls "^sys/" "^(unistd|fcntl|dirent|dlfcn|poll|termios|signal|pthread)\\.h$"
  "^(filesystem|fstream|csignal|thread)$")
set(platform_headers "curses" "^term\\.h$" "SDL" "^frontends/" "^apps/" ${os_calls})
# The file that may include the system's calls.
set(os_calls_file toolkit/os_files.cpp)
set(layer_folders toolkit solitaire wordgame frontends)
set(forbidden_toolkit ${platform_headers} "^solitaire/" "^wordgame/")
set(forbidden_solitaire ${platform_headers} "^wordgame/")
set(forbidden_wordgame ${platform_headers} "^solitaire/")
set(forbidden_frontends "^solitaire/" "^wordgame/" "^apps/")

set(broken 0)
foreach(folder IN LISTS layer_folders)
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
    ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.cc)
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      set(patterns ${forbidden_${folder}})
      if(source STREQUAL os_calls_file)
        list(REMOVE_ITEM patterns ${os_calls})
      endif()
      foreach(pattern IN LISTS patterns)
        if(name MATCHES "${pattern}" OR name MATCHES "\\.\\./")
          message("${source}: ${name}")
          math(EXPR broken "${broken} + 1")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) reach past their layer: the toolkit and the games "
                      "may use only the toolkit (and a game its own folder), the hosts only the "
                      "toolkit and the hosts")
endif()
