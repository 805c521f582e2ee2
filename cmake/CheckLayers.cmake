# Fails when the toolkit or a game includes what lies above it: curses, SDL,
# a frontend header, or (from the toolkit) a game; or when a game includes
# the other game; or when anything but toolkit/os_files.cpp, the one place
# where the file routines meet the operating system, includes its calls
# (POSIX headers, <filesystem>, file streams). The programs' entry files in the game folders (main.cpp,
# and <host>_main.cpp for a program on another host) build a host and are
# left out. The include folders keep project headers out already; system headers
# such as <curses.h> are always on the compiler's path, so this check is
# what keeps them out.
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
set(platform_headers "curses" "^term\\.h$" "SDL" "^frontends/" ${os_calls})
# The file that may include the system's calls.
set(os_calls_file toolkit/os_files.cpp)
set(layer_folders toolkit solitaire wordgame)
set(forbidden_toolkit ${platform_headers} "^solitaire/" "^wordgame/")
set(forbidden_solitaire ${platform_headers} "^wordgame/")
set(forbidden_wordgame ${platform_headers} "^solitaire/")
# A program's entry file in a game folder.
set(entry_file "^(solitaire|wordgame)/([a-z]+_)?main\\.cpp$")

set(broken 0)
foreach(folder IN LISTS layer_folders)
  file(GLOB_RECURSE sources RELATIVE ${ROOT}
    ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.cc)
  list(SORT sources)
  foreach(source IN LISTS sources)
    if(source MATCHES "${entry_file}")
      continue()
    endif()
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
                      "may use only the toolkit (and a game its own folder)")
endif()
