# Linux on 64-bit Arm (Raspberry Pi OS 64-bit), cross-built with Debian's
# g++-aarch64-linux-gnu and tested under qemu-aarch64 (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DUKE_CROSS_TRIPLET aarch64-linux-gnu)
set(DUKE_CROSS_QEMU qemu-aarch64)
set(DUKE_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
