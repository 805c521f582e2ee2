# Every target of the project gets the same strict warning set. The presets
# that the test runs use turn GAMES_WERROR on, so a new warning fails them;
# a plain build leaves it off, so a newer or older compiler that warns about
# something new still builds the games.
option(GAMES_WERROR "Treat compiler warnings as errors" OFF)

function(project_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
    -Wimplicit-fallthrough)
  if(GAMES_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
