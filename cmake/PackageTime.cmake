# Read by cpack before it makes the package (CPACK_PROJECT_CONFIG_FILE):
# every entry of the package, and the package's own members, carry the time
# SOURCE_DATE_EPOCH gives, so that two builds of one commit make the same
# bytes. Unless the environment sets it already, it is the time of the
# source tree's last commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(GAMES_GIT git)
  set(epoch "")
  if(GAMES_GIT)
    # safe.directory: the tree may belong to another user than the builder
    # (root packaging a user's clone).
    execute_process(
      COMMAND ${GAMES_GIT} -c safe.directory=${CPACK_GAMES_SOURCE_DIR}
              -C ${CPACK_GAMES_SOURCE_DIR} log -1 --format=%ct
      RESULT_VARIABLE status OUTPUT_VARIABLE epoch ERROR_QUIET
      OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  else()
    message(WARNING "${CPACK_GAMES_SOURCE_DIR} is not a git clone: the package carries the "
                    "time it was made; set SOURCE_DATE_EPOCH to make it reproducible")
  endif()
endif()
