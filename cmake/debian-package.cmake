# The Debian package of the Linux build: the programs, the map, the manual
# pages and the copyright, for the architecture the programs are built for
# (DUKE_DEBIAN_ARCH, which a cross toolchain file sets; else this machine's).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dukedomstrife)
set(CPACK_PACKAGE_VENDOR "DUKEDOMSTRIFE setup kit")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "setup kit of the DUKEDOMSTRIFE strategy game")
set(CPACK_PACKAGE_DESCRIPTION "dukeinit and dukedit make a new game of DUKEDOMSTRIFE in a folder, \
with default settings or settings of your choice; dukeview draws its map, checks the folder and \
shows any of its files and gives its settings as answers for dukedit; dukemap makes a new fair \
map for a game from a seed; dukeset changes settings of a game in place.")
set(CPACK_PACKAGE_CONTACT "DUKEDOMSTRIFE maintainers <dukedomstrife@localhost>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The dependencies are the programs' own, from dpkg-shlibdeps, and the
# package made is checked against the C library versions its programs
# import (debian-depends-check.cmake). Without the tools for both
# (debian-tools.cmake) cpack makes no package at all, never one with a
# guessed dependency; they are looked for again by cpack itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(${CMAKE_CURRENT_LIST_DIR}/debian-tools.cmake)
if(duke_deb_missing)
  message(NOTICE "The Debian package needs ${duke_deb_missing}: until then cpack makes none "
                 "(as root: apt-get install -y ${duke_deb_packages}).")
endif()
# The project's CPack configuration, read by cpack at packaging time: the
# tools, the check of the package made, and for a cross build the
# architecture, for dpkg-shlibdeps to read the programs as that
# architecture's.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/duke-cpack.cmake)
set(duke_cpack_config "include(\"${CMAKE_CURRENT_LIST_DIR}/debian-tools.cmake\")
if(duke_deb_missing)
  message(FATAL_ERROR \"no Debian package: it needs \${duke_deb_missing} \"
    \"(as root: apt-get install -y \${duke_deb_packages}); then run cpack again\")
endif()
set(CPACK_POST_BUILD_SCRIPTS \"${CMAKE_CURRENT_LIST_DIR}/debian-depends-check.cmake\")
")
if(DUKE_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DUKE_DEBIAN_ARCH})
  string(APPEND duke_cpack_config "set(ENV{DEB_HOST_ARCH} ${DUKE_DEBIAN_ARCH})\n")
  # Its C library is that architecture's libc6, unpacked with its symbols
  # file (scripts/lib/target-libs), not one installed beside this machine's.
  if(DUKE_TARGET_LIBS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${DUKE_TARGET_LIBS}/libc6/lib/${DUKE_CROSS_TRIPLET})
  endif()
endif()
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT "${duke_cpack_config}" @ONLY)
include(CPack)
