#!/usr/bin/env bash
# Renders the desktop program's windows into BUILD/screenshots/*.png, offscreen with the real
# fonts (DejaVu, Debian fonts-dejavu-core): the main window after three calculations, its open
# Options menu, the simplex window during a search, the database editor, the composition
# window, the Examples menu, the Reaction window, and the Options menu with Digits from Input.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="$build/screenshots"
if [ ! -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ]; then
  echo "screenshots: the DejaVu fonts are missing (Debian fonts-dejavu-core)" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
# A runtime folder of its own keeps Qt quiet where none is set.
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
  "$build/torvane_screenshots" "$out" "$root/data/TORVANE.INI"
