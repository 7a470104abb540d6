# Cross-build for another Linux machine with Debian's cross compilers; the
# tests run under qemu-user. Included by the toolchain file of each machine
# (cmake/linux-arm64.cmake, ...), which sets first:
#   DUKE_CROSS_TRIPLET   the GNU triplet of the compilers and of Debian's
#                        multiarch folders (aarch64-linux-gnu, ...)
#   DUKE_CROSS_QEMU      the qemu-user program for that machine (qemu-aarch64, ...)
#   DUKE_DEBIAN_ARCH     Debian's name for the architecture (arm64, ...)
#   CMAKE_SYSTEM_PROCESSOR
# The test dependencies (GoogleTest, libvterm) and the target's C and C++
# run-time come from Debian's packages of that architecture, installed
# beside this machine's (multiarch: libgtest-dev:arm64, ...), so the
# target's dynamic loader is at its usual place and qemu needs no prefix.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${DUKE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DUKE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DUKE_CROSS_TRIPLET})
set(DUKE_DEBIAN_ARCH ${DUKE_DEBIAN_ARCH} CACHE STRING "Debian architecture of the package")

# The multiarch folders of the target: /usr/lib/TRIPLET, /usr/include/TRIPLET.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${DUKE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# Every program the build runs (tests, their discovery) goes through qemu.
# Debian ships the emulator as qemu-user-static (qemu-aarch64-static, ...)
# or qemu-user (qemu-aarch64, ...); either will do.
find_program(DUKE_QEMU NAMES ${DUKE_CROSS_QEMU}-static ${DUKE_CROSS_QEMU}
             DOC "qemu-user emulator for the target")
if(NOT DUKE_QEMU)
  message(FATAL_ERROR "${DUKE_CROSS_QEMU}-static (qemu-user-static) or ${DUKE_CROSS_QEMU} "
                      "(qemu-user) is needed to run the tests")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${DUKE_QEMU})
