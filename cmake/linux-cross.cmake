# Cross-build for another Linux machine with Debian's cross compilers; the
# tests run under qemu-user. Included by the toolchain file of each machine
# (cmake/linux-arm64.cmake, ...), which sets first:
#   DUKE_CROSS_TRIPLET   the GNU triplet of the compilers and of Debian's
#                        multiarch folders (aarch64-linux-gnu, ...)
#   DUKE_CROSS_QEMU      the qemu-user program for that machine (qemu-aarch64, ...)
#   DUKE_DEBIAN_ARCH     Debian's name for the architecture (arm64, ...)
#   CMAKE_SYSTEM_PROCESSOR
# The target's C and C++ run-time are the cross compiler's own
# (libc6-ARCH-cross and friends, in /usr/TRIPLET), which qemu is given as
# its prefix (-L); GoogleTest is built from its source (package googletest)
# with the cross compiler; libvterm and the target's libc6 (for the
# package's dependencies) are Debian's packages of that architecture
# unpacked, not installed, in DUKE_TARGET_LIBS by scripts/lib/target-libs.
# No package of the target architecture is installed, so none has to be at
# the version of this machine's own (Multi-Arch: same).
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${DUKE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${DUKE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DUKE_CROSS_TRIPLET})
set(DUKE_DEBIAN_ARCH ${DUKE_DEBIAN_ARCH} CACHE STRING "Debian architecture of the package")

set(DUKE_CROSS_RUNTIME /usr/${DUKE_CROSS_TRIPLET} CACHE PATH
    "The target's C and C++ run-time (the cross compiler's), qemu's prefix")
get_filename_component(duke_source_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(DUKE_TARGET_LIBS ${duke_source_dir}/build/target-libs/${DUKE_DEBIAN_ARCH} CACHE PATH
    "The target's libraries unpacked by scripts/lib/target-libs")
if(NOT EXISTS ${DUKE_TARGET_LIBS}/versions)
  message(FATAL_ERROR "No libraries of ${DUKE_DEBIAN_ARCH} in ${DUKE_TARGET_LIBS}: run "
                      "scripts/cross-check ${DUKE_DEBIAN_ARCH}, or scripts/lib/target-libs "
                      "${DUKE_DEBIAN_ARCH} ${DUKE_TARGET_LIBS}")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} ${DUKE_TARGET_LIBS}/root/usr/lib/${DUKE_CROSS_TRIPLET}/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${DUKE_TARGET_LIBS}/root)

# Every program the build runs (tests, their discovery) goes through qemu.
# Debian ships the emulator as qemu-user-static (qemu-aarch64-static, ...)
# or qemu-user (qemu-aarch64, ...); either will do.
find_program(DUKE_QEMU NAMES ${DUKE_CROSS_QEMU}-static ${DUKE_CROSS_QEMU}
             DOC "qemu-user emulator for the target")
if(NOT DUKE_QEMU)
  message(FATAL_ERROR "${DUKE_CROSS_QEMU}-static (qemu-user-static) or ${DUKE_CROSS_QEMU} "
                      "(qemu-user) is needed to run the tests")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${DUKE_QEMU} -L ${DUKE_CROSS_RUNTIME})
