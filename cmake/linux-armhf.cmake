# Linux on 32-bit Arm with hardware floating point (Raspberry Pi OS 32-bit), cross-built with Debian's
# g++-arm-linux-gnueabihf and tested under qemu-arm (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(DUKE_CROSS_TRIPLET arm-linux-gnueabihf)
set(DUKE_CROSS_QEMU qemu-arm)
set(DUKE_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
