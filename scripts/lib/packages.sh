# Sourced by scripts/new-game, scripts/test, scripts/fuzz and
# scripts/windows-check: what each needs
# from Debian, and the one way it is installed. Run as root, the missing
# packages are installed with apt-get; run as another user, the script prints
# the line to run as root and exits 1.
#
#   duke_need_build     cmake, make and g++ (the release build)
#   duke_need_tests     the build, and GoogleTest, pkg-config, libvterm and
#                       e2fsprogs (chattr) for the tests
#   duke_need_fuzz      the build, and clang with its fuzzer run-time
#   duke_need_windows   the build, and the MinGW-w64 compiler (posix threads),
#                       GoogleTest's source, Wine, tmux and python3 for the
#                       Windows build and its checks
#   duke_install_missing NAME   installs what the calls above found missing;
#                       NAME is the script's name for its messages

duke_missing=()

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

duke_need_windows() {
  duke_need_build
  duke_need_command x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
  if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then duke_need_package googletest; fi
  duke_need_command wine wine
  if [ ! -x /usr/lib/wine/wine64 ]; then duke_need_package wine64; fi
  duke_need_command tmux tmux
  duke_need_command python3 python3
}

duke_install_missing() {  # script-name
  [ ${#duke_missing[@]} -eq 0 ] && return 0
  local line="apt-get update && apt-get install -y --no-install-recommends ${duke_missing[*]}"
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "$1: installing ${duke_missing[*]}"
    # Waits for another apt-get or dpkg to finish rather than failing at once.
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
      --no-install-recommends "${duke_missing[@]}"
    duke_missing=()
    return 0
  fi
  echo "$1: these packages are missing: ${duke_missing[*]}" >&2
  if command -v apt-get >/dev/null 2>&1; then
    echo "Run this line as root, or with sudo, then $1 again:" >&2
  else
    echo "Install them with the system's package manager; on Debian, as root:" >&2
  fi
  echo "  $line" >&2
  exit 1
}
