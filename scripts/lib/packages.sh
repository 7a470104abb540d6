# shellcheck shell=bash
# Sourced by scripts/new-game, scripts/test, scripts/fuzz,
# scripts/windows-check, scripts/cross-check and .ci/run: what each needs
# from Debian, and the one way it is installed. Run as root, the missing
# packages are installed with apt-get; run as another user, the script prints
# the line to run as root and exits 1.
#
#   duke_need_build     cmake, make and g++ (the release build)
#   duke_need_tests     the build, and GoogleTest, pkg-config, libvterm,
#                       e2fsprogs (chattr), strace (system-call faults) and
#                       the scripts' linter (shellcheck) for the tests
#   duke_need_fuzz      the build, and clang with its fuzzer run-time
#   duke_need_deb       the build, and what its Debian package is made and
#                       checked with: dpkg-dev (dpkg-shlibdeps), file and
#                       binutils (readelf)
#   duke_need_windows   the build, and the MinGW-w64 compiler (posix threads),
#                       GoogleTest's source, Wine, tmux, python3 and the
#                       locales' sources for the Windows build and its checks
#   duke_need_cross ARCH...  the tests, and for each Debian architecture
#                       (arm64, armhf, s390x) its cross compiler (with its
#                       C and C++ run-time), qemu-user, GoogleTest's source,
#                       the architecture added to dpkg (for apt-get download
#                       in scripts/lib/target-libs; nothing of it is
#                       installed), and dpkg-dev and file for its package
#   duke_need_posix     the tests, and clang with libc++ and GoogleTest's
#                       source, for the posix preset (the seam with only
#                       POSIX.1-2008 declared)
#   duke_need_ci        everything .ci/run needs (tests, fuzzing, the
#                       benchmark, the package and fresh-machine checks)
#   duke_install_missing NAME [CHECK SCRIPT]   installs what the calls above
#                       found missing; NAME is the script's name for its
#                       messages. Run as another user, with CHECK (a duke_need_
#                       function) the line to run as root also installs what
#                       CHECK finds missing for SCRIPT.

duke_missing=()
duke_foreign=() # architectures to add to dpkg before installing

duke_need_package() {  # package, unless it is listed already
  local p
  for p in "${duke_missing[@]}"; do [ "$p" = "$1" ] && return 0; done
  duke_missing+=("$1")
}

duke_need_command() {  # command package
  command -v "$1" >/dev/null 2>&1 || duke_need_package "$2"
}

duke_need_build() {
  duke_need_command cmake cmake
  duke_need_command make make
  duke_need_command g++ g++
}

duke_need_tests() {
  duke_need_build
  duke_need_command pkg-config pkg-config
  duke_need_command chattr e2fsprogs
  duke_need_command strace strace
  duke_need_command shellcheck shellcheck
  if [ ! -f /usr/include/gtest/gtest.h ]; then duke_need_package libgtest-dev; fi
  if ! command -v pkg-config >/dev/null 2>&1 || ! pkg-config --exists vterm; then
    duke_need_package libvterm-dev
  fi
  # The sanitizer run-times of the asan workflow come with g++ (libasan, libubsan).
}

duke_need_fuzz() {
  duke_need_build
  duke_need_command clang clang
  if ! command -v clang >/dev/null 2>&1 ||
    [ ! -f "$(clang --print-runtime-dir 2>/dev/null)/libclang_rt.fuzzer-x86_64.a" ]; then
    duke_need_package libclang-rt-14-dev
  fi
}

duke_need_deb() {
  duke_need_build
  duke_need_command dpkg-shlibdeps dpkg-dev
  duke_need_command file file
  duke_need_command readelf binutils
}

duke_need_windows() {
  duke_need_build
  duke_need_command x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
  if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then duke_need_package googletest; fi
  duke_need_command wine wine
  if [ ! -x /usr/lib/wine/wine64 ]; then duke_need_package wine64; fi
  duke_need_command tmux tmux
  duke_need_command python3 python3
  # The locales' sources, for localedef (the French and Japanese consoles).
  if [ ! -f /usr/share/i18n/locales/ja_JP ]; then duke_need_package locales; fi
}

# The GNU triplet and the qemu-user program of a Debian architecture.
duke_cross_triplet() {
  case "$1" in
    arm64) echo aarch64-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
    s390x) echo s390x-linux-gnu ;;
    *) return 1 ;;
  esac
}
duke_cross_qemu() {
  case "$1" in
    arm64) echo qemu-aarch64 ;;
    armhf) echo qemu-arm ;;
    s390x) echo qemu-s390x ;;
    *) return 1 ;;
  esac
}

