# Linux on IBM Z: big-endian, 64-bit, cross-built with Debian's
# g++-s390x-linux-gnu and tested under qemu-s390x (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DUKE_CROSS_TRIPLET s390x-linux-gnu)
set(DUKE_CROSS_QEMU qemu-s390x)
set(DUKE_DEBIAN_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
