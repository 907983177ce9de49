# Run at install time (install(SCRIPT)): writes the systemd units with ExecStart naming the
# program where this installation puts it, whatever prefix the install (or CPack) uses.
# Set before: TORVANE_UNIT_SOURCES (the units' sources), TORVANE_UNIT_DIR, TORVANE_BIN_DIR (each
# relative to the prefix, or absolute).
foreach(folder_variable IN ITEMS TORVANE_UNIT_DIR TORVANE_BIN_DIR)
  if(NOT IS_ABSOLUTE "${${folder_variable}}")
    set(${folder_variable} "${CMAKE_INSTALL_PREFIX}/${${folder_variable}}")
  endif()
endforeach()
foreach(source IN LISTS TORVANE_UNIT_SOURCES)
  get_filename_component(unit "${source}" NAME)
  file(READ "${source}" text)
  string(REPLACE "/usr/bin/" "${TORVANE_BIN_DIR}/" text "${text}")
  set(target "$ENV{DESTDIR}${TORVANE_UNIT_DIR}/${unit}")
  message(STATUS "Installing: ${target}")
  file(WRITE "${target}" "${text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${TORVANE_UNIT_DIR}/${unit}")
endforeach()