duke_need_cross() { # arch...
  local arch triplet qemu
  duke_need_tests
  duke_need_command python3 python3
  duke_need_command dpkg-shlibdeps dpkg-dev
  duke_need_command file file
  for arch in "$@"; do
    triplet=$(duke_cross_triplet "$arch") || {
      echo "no cross build for architecture $arch (arm64, armhf or s390x)" >&2
      exit 2
    }
    qemu=$(duke_cross_qemu "$arch")
    duke_need_command "$triplet-g++" "g++-$triplet"
    if ! command -v "$qemu-static" >/dev/null 2>&1 && ! command -v "$qemu" >/dev/null 2>&1; then
      duke_need_package qemu-user-static
    fi
    # (Read whole: grep -q stopping early would fail dpkg's write, and the pipe.)
    if ! grep -qx "$arch" <<<"$(dpkg --print-foreign-architectures)"; then duke_foreign+=("$arch"); fi
    # A big-endian machine's tests compile its C.UTF-8 with localedef.
    if [ "$arch" = s390x ] && [ ! -f /usr/share/i18n/charmaps/UTF-8.gz ]; then
      duke_need_package locales
    fi
  done
  # GoogleTest's source, built with the cross compiler; the target's own
  # libraries are unpacked by scripts/lib/target-libs, not installed.
  if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then duke_need_package googletest; fi
}

duke_need_posix() {
  duke_need_tests
  duke_need_command clang++ clang
  if [ ! -f /usr/lib/llvm-14/include/c++/v1/vector ]; then duke_need_package libc++-14-dev; fi
  if [ ! -f /usr/lib/llvm-14/lib/libc++abi.a ]; then duke_need_package libc++abi-14-dev; fi
  if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then duke_need_package googletest; fi
}

duke_need_ci() {
  duke_need_tests
  duke_need_fuzz
  duke_need_posix
  duke_need_command python3 python3
  duke_need_command strace strace
  [ -x /usr/bin/time ] || duke_need_package time
  duke_need_deb
  duke_need_command mmdebstrap mmdebstrap
  duke_need_command git git
  [ -f /etc/ssl/certs/ca-certificates.crt ] || duke_need_package ca-certificates
}

duke_install_missing() {  # script-name [check script]
  [ ${#duke_missing[@]} -eq 0 ] && [ ${#duke_foreign[@]} -eq 0 ] && return 0
  local wanted=("${duke_missing[@]}")
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    local arch
    for arch in "${duke_foreign[@]}"; do
      echo "$1: adding the architecture $arch to dpkg"
      dpkg --add-architecture "$arch"
    done
    duke_foreign=()
    # One progress line per step; apt-get's messages go to a log, shown
    # (its last lines) only when the packages could not be installed, with
    # the one line that says why. Waits for another apt-get or dpkg to
    # finish rather than failing at once.
    local said status=0 why
    said=$(mktemp)
    echo "$1: updating the package lists (apt-get update)"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update >"$said" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
      echo "$1: installing ${wanted[*]}"
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "${wanted[@]}" >>"$said" 2>&1 || status=$?
    fi
    if [ "$status" -eq 0 ]; then
      rm -f "$said"
      duke_missing=()
      return 0
    fi
    # apt-get update reports an unreachable mirror as a warning and goes on;
    # the install then knows no such package.
    why=$(sed -n 's/^[WE]: Failed to fetch [^ ]*  *//p' "$said" | head -n 1)
    if [ -n "$why" ]; then
      why="the package mirror could not be reached ($why)"
    elif grep -q '^E: Unable to locate package' "$said"; then
      why="apt-get knows no such package (are Debian's package sources in /etc/apt?)"
    else
      why=$(sed -n 's/^E: //p' "$said" | tail -n 1)
      why="apt-get failed${why:+: $why}"
    fi
    tail -n 20 "$said" >&2
    rm -f "$said"
    echo "$1: could not install ${wanted[*]}: $why" >&2
    exit 1
  fi
  # One trip to root for two scripts: the line also installs what the check
  # function given (duke_need_tests) finds missing for the other script.
  local also=()
  if [ $# -ge 3 ]; then
    "$2"
    also=("${duke_missing[@]:${#wanted[@]}}")
  fi
  local line="apt-get update && apt-get install -y --no-install-recommends ${duke_missing[*]}" arch
  for arch in "${duke_foreign[@]}"; do line="dpkg --add-architecture $arch && $line"; done
  echo "$1: these packages are missing: ${wanted[*]}" >&2
  if [ ${#also[@]} -gt 0 ]; then
    echo "The line below also installs what $3 needs: ${also[*]}." >&2
  fi
  if command -v apt-get >/dev/null 2>&1; then
    echo "Run this line as root, or with sudo, then $1 again:" >&2
  else
    echo "Install them with the system's package manager; on Debian, as root:" >&2
  fi
  echo "  $line" >&2
  exit 1
}
