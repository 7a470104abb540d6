# The check of a Debian package made: its Depends line must ask for a C
# library at least as new as the newest GLIBC_ version its programs import,
# or the package would install on a system whose C library cannot run them.
# A package that fails is removed, and the packaging fails.
#
# Run by cpack after it made the packages (CPACK_PACKAGE_FILES), or by hand:
#   cmake -DDUKE_DEB=FILE.deb -P cmake/debian-depends-check.cmake
# Needs dpkg-deb and readelf (binutils), which reads the programs of any
# architecture.
# Also read by cpack, whose policies are those of CMake 2.x.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
if(NOT DEFINED CPACK_PACKAGE_FILES)
  set(CPACK_PACKAGE_FILES ${DUKE_DEB})
endif()
find_program(duke_dpkg_deb dpkg-deb NO_CACHE REQUIRED)
find_program(duke_readelf readelf NO_CACHE REQUIRED)

function(duke_check_deb deb)
  cmake_path(GET deb FILENAME name)
  execute_process(COMMAND ${duke_dpkg_deb} --field ${deb} Depends
                  OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: dpkg-deb cannot read its Depends")
  endif()
  set(unpacked ${deb}.check)
  file(REMOVE_RECURSE ${unpacked})
  execute_process(COMMAND ${duke_dpkg_deb} -x ${deb} ${unpacked} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${unpacked})
    message(FATAL_ERROR "${name}: dpkg-deb cannot unpack it")
  endif()
  # The versions each program needs of the libraries it links (readelf -V:
  # the "Name: GLIBC_2.34" lines of .gnu.version_r).
  file(GLOB programs ${unpacked}/usr/bin/*)
  set(newest "")
  set(newest_program "")
  foreach(program IN LISTS programs)
    execute_process(COMMAND ${duke_readelf} -V --wide ${program}
                    OUTPUT_VARIABLE versions RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      file(REMOVE_RECURSE ${unpacked})
      message(FATAL_ERROR "${name}: readelf cannot read ${program}")
    endif()
    string(REGEX MATCHALL "Name: GLIBC_[0-9]+(\\.[0-9]+)+" needs "${versions}")
    foreach(need IN LISTS needs)
      string(REGEX REPLACE "^Name: GLIBC_" "" need "${need}")
      if(newest STREQUAL "" OR need VERSION_GREATER newest)
        set(newest ${need})
        cmake_path(GET program FILENAME newest_program)
      endif()
    endforeach()
  endforeach()
  file(REMOVE_RECURSE ${unpacked})
  if(NOT programs)
    message(FATAL_ERROR "${name}: no programs in usr/bin")
  endif()
  set(wrong "")
  if(NOT depends MATCHES "(^|, )libc6 \\(>= ([0-9.]+)[^)]*\\)")
    set(wrong "it does not depend on a version of libc6 (Depends: ${depends})")
  elseif(NOT newest STREQUAL "" AND CMAKE_MATCH_2 VERSION_LESS newest)
    set(wrong "it depends on libc6 (>= ${CMAKE_MATCH_2}), but ${newest_program} needs GLIBC_${newest}")
  endif()
  if(wrong)
    file(REMOVE ${deb})
    message(FATAL_ERROR "${name}: ${wrong}; the package is removed")
  endif()
  message(STATUS "${name}: Depends: ${depends}; the programs need GLIBC_${newest} at most")
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(deb MATCHES "\\.deb$")
    duke_check_deb(${deb})
  endif()
endforeach()
cmake_policy(POP)
