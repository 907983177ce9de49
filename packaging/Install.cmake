# Install rules (GNUInstallDirs) and the Debian package: `cmake --install BUILD` (DESTDIR and
# --prefix as usual), `cpack -G DEB` in the build folder.
#
#   bin/torvane, bin/torvane-desktop, bin/torvane-headless
#   share/torvane/            the shipped database, templates, TORVANE.TXT and web/: a user's
#                             folder is made from it at the first start
#   share/applications/, share/metainfo/, share/icons/hicolor/   the desktop entry and its icon
#   share/man/man1/torvane.1.gz (and its names torvane-desktop.1, torvane-headless.1)
#   lib/systemd/system/       torvane-headless.service, torvane-headless@.service (not enabled)
#   share/doc/torvane/        nginx-torvane.conf, copyright, changelog.gz

set(TORVANE_APP_ID org.torvane.torvane)
set(TORVANE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(TORVANE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(TORVANE_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING
    "Where the systemd units go, relative to the prefix (or absolute)")

install(TARGETS torvane torvane-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TORVANE_BUILD_DESKTOP)
  install(TARGETS torvane-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/torvane)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/web/ DESTINATION ${CMAKE_INSTALL_DATADIR}/torvane/web)

install(FILES ${TORVANE_PACKAGING}/${TORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TORVANE_PACKAGING}/${TORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TORVANE_PACKAGING}/icons/torvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${TORVANE_PACKAGING}/icons/hicolor/${size}x${size}/apps/torvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Compressed as Debian wants them, reproducibly (no name or time in the gzip header); the other
# programs' manual pages are links to the one that describes all three.
set(TORVANE_GZIPPED ${TORVANE_PACKAGING_OUT}/torvane.1.gz ${TORVANE_PACKAGING_OUT}/changelog.gz)
add_custom_command(
  OUTPUT ${TORVANE_GZIPPED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVANE_PACKAGING_OUT}
  COMMAND gzip -9nc ${TORVANE_PACKAGING}/torvane.1 > ${TORVANE_PACKAGING_OUT}/torvane.1.gz
  COMMAND gzip -9nc ${TORVANE_PACKAGING}/debian/changelog
          > ${TORVANE_PACKAGING_OUT}/changelog.gz
  DEPENDS ${TORVANE_PACKAGING}/torvane.1 ${TORVANE_PACKAGING}/debian/changelog
  VERBATIM)
add_custom_target(torvane_packaging_files ALL DEPENDS ${TORVANE_GZIPPED})
file(MAKE_DIRECTORY ${TORVANE_PACKAGING_OUT}/man1)
foreach(program IN ITEMS torvane-desktop torvane-headless)
  file(CREATE_LINK torvane.1.gz ${TORVANE_PACKAGING_OUT}/man1/${program}.1.gz SYMBOLIC)
endforeach()
install(FILES ${TORVANE_PACKAGING_OUT}/torvane.1.gz ${TORVANE_PACKAGING_OUT}/man1/torvane-desktop.1.gz
              ${TORVANE_PACKAGING_OUT}/man1/torvane-headless.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The units name the program where the install (with its own prefix, or CPack's) puts it.
install(CODE "set(TORVANE_UNIT_SOURCES \"${TORVANE_PACKAGING}/systemd/torvane-headless.service;${TORVANE_PACKAGING}/systemd/torvane-headless@.service\")
set(TORVANE_UNIT_DIR \"${TORVANE_SYSTEMD_UNIT_DIR}\")
set(TORVANE_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")")
install(SCRIPT ${TORVANE_PACKAGING}/InstallUnits.cmake)

install(FILES ${TORVANE_PACKAGING}/nginx/nginx-torvane.conf ${TORVANE_PACKAGING}/debian/copyright
              ${TORVANE_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TORVANE_PACKAGING}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME torvane)

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the programs linked with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Torvane developers <maintainers@torvane.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for chemistry students")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Torvane calculates the entry lines of chemistry students and chemists:\n"
    "arithmetic, molar masses of formulas such as CuSO4.5H2O, weight and mole\n"
    "percentages of elements, named constants and equations in X. Every result\n"
    "becomes a numbered memory that later calculations can use.\n"
    "\n"
    "The package holds the one-shot calculator torvane, the window torvane-desktop\n"
    "and the web version torvane-headless, with a systemd unit (not enabled) and\n"
    "an example site for nginx.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wl-clipboard | xclip | xsel, nginx")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
