# Sourced by the scripts that install what they need.
#
#   install_missing SCRIPT PACKAGE...
#
# Installs the Debian packages named with apt-get: directly as root, else through sudo.
# Without root or sudo, without apt-get, or when the install fails, it says what to
# install and exits 1, with SCRIPT (the caller's name) at the start of the line.
# Nothing named: nothing to do.

install_missing() {
  local script=$1
  shift
  [ $# -gt 0 ] || return 0
  local as_root=(env)
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || cannot_install "$script" "not run as root, and no sudo" "$@"
    as_root=(sudo env)
  fi
  command -v apt-get >/dev/null || cannot_install "$script" "no apt-get" "$@"
  echo "Installing: $*${as_root[1]:+ (through sudo)}"
  "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null &&
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" </dev/null ||
    cannot_install "$script" "the install failed" "$@"
}

# Says what to install and stops: the packages cannot be installed from here.
cannot_install() {  # cannot_install SCRIPT REASON PACKAGE...
  local script=$1 reason=$2
  shift 2
  echo "$script: $reason; install these packages and run again: $*" >&2
  exit 1
}
