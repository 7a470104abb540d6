# shellcheck shell=bash
# Sourced by scripts/new-game and scripts/test: run through sudo, the
# packages are installed as root and everything else is done as the user
# who ran sudo, so that every file made in the kit and the game stays the
# user's; and the one line that names a build folder the user cannot write.
#
#   duke_under_sudo REPO  true when the script runs as root through sudo for
#                       another user (SUDO_USER, SUDO_UID, SUDO_GID) who owns
#                       the kit folder REPO (a kit root cloned, in a root
#                       shell of sudo -i for one, stays root's)
#   duke_as_invoking_user COMMAND...   runs COMMAND in place of the script
#                       as that user (uid, gid and groups, HOME, USER and
#                       LOGNAME), with sudo's variables gone
#   duke_build_writable NAME REPO FOLDER...   true when this user can write
#                       REPO/build and each FOLDER under it that exists (all
#                       of it), or REPO when there is no build folder yet;
#                       false for a kit folder the user cannot write at all;
#                       when only the build folder is not the user's, says
#                       so in one line with the command that mends it, and
#                       exits 1

duke_under_sudo() {
  [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ -n "${SUDO_UID:-}" ] &&
    [ -n "${SUDO_GID:-}" ] && [ "$SUDO_UID" != 0 ] && [ "$(stat -c %u -- "$1")" = "$SUDO_UID" ]
}

duke_as_invoking_user() {
  local home
  home=$(getent passwd "$SUDO_USER" | cut -d: -f6) || true
  exec setpriv --reuid="$SUDO_UID" --regid="$SUDO_GID" --init-groups -- \
    env -u SUDO_USER -u SUDO_UID -u SUDO_GID -u SUDO_COMMAND \
    HOME="${home:-$HOME}" USER="$SUDO_USER" LOGNAME="$SUDO_USER" "$@"
}

duke_build_writable() {
  local name=$1 repo=$2 build=$2/build bad folder
  shift 2
  if [ ! -e "$build" ]; then
    [ -w "$repo" ]
    return
  fi
  bad=$(find "$build" -maxdepth 0 \( ! -writable -o ! -readable -o ! -executable \) -print)
  for folder in "$@"; do
    if [ -z "$bad" ] && [ -e "$folder" ]; then
      bad=$(find "$folder" \( ! -writable -o ! -readable \) -print -quit 2>/dev/null)
    fi
  done
  [ -n "$bad" ] || return 0
  [ -w "$repo" ] || return 1
  local me owner mend
  me=$(id -un)
  owner=$(stat -c %U -- "$bad")
  if [ "$owner" = "$me" ]; then
    mend="chmod -R u+rwX $(printf %q "$build")"
  else
    mend="sudo chown -R $me: $(printf %q "$build")"
  fi
  echo "$name: the build folder $build cannot be written by $me ($bad is $owner's and not writable): mend it with: $mend" >&2
  exit 1
}
