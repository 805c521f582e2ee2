# Fails when a file includes what lies above its layer. The layers, from
# the bottom: the toolkit; the games (solitaire, wordgame), which see only
# the toolkit and their own folder; the hosts (frontends), which see the
# toolkit and each other; the programs (apps), which may see everything.
# The include folders keep project headers out already; system headers such
# as <curses.h> are always on the compiler's path, so this check is what
# keeps them out. The rules:
#
#  - the toolkit and the games include no platform header (curses, SDL, X11,
#    Wayland, OpenGL, sound servers, Emscripten, Windows) and
#    none of the system's calls (POSIX headers, <filesystem>, file streams,
#    signals, threads), except toolkit/os_files.cpp, the one place where the
#    file routines meet the operating system;
#  - the toolkit includes no host, game or program, a game no host, program
#    or other game, a host no game or program;
#  - the toolkit's pure parts (types, text, number formats, the generator)
#    include only each other, and a game's rules and solver include only
#    those and the game's other rules and solver files, so that they run
#    with no machine and no screen;
#  - project files are named from the root, never with "../".
#
#   cmake -DROOT=<source folder> -P CheckLayers.cmake
#
# Prints one line per include that breaks a rule ("<file>: <include>: <the
# rule>") and ends with an error when there is any. The build runs it (the
# target layer_check, which the toolkit depends on), so such a tree does not
# build.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake: give the source folder as -DROOT=...")
endif()

# Regular expressions on the included name.
set(os_calls "^(sys|arpa|netinet|net|linux|asm)/"
  "^(unistd|fcntl|dirent|dlfcn|poll|termios|signal|pthread|spawn|sched|pwd|grp|glob|wordexp|netdb|semaphore|syslog|libgen|fnmatch|strings|utime|mqueue|aio|iconv|langinfo|regex|ulimit|utmpx|ftw|sysexits|err)\\.h$"
  "^(filesystem|fstream|csignal|thread)$")
set(platform_libraries "curses" "^term\\.h$" "SDL" "^(X11|GL|EGL|GLES[0-9]*|wayland|xcb|alsa|pulse|emscripten)[/.]"
  "^(windows|emscripten)\\.h$")
# The file that may include the system's calls.
set(os_calls_file "^toolkit/os_files\\.cpp$")
# The toolkit's pure parts, and a game's rules and solver.
set(pure_toolkit_file "^toolkit/(types\\.h|text\\.(h|cpp)|number_format\\.(h|cpp)|random\\.(h|cpp))$")
set(pure_toolkit_include "^toolkit/(types|text|number_format|random)\\.h$")
set(rules_file "^(solitaire|wordgame)/(rules|solver(_[a-z]+)?)\\.(h|cpp)$")

# The layer a file belongs to, from its folder.
function(layer_of source out)
  if(source MATCHES "^toolkit/")
    set(${out} toolkit PARENT_SCOPE)
  elseif(source MATCHES "^(solitaire|wordgame)/")
    set(${out} game PARENT_SCOPE)
  elseif(source MATCHES "^frontends/")
    set(${out} host PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The rule `name`, included by `source`, breaks; empty when it breaks none.
function(broken_rule source name out)
  set(rule "")
  layer_of(${source} layer)
  string(REGEX MATCH "^(solitaire|wordgame)/" own_game "${source}")
  set(is_system_call FALSE)
  foreach(pattern IN LISTS os_calls)
    if(name MATCHES "${pattern}")
      set(is_system_call TRUE)
    endif()
  endforeach()
  set(is_platform_library FALSE)
  foreach(pattern IN LISTS platform_libraries)
    if(name MATCHES "${pattern}")
      set(is_platform_library TRUE)
    endif()
  endforeach()

  if(name MATCHES "\\.\\./")
    set(rule "project files are included by their path from the root, not with ../")
  elseif(layer STREQUAL "toolkit" AND name MATCHES "^(frontends|apps|solitaire|wordgame)/")
    set(rule "the toolkit includes no host, game or program")
  elseif(layer STREQUAL "game" AND name MATCHES "^(frontends|apps)/")
    set(rule "a game sees only the toolkit: no host or program")
  elseif(layer STREQUAL "game" AND name MATCHES "^(solitaire|wordgame)/"
         AND NOT name MATCHES "^${own_game}")
    set(rule "a game does not include the other game")
  elseif(layer STREQUAL "host" AND name MATCHES "^(apps|solitaire|wordgame)/")
    set(rule "a host includes no game or program")
  elseif(layer MATCHES "^(toolkit|game)$" AND is_platform_library)
    set(rule "the toolkit and the games include no platform library (curses, SDL, ...)")
  elseif(layer MATCHES "^(toolkit|game)$" AND is_system_call AND NOT source MATCHES "${os_calls_file}")
    string(CONCAT rule "the system's calls (POSIX, <filesystem>, file streams, signals, threads) are "
               "included only by toolkit/os_files.cpp")
  elseif(source MATCHES "${pure_toolkit_file}" AND name MATCHES "^[a-z_]+/"
         AND NOT name MATCHES "${pure_toolkit_include}")
    string(CONCAT rule "the toolkit's pure parts (types, text, number formats, the generator) include "
               "only each other")
  elseif(source MATCHES "${rules_file}" AND name MATCHES "^[a-z_]+/"
         AND NOT name MATCHES "${pure_toolkit_include}"
         AND NOT name MATCHES "^${own_game}(rules|solver(_[a-z]+)?)\\.h$")
    string(CONCAT rule "a game's rules and solver see only the toolkit's pure parts (types, text, number "
               "formats, the generator) and the game's rules")
  endif()
  set(${out} "${rule}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/toolkit/* ${ROOT}/solitaire/* ${ROOT}/wordgame/* ${ROOT}/frontends/*)
list(FILTER sources INCLUDE REGEX "\\.(h|hpp|cpp|cc)$")
list(SORT sources)
set(broken 0)
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    broken_rule(${source} "${name}" rule)
    if(rule)
      message("${source}: ${name}: ${rule}")
      math(EXPR broken "${broken} + 1")
    endif()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) break the layers (cmake/CheckLayers.cmake)")
endif()
