# Builds a small source tree with includes that break the layers (and some
# that do not), runs the layer check on it and compares what it reports.
#   cmake -DCHECK=<CheckLayers.cmake> -DTREE=<scratch folder> -P planted_includes.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${TREE})

# Each case: the file, its include line, and the rule the check must name
# for it (a tag from the table below), or "-" when it must not report it.
set(rule_platform "include no platform library")
set(rule_system "the system's calls")
set(rule_toolkit_up "the toolkit includes no host, game or program")
set(rule_game_up "a game sees only the toolkit")
set(rule_other_game "does not include the other game")
set(rule_host_up "a host includes no game or program")
set(rule_pure "pure parts (types, text, number formats, the generator) include only each other")
set(rule_rules "a game's rules and solver see only the toolkit's pure parts")
set(rule_dotdot "not with ../")
set(cases
  "wordgame/curses_game.cpp|#include <curses.h>|platform"
  "wordgame/ncurses_game.cpp|  #  include <ncursesw/ncurses.h>|platform"
  "solitaire/sdl_game.h|#include <SDL2/SDL.h>|platform"
  "solitaire/host_game.cpp|#include \"frontends/terminal/terminal_host.h\"|game_up"
  "toolkit/sub/deep.h|#include \"frontends/headless/headless_host.h\"|toolkit_up"
  "toolkit/game_aware.cpp|#include \"solitaire/valdor.h\"|toolkit_up"
  "solitaire/other_game.cpp|#include \"wordgame/zephor.h\"|other_game"
  "wordgame/escape.cpp|#include \"../frontends/terminal/bell.h\"|dotdot"
  "solitaire/main.cpp|#include <curses.h>|platform"
  "wordgame/main.cpp|#include \"apps/launcher/launcher.h\"|game_up"
  "wordgame/web_main.cpp|#include \"frontends/web/web_main.h\"|game_up"
  "toolkit/program.cpp|#include \"apps/launcher/launcher.h\"|toolkit_up"
  "frontends/terminal/curses_host.cpp|#include <curses.h>|-"
  "frontends/window/window_host.cpp|#include <SDL2/SDL.h>|-"
  "frontends/terminal/uses_headless.cpp|#include \"frontends/headless/headless_host.h\"|-"
  "frontends/raster/game_aware.cpp|#include \"solitaire/valdor.h\"|host_up"
  "frontends/web/page_main.cpp|#include \"wordgame/zephor.h\"|host_up"
  "frontends/headless/program.cpp|#include \"apps/launcher/launcher.h\"|host_up"
  "apps/valdor/main.cpp|#include <curses.h>|-"
  "apps/zephor/main.cpp|#include \"wordgame/zephor.h\"|-"
  "wordgame/main_menu.cpp|#include \"frontends/terminal/bell.h\"|game_up"
  "toolkit/main.cpp|#include <curses.h>|platform"
  "wordgame/fine.cpp|#include \"toolkit/machine.h\"|-"
  "wordgame/own.cpp|#include \"wordgame/rules.h\"|-"
  "toolkit/std.cpp|#include <string>|-"
  "toolkit/os_files.cpp|#include <sys/stat.h>|-"
  "toolkit/os_files.cpp|#include <unistd.h>|-"
  "toolkit/os_files.cpp|#include <filesystem>|-"
  "toolkit/os_files.cpp|#include <curses.h>|platform"
  "toolkit/os_files.cpp|#include <pwd.h>|-"
  "wordgame/home.cpp|#include <pwd.h>|system"
  "solitaire/clock.cpp|#include <sched.h>|system"
  "toolkit/net.cpp|#include <netinet/in.h>|system"
  "wordgame/display.cpp|#include <X11/Xlib.h>|platform"
  "solitaire/page.cpp|#include <emscripten.h>|platform"
  "solitaire/page_html.cpp|#include <emscripten/html5.h>|platform"
  "toolkit/gl.cpp|#include <GL/gl.h>|platform"
  "wordgame/std_regex.cpp|#include <regex>|-"
  "toolkit/cstd.cpp|#include <cstdio>|-"
  "toolkit/os_files.h|#include <unistd.h>|system"
  "toolkit/files.cpp|#include <fcntl.h>|system"
  "wordgame/finder.cpp|#include <filesystem>|system"
  "solitaire/saver.cpp|#include <fstream>|system"
  "solitaire/comment.cpp|// #include <curses.h> would not build here|-"
  "wordgame/rules.cpp|#include \"toolkit/console.h\"|rules"
  "wordgame/rules.h|#include \"toolkit/machine.h\"|rules"
  "solitaire/solver.cpp|#include \"toolkit/keys.h\"|rules"
  "solitaire/rules.cpp|#include \"solitaire/valdor.h\"|rules"
  "solitaire/rules.cpp|#include <unistd.h>|system"
  "wordgame/solver.cpp|#include \"toolkit/number_format.h\"|-"
  "wordgame/solver.cpp|#include \"wordgame/rules.h\"|-"
  "solitaire/rules.h|#include \"toolkit/random.h\"|-"
  "solitaire/rules.cpp|#include \"toolkit/text.h\"|-"
  "solitaire/rules.cpp|#include \"toolkit/types.h\"|-"
  "solitaire/rules.cpp|#include <algorithm>|-"
  "solitaire/valdor.cpp|#include \"toolkit/console.h\"|-"
  "toolkit/text.cpp|#include \"toolkit/console.h\"|pure"
  "toolkit/random.h|#include \"toolkit/host.h\"|pure"
  "toolkit/number_format.cpp|#include \"toolkit/types.h\"|-"
)
set(expected "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 tag)
  file(APPEND ${TREE}/${file} "// a planted file\n${line}\nint x = 0;\n")
  if(NOT tag STREQUAL "-")
    string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*$" "\\1" name "${line}")
    list(APPEND expected "${file}: ${name}")
    set("wanted_rule_${file}: ${name}" "${rule_${tag}}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
  RESULT_VARIABLE status ERROR_VARIABLE report)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted includes:\n${report}")
endif()
set(found "")
string(REPLACE "\n" ";" report_lines "${report}")
set(misnamed "")
foreach(report_line IN LISTS report_lines)
  if(report_line MATCHES "^((toolkit|solitaire|wordgame|frontends|apps)/[^:]*: [^:]*): (.*)$")
    set(where "${CMAKE_MATCH_1}")
    set(rule "${CMAKE_MATCH_3}")
    list(APPEND found "${where}")
    string(FIND "${rule}" "${wanted_rule_${where}}" at)
    if(DEFINED "wanted_rule_${where}" AND at LESS 0)
      list(APPEND misnamed "${where}: named \"${rule}\", not \"${wanted_rule_${where}}\"")
    endif()
  endif()
endforeach()
list(SORT expected)
list(SORT found)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " expected_text "${expected}")
  string(REPLACE ";" "\n  " found_text "${found}")
  message(FATAL_ERROR "expected reports:\n  ${expected_text}\nreported:\n  ${found_text}")
endif()
if(misnamed)
  string(REPLACE ";" "\n  " misnamed_text "${misnamed}")
  message(FATAL_ERROR "reported under the wrong rule:\n  ${misnamed_text}")
endif()
message(STATUS "every planted include was reported under its rule, and nothing else")
