# Run by CPack on the staged files before it packs them: the compiler's
# .comment section goes from every program, as Debian's own builds do.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_SYMLINK "${path}")
    continue()
  endif()
  file(READ "${path}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")  # not an ELF file
    continue()
  endif()
  execute_process(COMMAND "${CPACK_GAMES_OBJCOPY}" --remove-section=.comment "${path}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy could not take .comment from ${path}")
  endif()
endforeach()
