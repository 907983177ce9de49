#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are missing (only
# those, so a second run is fast) and configures and builds one build folder.
set -euo pipefail

TORVANE_PACKAGES=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev libcpp-httplib-dev wrk)
# The desktop window (Qt 6 Widgets, with Qt Test for its suites), the fonts its screenshots are
# drawn with, and the virtual display of its start-up benchmark.
TORVANE_PACKAGES+=(qt6-base-dev fonts-dejavu-core xvfb xauth)
# The browser test of the web version (e2e/), installed by CI; its npm package comes from npm ci.
TORVANE_E2E_PACKAGES=(chromium fonts-dejavu-core)
# The deployment tests (tests/deploy/, installed by CI): nginx in front of the web version, the
# package's tools and validators, and systemd-analyze for the units.
TORVANE_DEPLOY_PACKAGES=(nginx lintian desktop-file-utils appstream systemd dpkg-dev curl man-db)
# What CI needs besides: the fuzz targets (clang, its sanitizer and fuzzer runtimes, python3 for
# their seeds) and the format check.
TORVANE_CI_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14 python3 clang-format)

torvane_install_missing_packages() {
  local missing=()
  local package
  for package in "${TORVANE_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Please install as root: ${missing[*]}" >&2
      return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# torvane_build DIR [cmake options...]: configures DIR (the options also apply to a folder
# configured before) and builds it.
torvane_build() {
  local dir="$1"
  shift
  if [ -f "$dir/CMakeCache.txt" ] && [ ! -f "$dir/build.ninja" ]; then
    rm -rf "$dir"  # configured with another generator: start afresh
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TORVANE_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  elif [ $# -gt 0 ]; then
    cmake -S "$TORVANE_ROOT" -B "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
