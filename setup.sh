#!/usr/bin/env bash
# Set up a fresh Debian machine and build VZ Quenary.
#   ./setup.sh play [SWITCHES]   installs what is missing, builds the game and its data set, and
#                                starts it with the game's own switches
#   ./setup.sh test              installs what is missing, builds everything, and runs every test
# Packages are installed with apt-get, as root or through sudo. Any other word, or any word after
# test, is refused before anything is installed or built.
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-play}
shift || true
usage() {
  echo "usage: $0 play [the game's switches] | $0 test" >&2
  exit 2
}
case "$what" in
  play) ;;
  test) [ $# -eq 0 ] || usage ;;
  *) usage ;;
esac

packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
          libbenchmark-dev libsdl2-dev libimgui-dev xvfb xauth clang libx11-dev libxtst6 lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo > /dev/null; then
      echo "$0: ${missing[*]} must be installed (apt-get): run this as root, or install sudo" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=${VZ_JOBS:-$(nproc)}
# One test more than there are jobs: a few whole-program tests spend most of their time waiting on
# the real clock (the intro pictures, the network game's lock step), leaving their core idle.
test_jobs=${VZ_TEST_JOBS:-$((jobs + 1))}
build=${VZ_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja ${VZ_CMAKE_ARGS:-}
# VZ_BUILD_TARGETS: build only these targets (a CI stage that runs a few of the tests). Playing
# needs only the program and the data set.
targets=${VZ_BUILD_TARGETS:-}
[ "$what" = play ] && [ -z "$targets" ] && targets="vzquenary vz_data_set"
cmake --build "$build" -j "$jobs" ${targets:+--target $targets}

# A test run that runs no test (a filter that matches nothing) fails.
case "$what" in
  play) exec "$build/vzquenary" "$@" ;;
  test) ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$test_jobs" \
          ${VZ_CTEST_INCLUDE:+-R "$VZ_CTEST_INCLUDE"} ${VZ_CTEST_EXCLUDE:+-E "$VZ_CTEST_EXCLUDE"} ;;
esac
