# Run at install time (cmake --install, cpack): writes each manual page with
# the bundled map's place under the prefix it is installed to, compressed as
# Debian ships them when gzip is at hand, and installs it.
# Set by the caller: DUKE_MAN_SOURCE (the folder of the pages),
# DUKE_MAN_WORK (a folder for the written pages), DUKE_DATADIR, DUKE_MANDIR
# (as GNUInstallDirs gives them), DUKE_MAN_PAGES (the pages' names) and
# DUKE_GZIP (empty without gzip).
if(IS_ABSOLUTE "${DUKE_DATADIR}")
  set(map_dir "${DUKE_DATADIR}/dukedomstrife")
else()
  set(map_dir "${CMAKE_INSTALL_PREFIX}/${DUKE_DATADIR}/dukedomstrife")
endif()
if(IS_ABSOLUTE "${DUKE_MANDIR}")
  set(man6 "${DUKE_MANDIR}/man6")
else()
  set(man6 "${CMAKE_INSTALL_PREFIX}/${DUKE_MANDIR}/man6")
endif()
file(MAKE_DIRECTORY "${DUKE_MAN_WORK}")
foreach(page ${DUKE_MAN_PAGES})
  # The pages in the kit name the place a Debian package gives, under /usr.
  file(READ "${DUKE_MAN_SOURCE}/${page}.6" text)
  string(REPLACE "/usr/share/dukedomstrife" "${map_dir}" text "${text}")
  set(out "${DUKE_MAN_WORK}/${page}.6")
  file(WRITE "${out}" "${text}")
  if(DUKE_GZIP)
    execute_process(COMMAND "${DUKE_GZIP}" -9nf "${out}" COMMAND_ERROR_IS_FATAL ANY)
    set(out "${out}.gz")
  endif()
  file(INSTALL "${out}" DESTINATION "${man6}")
endforeach()
