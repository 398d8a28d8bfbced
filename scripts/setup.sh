#!/usr/bin/env bash
# Shared set-up of ./play and ./test: install missing Debian packages, then configure and build.
# Usage: scripts/setup.sh game|scores|test BUILD_DIR [extra cmake arguments...]
#   game    what the game needs to build and run; builds the game alone, optimised (Release)
#   scores  that, and the reference score service beside it
#   test    all of it, and the test framework, a PostgreSQL server, a virtual X server, image and
#           packaging tools; builds everything
# Everything it prints goes to standard error, so that a caller's standard output holds only
# what the game itself says.
set -euo pipefail
exec 1>&2
root=$(cd "$(dirname "$0")/.." && pwd)

game_packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libfontconfig-dev
  libpugixml-dev libcurl4-openssl-dev libssl-dev fonts-wqy-microhei fontconfig
)
service_packages=(
  libsqlite3-dev libpq-dev libcpp-httplib-dev
)
test_packages=(
  libgtest-dev libbenchmark-dev openssl python3 sqlite3 postgresql clang libclang-rt-14-dev
  xvfb xauth imagemagick
  dpkg-dev desktop-file-utils appstream
)

mode=$1 build_dir=$2; shift 2
case $mode in
  # -O2 rather than CMake's -O3: GCC 12 at -O3 warns falsely (-Wrestrict) inside std::string,
  # and warnings fail the build.
  game) packages=("${game_packages[@]}") target=corvane why="to build and run the game"
        set -- -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCORVANE_TESTS=OFF \
               -DCORVANE_SCORE_SERVICE=OFF "$@" ;;
  scores) packages=("${game_packages[@]}" "${service_packages[@]}") target="corvane corvane-scores"
          why="to build and run the game and the reference score service"
          set -- -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCORVANE_TESTS=OFF \
                 -DCORVANE_SCORE_SERVICE=ON "$@" ;;
  test) packages=("${game_packages[@]}" "${service_packages[@]}" "${test_packages[@]}") target=all
        why="to build and run the tests (test framework, virtual X server, image and packaging tools)" ;;
  *) echo "usage: scripts/setup.sh game|scores|test BUILD_DIR [cmake arguments...]"; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing the Debian packages needed $why: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Installing needs root: run as root or install sudo."; exit 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$root/$build_dir" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086  # the targets are words
cmake --build "$root/$build_dir" --target $target
