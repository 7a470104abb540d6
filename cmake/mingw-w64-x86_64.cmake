# Cross-build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# variant: the plain compiler names are the win32 one, without std::thread).
# Programs and tests link statically, so an .exe needs only KERNEL32 and
# msvcrt; tests and checks run under Wine (cmake/wine-run).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DUKE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DUKE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUKE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${DUKE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUKE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs need Windows Vista (6.0) or later (the C++ run-time linked
# in calls GetTickCount64): the headers declare nothing newer, and each .exe
# says so in its subsystem and OS versions.
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0600")
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0600")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--major-subsystem-version,6,--minor-subsystem-version,0 \
-Wl,--major-os-version,6,--minor-os-version,0")

# Every program the build runs (tests, test discovery) goes through Wine,
# with a prefix of its own in the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)

# The binutils by name: the -posix suffix hides the prefix from CMake's guess.
set(CMAKE_AR ${DUKE_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${DUKE_MINGW_PREFIX}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${DUKE_MINGW_PREFIX}-strip CACHE FILEPATH "")
