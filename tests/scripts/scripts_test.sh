#!/usr/bin/env bash
# The kit's scripts and the README's commands, as a user runs them.
#
#   scripts_test.sh CASE
#
# Each case is one ctest test (tests/scripts/CMakeLists.txt). The scripts
# run from a scratch copy of the kit, in a folder whose name holds a blank
# and an apostrophe, with the programs of this build in build/release as
# scripts/new-game expects them and a cmake that only notes it was called
# (the build itself is not what is tested). From the environment:
# KIT_SOURCE (the kit's source folder), BUILD_DIR (this build), DUKEINIT,
# DUKEDIT, DUKEVIEW, DUKEMAP, DUKESET (its programs). Exit 0 passed, 1 failed,
# 77 skipped (a fixture the machine cannot make).
set -euo pipefail
exec </dev/null
export LC_ALL=C
real_cmake=$(command -v cmake)

case=${1:?usage: scripts_test.sh CASE}
scratch=$(mktemp -d)
chmod 755 "$scratch"
cleanup() {
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# As GoogleTest reports a skip, so scripts/test lists it with the others.
skip() {
  echo "scripts_test.sh: Skipped"
  echo "cannot make fixture: $*"
  echo "[  SKIPPED ] Scripts.$case"
  exit 77
}
expect_eq() { # what expected actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
expect_has() { # what needle haystack
  [[ "$3" == *"$2"* ]] || fail "$1: [$2] not in [$3]"
}

# The scratch kit: the scripts and the bundled map as they are, stand-ins
# for the build's sources an hour old, and this build's programs.
kit="$scratch/bob's kit"
make_kit() {
  mkdir -p "$kit/scripts/lib" "$kit/data" "$kit/cmake" "$kit/common"
  cp "$KIT_SOURCE/scripts/new-game" "$KIT_SOURCE/scripts/test" "$kit/scripts/"
  cp "$KIT_SOURCE"/scripts/lib/* "$kit/scripts/lib/"
  cp "$KIT_SOURCE/data/MAPDATA.DAT" "$kit/data/"
  touch "$kit/CMakeLists.txt" "$kit/CMakePresets.json" "$kit/cmake/toolchain.cmake" \
    "$kit/common/CMakeLists.txt" "$kit/common/world.cpp"
  find "$kit" -type f -exec touch -d '1 hour ago' {} +
  local program
  for program in "$DUKEINIT:init" "$DUKEDIT:edit" "$DUKEVIEW:view" "$DUKEMAP:map" "$DUKESET:set"; do
    mkdir -p "$kit/build/release/${program##*:}"
    cp "${program%:*}" "$kit/build/release/${program##*:}/"
  done
}
# A folder of commands put first on the PATH: a cmake that notes its
# arguments in $scratch/cmake.log, and whatever a case adds.
tools=$scratch/tools
mkdir -p "$tools"
fake() { # name script
  printf '#!/bin/sh\n%s\n' "$2" >"$tools/$1"
  chmod 755 "$tools/$1"
}
fake cmake "echo \"cmake \$*\" >>'$scratch/cmake.log'"
export PATH="$tools:$PATH"
# A folder of only the named commands (and the fakes), for the package
# checks: the build's and the tests' tools are not on it. Given as the PATH
# of one command: run env PATH="$narrow" COMMAND.
narrow=$scratch/narrow
only_path() { # command...
  local c
  mkdir -p "$narrow"
  for c in "$@"; do
    if [ ! -e "$tools/$c" ]; then ln -sf "$(command -v "$c")" "$narrow/$c"; fi
  done
  cp -p "$tools"/* "$narrow/"
  rm -f "$narrow/cmake"
}

game_files=(COUNTRY.DAT GEN.DAT GLOB.DAT MAP.DAT MAPDATA.DAT MESSAGE.DAT NEWS.DAT PLAYER.DAT)
expect_game() { # folder
  local listed
  listed=$(cd "$1" 2>/dev/null && ls | tr '\n' ' ')
  expect_eq "the files in $1" "${game_files[*]} " "$listed"
  # The map source as readable as the files made from it.
  expect_eq "the modes in $1" "1" "$(cd "$1" 2>/dev/null && stat -c %a -- * | sort -u | wc -l)"
  "$DUKEVIEW" check "$1" >/dev/null || fail "dukeview check finds problems in $1"
}

# Runs a command, keeping its exit code, standard output and error.
run() {
  code=0
  "$@" >"$scratch/out" 2>"$scratch/err" || code=$?
  out=$(<"$scratch/out")
  err=$(<"$scratch/err")
}

case "$case" in
  HelpOnStandardOutput)
    # --help on standard output with exit 0; a wrong call on standard error
    # with exit 2.
    make_kit
    for script in new-game test; do
      run "$kit/scripts/$script" --help
      expect_eq "$script --help: exit code" 0 "$code"
      expect_has "$script --help: standard output" "usage: scripts/$script" "$out"
      expect_eq "$script --help: standard error" "" "$err"
    done
    for call in "new-game --bogus" "new-game one two" "new-game --seed" "test bogus" "test ci asan"; do
      read -r -a words <<<"$call"
      run "$kit/scripts/${words[0]}" "${words[@]:1}"
      expect_eq "$call: exit code" 2 "$code"
      expect_eq "$call: standard output" "" "$out"
      expect_has "$call: standard error" "usage: scripts/${words[0]}" "$err"
    done
    ;;

  BadSeedRefusedBeforeAnythingIsMade)
    # A seed dukemap would refuse is refused before anything is built or
    # made; the largest seed dukemap takes makes a game, and so does one
    # with leading zeros.
    make_kit
    mkdir "$scratch/here"
    cd "$scratch/here"
    for seed in 99999999999999999999 18446744073709551616 0018446744073709551616 12x -1 ''; do
      run "$kit/scripts/new-game" --seed "$seed" big
      expect_eq "--seed '$seed': exit code" 2 "$code"
      expect_eq "--seed '$seed': the message" \
        "new-game: the seed is a whole number from 0 to 18446744073709551615, not '$seed'" "$err"
      [ ! -e big ] || fail "--seed '$seed' left big/ behind"
      [ ! -e "$scratch/cmake.log" ] || fail "--seed '$seed' ran cmake"
      rm -rf big
    done
    run "$kit/scripts/new-game" --seed 18446744073709551615 big
    expect_eq "--seed 18446744073709551615: exit code ($err)" 0 "$code"
    expect_has "--seed 18446744073709551615" "Map:            dukemap seed 18446744073709551615" "$out"
    expect_game big
    # Leading zeros are dukemap's too: the seed they spell.
    run "$kit/scripts/new-game" --seed 000000000000000000000001 small
    expect_eq "--seed 000000000000000000000001: exit code ($err)" 0 "$code"
    expect_has "--seed 000000000000000000000001" "Map:            dukemap seed 1" "$out"
    expect_game small
    ;;

  DefaultFolderTakesTheNextFreeName)
    # Three runs in the same second, at the same time: each claims a folder
    # of its own, the first the plain name.
    make_kit
    fake date 'echo 20260101-120000'
    mkdir "$scratch/here"
    cd "$scratch/here"
    pids=()
    for n in 1 2 3; do
      "$kit/scripts/new-game" >"$scratch/out.$n" 2>"$scratch/err.$n" &
      pids+=($!)
    done
    for n in 1 2 3; do
      wait "${pids[$((n - 1))]}" || fail "run $n: exit code $?: $(cat "$scratch/err.$n")"
    done
    expect_eq "the folders made" "game-20260101-120000 game-20260101-120000-2 game-20260101-120000-3 " \
      "$(ls | tr '\n' ' ')"
    for folder in game-20260101-120000 game-20260101-120000-2 game-20260101-120000-3; do
      expect_game "$folder"
      grep -qxF "New game ready in: $scratch/here/$folder" "$scratch"/out.* ||
        fail "no run says it made $folder"
    done
    ;;

  PrintedCommandsRunForAnyFolderName)
    # The command lines new-game prints run as printed, with an apostrophe
    # in the kit's path and in the game's.
    make_kit
    mkdir "$scratch/here"
    cd "$scratch/here"
    run "$kit/scripts/new-game" "bob's game"
    expect_eq "new-game \"bob's game\": exit code ($err)" 0 "$code"
    expect_game "bob's game"
    edit=$(sed -n 's/^Other settings: //p' <<<"$out")
    look=$(sed -n 's/^Look at it:     //p' <<<"$out")
    cd "$scratch"
    # dukedit, given no answers, stops at the first prompt and says it left
    # the game's GLOB.DAT as it was (it keeps its bytes until the last
    # answer): it ran, in that folder.
    run bash -c "$edit"
    expect_eq "$edit: exit code" 255 "$code"
    expect_has "$edit" "the input ended before an answer for maxPlayers" "$err"
    expect_has "$edit" "GLOB.DAT is left as it was" "$err"
    if [ ! -s "$scratch/here/bob's game/GLOB.DAT" ]; then
      fail "$edit did not run dukedit in the game's folder"
    fi
    run bash -c "$look"
    expect_eq "$look: exit code ($err)" 0 "$code"
    expect_has "$look" "MAPDATA.DAT: map source" "$out"
    ;;

  FailureAfterTheFolderIsMadeLeavesNothing)
    # A full file system (a small tmpfs, filled) and a read-only parent (a
    # read-only bind mount), in a mount namespace of the case's own: one
    # line naming the step and the system's reason, exit 1, nothing left
    # that blocks the same command, which succeeds once room is made.
    if [ -z "${DUKE_CASE_NAMESPACE-}" ]; then
      said=$(unshare -m --propagation private true 2>&1) || skip "unshare -m: ${said##*: }"
      exec env DUKE_CASE_NAMESPACE=1 unshare -m --propagation private bash "$0" "$case"
    fi
    make_kit
    disk=$scratch/disk
    mkdir "$disk"
    said=$(mount -t tmpfs -o size=256k tmpfs "$disk" 2>&1) || skip "mount -t tmpfs: ${said##*: }"
    # Full but for one page: room for the map source, none for the game.
    head -c 4096 /dev/zero >"$disk/room"
    head -c 1M /dev/zero >"$disk/filler" 2>/dev/null || true
    for step in "writing the map source" dukeinit; do
      [ "$step" = dukeinit ] || head -c 4096 /dev/zero >>"$disk/filler" 2>/dev/null || true
      room_left=" room"
      [ "$step" != dukeinit ] || { rm "$disk/room" && room_left=; }
      for how in named default; do
        cd "$disk"
        if [ "$how" = named ]; then
          run "$kit/scripts/new-game" "$disk/game"
        else
          run "$kit/scripts/new-game"
        fi
        expect_eq "$step, $how folder: exit code" 1 "$code"
        expect_eq "$step, $how folder: lines on standard error ($err)" 1 "$(grep -c . <<<"$err")"
        expect_has "$step, $how folder" "new-game: $step" "$err"
        if [ "$step" = dukeinit ]; then
          expect_has "$step, $how folder" ": Runtime error 101 at " "$err"
        else
          expect_has "$step, $how folder" ": No space left on device" "$err"
        fi
        left=$(cd "$disk" && echo *)
        expect_eq "$step, $how folder: what is left" "filler${room_left}" "$left"
      done
    done
    rm "$disk/filler"
    run "$kit/scripts/new-game" "$disk/game"
    expect_eq "with room made: exit code ($err)" 0 "$code"
    expect_game "$disk/game"
    cd "$scratch"
    umount "$disk"

    parent=$scratch/parent
    mkdir "$parent"
    mount --bind "$parent" "$parent"
    said=$(mount -o remount,bind,ro "$parent" 2>&1) || skip "mount -o remount,bind,ro: ${said##*: }"
    for how in named default; do
      cd "$parent"
      if [ "$how" = named ]; then
        run "$kit/scripts/new-game" "$parent/game"
      else
        run "$kit/scripts/new-game"
      fi
      expect_eq "read-only parent, $how folder: exit code" 1 "$code"
      expect_eq "read-only parent, $how folder: standard error" 1 "$(grep -c . <<<"$err")"
      expect_has "read-only parent, $how folder" "new-game: making the folder " "$err"
      expect_has "read-only parent, $how folder" ": Read-only file system" "$err"
    done
    mount -o remount,bind,rw "$parent"
    run "$kit/scripts/new-game" "$parent/game"
    expect_eq "the parent writable: exit code ($err)" 0 "$code"
    expect_game "$parent/game"
    cd "$scratch"
    umount "$parent"
    ;;

  ClosedStreamsMakeTheSameGame)
    # Started with its standard streams closed and no terminal, as a cron
    # job may start it: the same whole game, exit 0.
    make_kit
    cd "$scratch"
    for closed in '<&-' '>&-' '2>&-' '<&- >&- 2>&-'; do
      rm -rf game
      code=0
      setsid -w bash -c "exec \"\$0\" game $closed" "$kit/scripts/new-game" || code=$?
      expect_eq "closed $closed: exit code" 0 "$code"
      expect_game game
    done
    ;;

  ReadOnlyKitUsesItsBuiltPrograms)
    # A kit folder the user cannot write: its programs are used when they
    # are newer than its sources, else one line says why nothing is made.
    make_kit
    fake cmake 'echo "cmake must not run" >&2; exit 1'
    mkdir "$scratch/here"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
      # Root writes anywhere: the kit stays root's, the game is made by nobody.
      chown 65534:65534 "$scratch/here"
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
      failed=$("${as_user[@]}" true 2>&1) || skip "setpriv --reuid=65534: $failed"
    else
      chmod -R a-w "$kit"
    fi
    [ ! -w "$kit/build/release" ] || [ "$(id -u)" -eq 0 ] || skip "chmod a-w: the kit stays writable"
    cd "$scratch/here"
    run "${as_user[@]}" "$kit/scripts/new-game" game
    expect_eq "built kit: exit code ($err)" 0 "$code"
    expect_has "built kit" "The kit folder is not writable: using the programs built in $kit/build/release." "$out"
    expect_game game
    chmod u+w "$kit/common"
    touch "$kit/common/world.cpp"
    chmod a-w "$kit/common"
    run "${as_user[@]}" "$kit/scripts/new-game" game2
    expect_eq "a source newer than the programs: exit code" 1 "$code"
    expect_eq "a source newer than the programs: lines on standard error" 1 "$(wc -l <<<"$err")"
    expect_has "a source newer than the programs" "new-game: the kit folder $kit must be writable" "$err"
    [ ! -e game2 ] || fail "game2 was made"
    ;;

  OneLineForRootCoversBothScripts)
    # An ordinary user gets one line that installs what both scripts need.
    make_kit
    fake id 'echo 1000'
    only_path bash dirname ls apt-get
    cd "$scratch"
    run env PATH="$narrow" "$kit/scripts/new-game" game
    expect_eq "new-game: exit code" 1 "$code"
    expect_has "new-game" "scripts/new-game: these packages are missing: cmake make g++" "$err"
    game_line=$(sed -n 's/^  apt-get update && apt-get install -y --no-install-recommends //p' <<<"$err")
    [ ! -e game ] || fail "new-game made its folder"
    run env PATH="$narrow" "$kit/scripts/test"
    expect_eq "test: exit code" 1 "$code"
    test_line=$(sed -n 's/^  apt-get update && apt-get install -y --no-install-recommends //p' <<<"$err")
    [ -n "$test_line" ] || fail "scripts/test printed no line: $err"
    for package in $test_line; do
      [[ " $game_line " == *" $package "* ]] || fail "new-game's line [$game_line] lacks $package"
    done
    ;;

  InstallsQuietlyWithALog)
    # Run as root, apt-get's messages go to a log: on success nothing of
    # them is shown, only a line per step; without a reachable mirror
    # (apt-get's messages as Debian 12's apt gives them) their last lines
    # and the script's one line, on standard error. No log is left.
    make_kit
    fake id 'echo 0'
    # The apt-get of a mirror that answers: many lines, and the fake cmake
    # in place once "installed".
    apt_ok="for a; do
  case \$a in
    update) for n in \$(seq 40); do echo \"Get:\$n http://deb.debian.org/debian bookworm/main\"; done; exit 0 ;;
    install) for n in \$(seq 300); do echo \"Unpacking package \$n\"; done; cp '$tools/cmake' '$narrow/cmake'; exit 0 ;;
  esac
done"
    apt_unreachable='for a; do
  case $a in
    update)
      echo "Err:1 http://127.0.0.1:9/debian bookworm InRelease"
      echo "  Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused)"
      echo "W: Failed to fetch http://127.0.0.1:9/debian/dists/bookworm/InRelease  Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused)" >&2
      echo "W: Some index files failed to download. They have been ignored, or old ones used instead." >&2
      exit 0 ;;
    install) echo "E: Unable to locate package cmake" >&2; exit 100 ;;
  esac
done'
    mkdir "$scratch/tmp"
    cd "$scratch"
    for mirror in ok unreachable; do
      if [ "$mirror" = ok ]; then fake apt-get "$apt_ok"; else fake apt-get "$apt_unreachable"; fi
      rm -rf "$narrow" game
      only_path bash dirname ls mktemp sed grep head tail rm cp cat mkdir seq nproc find date
      run env PATH="$narrow" TMPDIR="$scratch/tmp" "$kit/scripts/new-game" game
      expect_eq "$mirror: the progress lines" "scripts/new-game: updating the package lists (apt-get update)
scripts/new-game: installing cmake make g++" "$(grep '^scripts/new-game: ' <<<"$out")"
      [[ "$out$err" != *Get:1* && "$out$err" != *Unpacking* ]] || fail "$mirror: apt-get's messages were shown"
      expect_eq "$mirror: what is left in TMPDIR" "" "$(ls -A "$scratch/tmp")"
      if [ "$mirror" = ok ]; then
        expect_eq "ok: exit code ($err)" 0 "$code"
        expect_game game
      else
        expect_eq "unreachable: exit code" 1 "$code"
        expect_eq "unreachable: standard error" "Err:1 http://127.0.0.1:9/debian bookworm InRelease
  Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused)
W: Failed to fetch http://127.0.0.1:9/debian/dists/bookworm/InRelease  Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused)
W: Some index files failed to download. They have been ignored, or old ones used instead.
E: Unable to locate package cmake
scripts/new-game: could not install cmake make g++: the package mirror could not be reached (Could not connect to 127.0.0.1:9 (127.0.0.1). - connect (111: Connection refused))" "$err"
        [ ! -e game ] || fail "new-game made its folder"
      fi
    done
    ;;

  SudoInstallsAsRootAndBuildsAsTheUser)
    # Run through sudo, both scripts install as root what new-game and
    # scripts/test need, and build as the user who ran sudo: every file in
    # the kit and the game is the user's. As root, for real, with nobody as
    # the user; otherwise with an id that says root while sudo's variables
    # are set, and a setpriv that only runs the command.
    make_kit
    if [ "$(id -u)" -eq 0 ]; then
      sudo_env=(SUDO_USER=nobody SUDO_UID=65534 SUDO_GID=65534)
      failed=$(setpriv --reuid=65534 --regid=65534 --init-groups -- true 2>&1) ||
        skip "setpriv --reuid=65534: $failed"
    else
      sudo_env=(SUDO_USER="$(id -un)" SUDO_UID="$(id -u)" SUDO_GID="$(id -g)")
      fake id 'if [ -n "${SUDO_USER:-}" ] && [ "$1" = -u ]; then echo 0; else exec /usr/bin/id "$@"; fi'
      fake setpriv 'while [ "$1" != -- ]; do shift; done; shift; exec "$@"'
    fi
    user_uid=${sudo_env[1]#SUDO_UID=}
    fake cmake "echo \"cmake as \$(id -u)\${SUDO_USER:+ under sudo} \$*\" >>'$scratch/cmake.log'"
    # Installing puts the fake cmake, and commands that do nothing for the
    # other tools the scripts look for, on the PATH.
    fake apt-get "echo \"apt-get \$*\" >>'$scratch/apt.log'
case \" \$* \" in *' install '*)
  cp '$tools/cmake' '$narrow/cmake'
  for c in make g++ pkg-config chattr strace; do cp '$tools/nothing' '$narrow'/\$c; done ;;
esac"
    fake nothing 'exit 0'
    mkdir "$scratch/here"
    touch "$scratch/cmake.log"
    chmod 666 "$scratch/cmake.log"
    chown -R "$user_uid" "$kit" "$scratch/here"
    only_path bash dirname ls mktemp sed grep head tail rm cp cat mkdir nproc find date \
      id setpriv env getent cut stat awk
    cd "$scratch/here"
    run env PATH="$narrow" "${sudo_env[@]}" "$kit/scripts/new-game" game
    expect_eq "sudo new-game: exit code ($err)" 0 "$code"
    installed=$(sed -n 's/^apt-get .*install -y --no-install-recommends //p' "$scratch/apt.log")
    for package in cmake make g++ pkg-config e2fsprogs strace libvterm-dev; do
      [[ " $installed " == *" $package "* ]] || fail "sudo new-game did not install $package: [$installed]"
    done
    expect_game game
    # scripts/test, through sudo too, once the packages are there.
    run env PATH="$narrow:$PATH" "${sudo_env[@]}" "$kit/scripts/test"
    expect_eq "sudo scripts/test: exit code ($err)" 0 "$code"
    expect_eq "cmake's runs, each as the user and not under sudo" \
      "cmake as $user_uid --preset release
cmake as $user_uid --build --preset release --parallel ${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake as $user_uid --workflow --preset ci" "$(<"$scratch/cmake.log")"
    expect_eq "the files that are not the user's" "" "$(find "$kit" "$scratch/here" ! -uid "$user_uid")"
    # A kit that is root's (cloned in sudo -i's root shell) is built as root.
    if [ "$(id -u)" -eq 0 ]; then
      chown -R 0:0 "$kit"
      run env PATH="$narrow" "${sudo_env[@]}" "$kit/scripts/new-game" game2
      expect_eq "sudo new-game in root's kit: exit code ($err)" 0 "$code"
      expect_eq "sudo new-game in root's kit: the build" "cmake as 0 under sudo --build --preset release --parallel ${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
        "$(tail -n 1 "$scratch/cmake.log")"
    fi
    ;;

  UnwritableBuildFolderNamedWithItsMend)
    # A build folder left by a run as root (or made read-only) in a kit the
    # user owns: both scripts say so in one line with the command that
    # mends it, before building; after that command they build.
    make_kit
    mkdir -p "$kit/build/ci"
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
      chown -R 65534:65534 "$kit"
      as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
      failed=$("${as_user[@]}" true 2>&1) || skip "setpriv --reuid=65534: $failed"
      me=nobody
    else
      me=$(id -un)
    fi
    mkdir "$scratch/here"
    chmod 777 "$scratch/here" "$scratch"
    cd "$scratch/here"
    for row in "new-game game:release" "test:ci"; do
      read -r -a call <<<"${row%:*}"
      folder=$kit/build/${row#*:}
      if [ "$(id -u)" -eq 0 ]; then
        chown 0:0 "$folder"
        owner=root
        mend="sudo chown -R $me: $(printf %q "$kit/build")"
      else
        chmod a-w "$folder"
        owner=$me
        mend="chmod -R u+rwX $(printf %q "$kit/build")"
      fi
      rm -f "$scratch/cmake.log"
      run "${as_user[@]}" "$kit/scripts/${call[0]}" "${call[@]:1}"
      name=${call[0]/test/scripts\/test}
      expect_eq "${call[0]}: exit code" 1 "$code"
      expect_eq "${call[0]}: standard error" "$name: the build folder $kit/build cannot be written by $me ($folder is $owner's and not writable): mend it with: $mend" "$err"
      [ ! -e "$scratch/cmake.log" ] || fail "${call[0]} ran cmake"
      # The mend, as printed (sudo aside: this is root already).
      bash -c "${mend#sudo }"
      run "${as_user[@]}" "$kit/scripts/${call[0]}" "${call[@]:1}"
      expect_eq "${call[0]} after the mend: exit code ($err)" 0 "$code"
    done
    ;;

  SkipSummaryGroupsTracedTests)
    # scripts/test's summary of skipped tests: one group per reason, a
    # SCOPED_TRACE under the reason not part of it, and reasons that differ
    # only in their numbers one group with each test's numbers (a number
    # the same for every test stays in the reason).
    cat >"$scratch/LastTest.log" <<'EOF'
1/3 Testing: Faults.ReadOnlyMount
1/3 Test: Faults.ReadOnlyMount
[ RUN      ] Faults.ReadOnlyMount
fault_matrix_test.cpp:40: Skipped
cannot make fixture: mount: Operation not permitted
Google Test trace:
fault_matrix_test.cpp:162: dukedit, GLOB.DAT
[  SKIPPED ] Faults.ReadOnlyMount (0 ms)
2/3 Testing: Faults.TinyDisk
2/3 Test: Faults.TinyDisk
[ RUN      ] Faults.TinyDisk
fault_matrix_test.cpp:40: Skipped
cannot make fixture: mount: Operation not permitted
[  SKIPPED ] Faults.TinyDisk (0 ms)
3/3 Testing: Faults.Immutable
3/3 Test: Faults.Immutable
[ RUN      ] Faults.Immutable
fault_matrix_test.cpp:55: Skipped
cannot make fixture: chattr +i: Operation not supported
on this file system
[  SKIPPED ] Faults.Immutable (0 ms)
4/7 Test: Each/LargeFile.KeepsMemoryFlat/Check
view_faults_test.cpp:578: Skipped
peak memory of 51234 KB is AddressSanitizer's; measured in the other builds
[  SKIPPED ] Each/LargeFile.KeepsMemoryFlat/Check (9 ms)
5/7 Test: Faults.Locale
fault_matrix_test.cpp:60: Skipped
no locale of 8 bits
[  SKIPPED ] Faults.Locale (0 ms)
6/7 Test: Each/LargeFile.KeepsMemoryFlat/Show
view_faults_test.cpp:578: Skipped
peak memory of 987 KB is AddressSanitizer's; measured in the other builds
[  SKIPPED ] Each/LargeFile.KeepsMemoryFlat/Show (9 ms)
7/7 Test: Faults.OtherLocale
fault_matrix_test.cpp:60: Skipped
no locale of 8 bits
[  SKIPPED ] Faults.OtherLocale (0 ms)
EOF
    expect_eq "the summary" "  cannot make fixture: mount: Operation not permitted:
    Faults.ReadOnlyMount
    Faults.TinyDisk
  cannot make fixture: chattr +i: Operation not supported on this file system:
    Faults.Immutable
  peak memory of N KB is AddressSanitizer's; measured in the other builds:
    Each/LargeFile.KeepsMemoryFlat/Check (N = 51234)
    Each/LargeFile.KeepsMemoryFlat/Show (N = 987)
  no locale of 8 bits:
    Faults.Locale
    Faults.OtherLocale" "$(awk -f "$KIT_SOURCE/scripts/lib/skipped-tests.awk" "$scratch/LastTest.log")"
    ;;

  ReadmeByHandBlockRunsBeforeInstall)
    # The README's "By hand, in a folder" block works before the kit is
    # installed, with the kit's folder given in its first line.
    make_kit
    block=$(awk '/By hand, in a folder/ { found = 1 } found && /^```/ { if (inside) exit; inside = 1; next }
                 inside' "$KIT_SOURCE/README.md")
    first=$(head -n 1 <<<"$block")
    [[ "$first" == kit=* ]] || fail "the block does not start by naming the kit's folder: [$first]"
    mkdir "$scratch/here"
    cd "$scratch/here"
    run bash -euc "kit=$(printf %q "$kit"); $(tail -n +2 <<<"$block")"
    expect_eq "the README's block: exit code ($err)" 0 "$code"
    "$DUKEVIEW" check . >/dev/null || fail "the README's block made no complete game"
    ;;

  ReadmeAndManListDukeinitSettings)
    # dukeinit's settings, as the README and dukeinit(6) list them.
    mkdir "$scratch/game"
    cd "$scratch/game"
    cp "$KIT_SOURCE/data/MAPDATA.DAT" .
    "$DUKEINIT" 2>/dev/null
    # The fields dukedit asks for, each named when the input ends before it.
    answers=$KIT_SOURCE/scripts/lib/answers.txt
    mkdir "$scratch/asked"
    asked=
    for ((given = 0; given < $(wc -l <"$answers"); given++)); do
      asked+=$(head -n "$given" "$answers" | (cd "$scratch/asked" && "$DUKEDIT" 2>&1 >/dev/null || true) |
        sed -n 's/.* an answer for \([A-Za-z]*\) (.*/\1/p')$'\n'
    done
    # Of the record's fields, those asked for.
    written=$("$DUKEVIEW" show --json GLOB.DAT | sed -n '/"records"/,/]/p' |
      grep -o '"[A-Za-z]*": [0-9][0-9]*' | tr -d '":' | grep -wFf <(printf %s "$asked") | sort)
    expect_eq "the settings dukeinit writes" "$(wc -l <"$answers")" "$(wc -l <<<"$written")"
    readme=$(awk '/^### dukeinit.s settings/ { found = 1; next } found && /^#/ { exit } found' \
      "$KIT_SOURCE/README.md" | sed -n 's/^| `\([A-Za-z]*\)` | \([0-9]*\) |.*/\1 \2/p' | sort)
    expect_eq "the README's table of dukeinit's settings" "$written" "$readme"
    man=$(awk '/^\.SS Settings/ { found = 1; next } found && /^\.(SH|SS)/ { exit } found' \
      "$KIT_SOURCE/man/dukeinit.6" | sed -n "s/^\([A-Za-z]*\)[[:blank:]]\{1,\}\([0-9]*\)$/\1 \2/p" | sort)
    expect_eq "dukeinit(6)'s list of its settings" "$written" "$man"
    # The README's answers file and asking order are the kit's.
    block=$(awk '/^An answers file holds/ { found = 1 } found && /^```/ { if (inside) exit; inside = 1; next }
                 inside' "$KIT_SOURCE/README.md")
    expect_eq "the README's answers file" "$(cat "$answers")" "$block"
    order=$(awk '/^The asking order:/ { found = 1 } found { print } found && /\.$/ { exit }' \
      "$KIT_SOURCE/README.md" | grep -o '`[A-Za-z]*`' | tr -d '`')
    expect_eq "the README's asking order" "$(printf %s "$asked")" "$order"
    ;;

  ShellcheckFindsNoWarning)
    # Every shell script of the kit, with shellcheck's warnings as errors; a
    # false one is silenced where it stands, with the reason.
    command -v shellcheck >/dev/null || skip "shellcheck is not installed (scripts/test installs it)"
    cd "$KIT_SOURCE"
    scripts=(.ci/run cmake/wine-run tests/scripts/scripts_test.sh)
    for file in scripts/* scripts/lib/*; do
      if [ -f "$file" ] && { head -n 1 "$file" | grep -q '^#!.*sh$' ||
        grep -q '^# shellcheck shell=' "$file"; }; then
        scripts+=("$file")
      fi
    done
    run shellcheck --severity=warning --external-sources "${scripts[@]}"
    expect_eq "shellcheck of ${scripts[*]}: exit code ($out)" 0 "$code"
    ;;

  ReadmeUninstallLeavesThePrefixAsFound)
    # The README's lines that remove a cmake --install leave the prefix as
    # it was: Debian's /usr/local/bin and share/man, nothing else.
    root=$scratch/root
    mkdir -p "$root/usr/local/bin" "$root/usr/local/share/man"
    before=$(cd "$root" && find . | sort)
    DESTDIR=$root "$real_cmake" --install "$BUILD_DIR" --prefix /usr/local >/dev/null
    [ -x "$root/usr/local/bin/dukeinit" ] || fail "cmake --install put no dukeinit in $root"
    block=$(awk '/to remove them again/ { found = 1 } found && /^```/ { if (inside) exit; inside = 1; next }
                 inside' "$KIT_SOURCE/README.md")
    # The manifest names the installed files without DESTDIR: a copy under
    # the scratch root, and every path of the lines in the scratch root, so
    # that nothing outside it is touched.
    sed "s|^|$root|" "$BUILD_DIR/install_manifest.txt" >"$scratch/install_manifest.txt"
    block=${block//build\/release\/install_manifest.txt/$scratch/install_manifest.txt}
    block=${block//\/usr\/local/$root/usr/local}
    for word in $block; do
      if [[ "$word" == /* && "$word" != "$scratch"/* ]]; then
        fail "a path outside the scratch root in the README's lines: $word"
        exit 1
      fi
    done
    run bash -euc "$block"
    expect_eq "the README's lines: exit code ($err)" 0 "$code"
    expect_eq "what is left under the prefix" "$before" "$(cd "$root" && find . | sort)"
    ;;

  DocumentsGiveTheKitsVersion)
    # The version of the build (CMakeLists.txt) in every manual page's
    # heading and every package or ZIP name the documents give.
    version=$(sed -n 's/^project([a-z]* VERSION \([0-9.]*\) .*/\1/p' "$KIT_SOURCE/CMakeLists.txt")
    [ -n "$version" ] || fail "no version in CMakeLists.txt"
    for page in "$KIT_SOURCE"/man/*.6; do
      expect_has "the heading of ${page##*/}" "\"DUKEDOMSTRIFE setup kit $version\"" "$(head -1 "$page")"
    done
    while IFS= read -r named; do
      expect_eq "a name in the documents" "$version" "${named#dukedomstrife?}"
    done < <(cd "$KIT_SOURCE" && grep -rhoE 'dukedomstrife[-_][0-9]+\.[0-9]+\.[0-9]+' \
      README.md WINDOWS.txt DEVELOPING.md man scripts)
    ;;

  NextSeasonCarriesSettingsAndMap)
    # --from OLD: a new game with OLD's settings and map (or the map asked
    # for), OLD the same byte for byte; an OLD without settings to carry is
    # refused before anything is built or made.
    make_kit
    mkdir "$scratch/here"
    cd "$scratch/here"
    run "$kit/scripts/new-game" --seed 7 old
    expect_eq "the old game: exit code ($err)" 0 "$code"
    (cd old && "$DUKESET" maxPlayers=40 duelsPerDay=5 initialWheat=4321 >/dev/null) ||
      fail "dukeset in the old game"
    # The game's own fields, which a new season starts afresh.
    printf '\x07' | dd of=old/GLOB.DAT bs=1 seek=81 conv=notrunc status=none
    before=$(cd old && sha256sum -- *)
    run "$kit/scripts/new-game" --from old next
    expect_eq "--from old: exit code ($err)" 0 "$code"
    expect_game next
    expect_eq "the settings carried" "$("$DUKEVIEW" answers old)" "$("$DUKEVIEW" answers next)"
    cmp -s old/MAPDATA.DAT next/MAPDATA.DAT || fail "--from old did not carry the map"
    expect_has "--from old: what it carried" "Map:            carried from $scratch/here/old/MAPDATA.DAT" "$out"
    expect_has "--from old: what it carried" "  40  maxPlayers (10-100)" "$out"
    expect_eq "--from old: the new game's extraFlag" "01" "$(od -An -tx1 -j81 -N1 next/GLOB.DAT | tr -d ' ')"
    # A map option makes a new map; the settings are still carried.
    run "$kit/scripts/new-game" --from=old --seed 9 next9
    expect_eq "--from old --seed 9: exit code ($err)" 0 "$code"
    expect_has "--from old --seed 9" "Map:            dukemap seed 9" "$out"
    cmp -s next9/MAPDATA.DAT <("$DUKEMAP" --seed 9) || fail "--seed 9 did not make seed 9's map"
    expect_eq "the settings carried with --seed" "$("$DUKEVIEW" answers old)" "$("$DUKEVIEW" answers next9)"
    expect_eq "the old game afterwards" "$before" "$(cd old && sha256sum -- *)"

    rm -f "$scratch/cmake.log"
    mkdir empty short wide nomap
    head -c 81 old/GLOB.DAT >short/GLOB.DAT
    cp old/GLOB.DAT old/MAPDATA.DAT wide/
    printf '\x05\x00' | dd of=wide/GLOB.DAT bs=1 conv=notrunc status=none  # maxPlayers 5
    cp old/GLOB.DAT nomap/
    for bad in missing empty short nomap; do
      run "$kit/scripts/new-game" --from "$bad" made
      expect_eq "--from $bad: exit code" 1 "$code"
      expect_has "--from $bad: the message" "new-game: --from $bad: " "$err"
      [ ! -e made ] || fail "--from $bad made a folder"
    done
    [ ! -e "$scratch/cmake.log" ] || fail "a refused --from ran cmake"
    run "$kit/scripts/new-game" --from wide made
    expect_eq "--from wide: exit code" 1 "$code"
    expect_has "--from wide: dukeview's line" "maxPlayers is 5, outside its range 10 to 100" "$err"
    [ ! -e made ] || fail "--from wide made a folder"
    # The old map is not needed when a new one is asked for.
    run "$kit/scripts/new-game" --from nomap --random-map made
    expect_eq "--from nomap --random-map: exit code ($err)" 0 "$code"
    expect_game made
    for call in "--from" "--from=" "--from old --from old"; do
      read -r -a words <<<"$call"
      run "$kit/scripts/new-game" "${words[@]}"
      expect_eq "new-game $call: exit code" 2 "$code"
    done
    ;;

  CrossBuildsIgnoreTheHostsLibraryVersions)
    # The host's C library newer than any architecture's (a security update
    # that the archive of s390x does not carry): the cross builds ask for
    # no package of another architecture pinned to the host's version, and
    # the target's libraries are those of the target.
    fake dpkg-query 'case "$*" in *Status*:amd64) echo "install ok installed" ;; *Status*) ;; *) echo 2.36-9+deb12u99 ;; esac'
    fake dpkg 'case "$1" in --print-architecture) echo amd64 ;; --print-foreign-architectures) printf "arm64\narmhf\ns390x\n" ;; esac'
    wanted=$(bash -c '. "$1/scripts/lib/packages.sh"; duke_need_cross arm64 armhf s390x; echo "${duke_missing[*]}"' _ "$KIT_SOURCE")
    for package in $wanted; do
      [[ "$package" != *=* && "$package" != *:* ]] ||
        fail "cross builds ask for $package, tied to this machine's libraries"
    done
    # target-libs takes the candidate of the target, whatever the host has.
    fake apt-cache 'for p in "$@"; do case "$p" in *:*) echo "$p:"; echo "  Installed: (none)"; echo "  Candidate: 2.36-9+deb12u14" ;; esac; done'
    fake apt-get 'for p in "$@"; do case "$p" in *:*) n=${p%:*}; a=${p#*:}; touch "${n}_2.36-9+deb12u14_$a.deb" ;; esac; done'
    fake dpkg-deb 'mkdir -p "$3"'
    run "$KIT_SOURCE/scripts/lib/target-libs" s390x "$scratch/libs"
    expect_eq "target-libs: exit code ($err)" 0 "$code"
    expect_has "target-libs" "libc6:s390x 2.36-9+deb12u14" "$(cat "$scratch/libs/versions" 2>/dev/null)"
    ;;

  *)
    echo "scripts_test.sh: no case $case" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "passed: $case"
