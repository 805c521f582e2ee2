# Builds a small source tree with includes that break the layers (and some
# that do not), runs the layer check on it and compares what it reports.
#   cmake -DCHECK=<CheckLayers.cmake> -DTREE=<scratch folder> -P planted_includes.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${TREE})

# Each case: the file, its include line, and whether the check must report it.
set(cases
  "wordgame/curses_game.cpp|#include <curses.h>|yes"
  "wordgame/ncurses_game.cpp|  #  include <ncursesw/ncurses.h>|yes"
  "solitaire/sdl_game.h|#include <SDL2/SDL.h>|yes"
  "solitaire/host_game.cpp|#include \"frontends/terminal/terminal_host.h\"|yes"
  "toolkit/sub/deep.h|#include \"frontends/headless/headless_host.h\"|yes"
  "toolkit/game_aware.cpp|#include \"solitaire/valdor.h\"|yes"
  "solitaire/other_game.cpp|#include \"wordgame/zephor.h\"|yes"
  "wordgame/escape.cpp|#include \"../frontends/terminal/bell.h\"|yes"
  "solitaire/main.cpp|#include <curses.h>|yes"
  "wordgame/main.cpp|#include \"apps/launcher/launcher.h\"|yes"
  "wordgame/web_main.cpp|#include \"frontends/web/web_main.h\"|yes"
  "toolkit/program.cpp|#include \"apps/launcher/launcher.h\"|yes"
  "frontends/terminal/curses_host.cpp|#include <curses.h>|no"
  "frontends/window/window_host.cpp|#include <SDL2/SDL.h>|no"
  "frontends/terminal/uses_headless.cpp|#include \"frontends/headless/headless_host.h\"|no"
  "frontends/raster/game_aware.cpp|#include \"solitaire/valdor.h\"|yes"
  "frontends/web/page_main.cpp|#include \"wordgame/zephor.h\"|yes"
  "frontends/headless/program.cpp|#include \"apps/launcher/launcher.h\"|yes"
  "apps/valdor/main.cpp|#include <curses.h>|no"
  "apps/zephor/main.cpp|#include \"wordgame/zephor.h\"|no"
  "wordgame/main_menu.cpp|#include \"frontends/terminal/bell.h\"|yes"
  "toolkit/main.cpp|#include <curses.h>|yes"
  "wordgame/fine.cpp|#include \"toolkit/machine.h\"|no"
  "wordgame/own.cpp|#include \"wordgame/rules.h\"|no"
  "toolkit/std.cpp|#include <string>|no"
  "toolkit/os_files.cpp|#include <sys/stat.h>|no"
  "toolkit/os_files.cpp|#include <unistd.h>|no"
  "toolkit/os_files.cpp|#include <filesystem>|no"
  "toolkit/os_files.cpp|#include <curses.h>|yes"
  "toolkit/os_files.h|#include <unistd.h>|yes"
  "toolkit/files.cpp|#include <fcntl.h>|yes"
  "wordgame/finder.cpp|#include <filesystem>|yes"
  "solitaire/saver.cpp|#include <fstream>|yes"
  "solitaire/comment.cpp|// #include <curses.h> would not build here|no"
)
set(expected "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 reported)
  file(APPEND ${TREE}/${file} "// a planted file\n${line}\nint x = 0;\n")
  if(reported STREQUAL "yes")
    string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*$" "\\1" name "${line}")
    list(APPEND expected "${file}: ${name}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
  RESULT_VARIABLE status ERROR_VARIABLE report)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted includes:\n${report}")
endif()
set(found "")
string(REPLACE "\n" ";" report_lines "${report}")
foreach(report_line IN LISTS report_lines)
  if(report_line MATCHES "^(toolkit|solitaire|wordgame|frontends|apps)/.*: ")
    list(APPEND found "${report_line}")
  endif()
endforeach()
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " expected_text "${expected}")
  string(REPLACE ";" "\n  " found_text "${found}")
  message(FATAL_ERROR "expected reports:\n  ${expected_text}\nreported:\n  ${found_text}")
endif()
message(STATUS "every planted include was reported, and nothing else")
