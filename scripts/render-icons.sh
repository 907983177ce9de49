#!/usr/bin/env bash
# Renders the application icon (packaging/icons/torvane.svg) into the PNG sizes of the hicolor
# theme, packaging/icons/hicolor/NxN/apps/torvane.png, with the system's Chromium. The PNGs are
# kept in the repository, so a build needs no renderer; run this after changing the SVG.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="$root/packaging/icons/torvane.svg"
chromium="$(command -v chromium || command -v chromium-browser)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for size in 16 24 32 48 64 128 256; do
  out="$root/packaging/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$out"
  printf '<html><body style="margin:0"><img src="file://%s" width="%d" height="%d"></body></html>' \
    "$svg" "$size" "$size" >"$scratch/page.html"
  "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --default-background-color=00000000 --window-size="$size,$size" \
    --screenshot="$out/torvane.png" "file://$scratch/page.html" 2>/dev/null
  file "$out/torvane.png"
done
