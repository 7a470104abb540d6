# The tools a Debian package of the kit is made with, looked for anew each
# time (never cached, so that installing them is enough): dpkg-shlibdeps
# (package dpkg-dev) finds the programs' dependencies, in every file that
# file (package file) names a program, and readelf (package binutils) lists
# the C library versions the programs import, for the package's check
# (debian-depends-check.cmake). Sets duke_deb_missing to the missing ones,
# "command (package)" each, and duke_deb_packages to their packages.
# Also read by cpack, whose policies are those of CMake 2.x.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(duke_deb_missing)
set(duke_deb_packages)
foreach(duke_tool dpkg-shlibdeps:dpkg-dev file:file readelf:binutils)
  string(REPLACE ":" ";" duke_tool "${duke_tool}")
  list(GET duke_tool 0 duke_command)
  list(GET duke_tool 1 duke_package)
  find_program(duke_found ${duke_command} NO_CACHE)
  if(NOT duke_found)
    list(APPEND duke_deb_missing "${duke_command} (${duke_package})")
    list(APPEND duke_deb_packages ${duke_package})
  endif()
  unset(duke_found)
endforeach()
list(JOIN duke_deb_missing ", " duke_deb_missing)
list(JOIN duke_deb_packages " " duke_deb_packages)
cmake_policy(POP)
