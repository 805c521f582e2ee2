# The Debian package, made by CPack from what `cmake --install` installs:
#   cpack --config build/<preset>/CPackConfig.cmake   (or the package preset)
# gives textmode-games_<version>_<arch>.deb. It installs under /usr (whatever
# the build's prefix), with the times of the last commit. Its library
# dependencies come from dpkg-shlibdeps; SDL2 is only recommended, since the games load it at
# the first tone and play with the terminal bell without it.
set(GAMES_PACKAGE_MAINTAINER "textmode-games developers <maintainers@textmode-games.example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/textmode-games)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${package_doc_dir})

# Debian wants the changelog compressed, without a name or time in the
# archive, so the same sources give the same package.
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${GZIP_PROGRAM} -9nkf ${PROJECT_BINARY_DIR}/debian/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
    COMMENT "Compressing the package changelog")
  add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
  install(FILES ${changelog_gz} DESTINATION ${package_doc_dir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME textmode-games)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GAMES_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two classic full-screen text-mode games: ZEPHOR and VALDOR")
# The long description: CPack indents it and turns the empty line into the
# paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZEPHOR is a word-guessing game: find a secret six-letter word, told after
every guess how many of its letters stand in the right place. VALDOR is a
patience game with a fan layout of 18 piles, four foundations and two
reshuffles.

Both are drawn as on the 80x25 text screen of a PC, with its glyphs and
16 colours, in a terminal (ncursesw) or headless for scripting.")
# A Debian package installs under /usr, whatever prefix the build was
# configured with for `cmake --install` (/usr/local by default): so every way
# of making the package makes one that policy allows.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The times inside the package are those of the last commit (see
# PackageTime.cmake): two builds of one commit give the same bytes.
# One package of everything installed, but with the programs in /usr/games
# (the component package_programs) rather than the build's bindir (the
# component programs, which `cmake --install` installs).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified package_programs)
set(CPACK_GAMES_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)
set(CPACK_STRIP_FILES ON)
if(CMAKE_OBJCOPY)
  set(CPACK_GAMES_OBJCOPY ${CMAKE_OBJCOPY})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStrip.cmake)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
