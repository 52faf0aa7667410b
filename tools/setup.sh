#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install the Debian packages the build,
# the program and the tests need, when any is missing.
set -euo pipefail

# Build: compilers, CMake and Ninja, the libraries and the PC fonts, toml++
# for the settings file and world sources and help2man for the manual page. Tests:
# GoogleTest, Google Benchmark, xvfb-run (xvfb, xauth) for the window, tmux
# and pgrep (procps, not in minimal images) for the terminal, xdotool for typing
# into the window. libssl-dev: SHA-256 (libcrypto) of the world a demo plays.
# clang and its sanitizer runtime: the clang build and the libFuzzer targets.
# emscripten (with node-acorn, which its optimiser needs) builds the web page;
# chromium, firefox-esr and python3 run its tests. GNU time and jq: tools/bench.sh.
YRK_PACKAGES=(build-essential cmake ninja-build pkg-config git
  libsdl2-dev libncurses-dev libfreetype-dev libpng-dev fonts-pc libcli11-dev
  libtomlplusplus-dev help2man
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev xvfb xauth tmux procps xdotool libssl-dev
  emscripten node-acorn chromium firefox-esr python3 time jq)

yrk_missing_packages() {
  local missing=()
  for p in "${YRK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

yrk_install_packages() {
  local missing
  missing=$(yrk_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "yrk needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq $missing >&2
}

# yrk_build DIR BUILD_TYPE [cmake args...]: configure once, then build incrementally.
yrk_build() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >&2
  fi
  cmake --build "$dir" -j "$(nproc)" >&2
}
