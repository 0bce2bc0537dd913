# What an installation holds, and the Debian package CPack makes of it:
#   cmake --build build --target package   gives build/trombix_<version>_<arch>.deb
#
# The package installs under /usr (the default, set at the top). The shared high-score folder
# /var/games/trombix/ and the helper that alone writes in it get their owner and modes from the
# maintainer scripts (dpkg-statoverride), since CPack packs every file as root:root.
include(GNUInstallDirs)

set(TROMBIX_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(TROMBIX_GENERATED ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${TROMBIX_GENERATED})

# Debian keeps games in /usr/games, which is on every player's PATH.
install(TARGETS trombix RUNTIME DESTINATION games)
# The sound module, where the program looks for it from /usr/games (kInstalledSoundModuleFolder).
install(TARGETS trombix-sound LIBRARY DESTINATION lib/trombix)
# Where the game looks for it (kListHelper); anywhere else it is not used.
install(TARGETS trombix-list RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/trombix)
install(FILES ${TROMBIX_PACKAGING}/trombix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo's releases, newest first, each with the date of its entry in the changelog,
# whose first entry must be of the project's version.
file(STRINGS ${TROMBIX_PACKAGING}/changelog changelog_lines)
set(TROMBIX_RELEASES "")
set(release_version "")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^trombix \\(([^)]+)\\)")
    set(release_version ${CMAKE_MATCH_1})
    if(NOT first_release)
      set(first_release ${release_version})
    endif()
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " AND release_version)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    string(LENGTH "${month}" digits)
    if(digits EQUAL 1)
      set(month "0${month}")
    endif()
    set(day ${CMAKE_MATCH_1})
    string(LENGTH "${day}" digits)
    if(digits EQUAL 1)
      set(day "0${day}")
    endif()
    string(APPEND TROMBIX_RELEASES "    <release version=\"${release_version}\" date=\"${CMAKE_MATCH_3}-${month}-${day}\"/>\n")
    set(release_version "")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" TROMBIX_RELEASES "${TROMBIX_RELEASES}")
if(NOT first_release STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog begins with version ${first_release}, the project is ${PROJECT_VERSION}")
endif()
# The manual page and the metainfo carry the project's version, filled in here.
configure_file(${TROMBIX_PACKAGING}/de.zem_software.trombix.metainfo.xml
  ${TROMBIX_GENERATED}/de.zem_software.trombix.metainfo.xml @ONLY)
configure_file(${TROMBIX_PACKAGING}/trombix.6 ${TROMBIX_GENERATED}/trombix.6 @ONLY)
install(FILES ${TROMBIX_GENERATED}/de.zem_software.trombix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in every size desktops ask for, each drawn for its size, and the scalable one
# (tools/art/make-art draws them).
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  install(FILES ${TROMBIX_PACKAGING}/icons/trombix-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME trombix.png)
endforeach()
install(FILES ${TROMBIX_PACKAGING}/icons/trombix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog, compressed as Debian wants them (without a time stamp,
# so the package is the same on every build).
find_program(TROMBIX_GZIP gzip REQUIRED)
set(man_page ${TROMBIX_GENERATED}/trombix.6.gz)
set(changelog ${TROMBIX_GENERATED}/changelog.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${TROMBIX_GZIP} -9nc ${TROMBIX_GENERATED}/trombix.6 > ${man_page}
  DEPENDS ${TROMBIX_GENERATED}/trombix.6)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${TROMBIX_GZIP} -9nc ${TROMBIX_PACKAGING}/changelog > ${changelog}
  DEPENDS ${TROMBIX_PACKAGING}/changelog)
add_custom_target(trombix_package_files ALL DEPENDS ${man_page} ${changelog})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${changelog} ${TROMBIX_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The shared folder itself; its owner and mode come from postinst. Only a system installation
# has it: elsewhere the game keeps each player's list in the player's home.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(DIRECTORY DESTINATION /var/games/trombix)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trombix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "TROMBIX maintainers <maintainers@users.noreply.c-seed-60b28631.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fruit slot machine racing a one-hour clock")
set(CPACK_PACKAGE_DESCRIPTION "TROMBIX is a one-player fruit slot machine for the desktop: three reels, a
lever, stop buttons and side bets dragged from a fruit palette. Each game is
a race against a one-hour clock from 500,000 to a million; the ten fastest
players of the computer share one high-score list.
.
No money is involved: the machine plays for points only.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program finds at run time rather than links: its font and the soundfont of its music,
# any General MIDI one (the program reads the system's default-GM.sf2 first; the drum kits
# alone are kept of it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${TROMBIX_PACKAGING}/postinst ${TROMBIX_PACKAGING}/prerm ${TROMBIX_PACKAGING}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The time stamps of the last commit (cmake/Reproducible.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${TROMBIX_CPACK_PROJECT_CONFIG})
include(CPack)
