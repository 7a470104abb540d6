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
# The dependencies are computed from the programs when dpkg-shlibdeps (from
# dpkg-dev) and file are there; otherwise they are the C library of Debian
# 12 (the programs link the C++ run-time in).
find_program(DUKE_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(DUKE_FILE file)
if(DUKE_DPKG_SHLIBDEPS AND DUKE_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36)")
endif()
# A cross build's package: its architecture, and dpkg-shlibdeps reading
# the programs as that architecture's (cpack reads the environment from
# the project's CPack configuration, at packaging time).
if(DUKE_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DUKE_DEBIAN_ARCH})
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/duke-cpack-arch.cmake)
  file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE}
       CONTENT "set(ENV{DEB_HOST_ARCH} ${DUKE_DEBIAN_ARCH})\n")
endif()
include(CPack)
