# Finds SDL2 for a library that compiles against it but loads it at run time:
# first SDL2's own CMake package, then pkg-config. Sets `out_var` in the
# caller to the imported target's name, or to "" when SDL2 is not found. The
# imported target is created in the calling folder, so each caller sees it.
function(games_find_sdl2 out_var)
  find_package(SDL2 CONFIG QUIET)
  if(TARGET SDL2::SDL2)
    set(${out_var} SDL2::SDL2 PARENT_SCOPE)
    return()
  endif()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
    if(TARGET PkgConfig::SDL2)
      set(${out_var} PkgConfig::SDL2 PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out_var} "" PARENT_SCOPE)
endfunction()
