#!/usr/bin/env bash
# Renders the desktop program's windows into BUILD/screenshots/*.png, offscreen with the real
# fonts (DejaVu, Debian fonts-dejavu-core): the main window after three calculations, its open
# Options menu (also with Digits from Input checked), the simplex window after Go, the database
# editor, the composition window, the Examples menu, the Reaction window, the Help window, an
# enlarged main window with the constants beside the entry line, and the main window at scale
# factor 2 on a 1280x800 screen (it must open inside the screen).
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
# A runtime folder of its own keeps Qt quiet where none is set; it also holds the screen.
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" \
  "$build/torvane_screenshots" "$out" "$root/data/TORVANE.INI" "$root/data/TORVANE.TXT"
cat >"$runtime/screen.json" <<'JSON'
{"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON
QT_QPA_PLATFORM="offscreen:configfile=$runtime/screen.json" QT_SCALE_FACTOR=2 \
  XDG_RUNTIME_DIR="$runtime" "$build/torvane_screenshots" "$out" "$root/data/TORVANE.INI" --scaled
