#!/usr/bin/env bash
# The layer check: every file in src/FOLDER may include only its own folder and the folders its
# layer declares in CMakeLists.txt (written to the build's layers.txt), so no folder ever
# includes one that includes it back. The layers that calculate take values and give results:
# of forms/ they may include only the small service interfaces, never a window's view or its
# controls. Prints each offending include; exits 1 if there is one.
set -euo pipefail
layers="$1"
src="$2"
status=0
calculating="engine text config chemistry lists calculation simplex weblink"
services="forms/EventLoop.h forms/PlatformServices.h"
declare -A allowed
while IFS= read -r line; do
  [ -n "$line" ] || continue
  allowed["${line%%:*}"]="${line#*: }"
done <"$layers"

for folder_path in "$src"/*/; do
  folder="$(basename "$folder_path")"
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "src/$folder is not a declared layer" >&2
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    number="${rest%%:*}"
    target="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"${rest#*:}")"
    [ "$target" = "$folder" ] && continue
    header="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"${rest#*:}")"
    if [ "$target" = forms ] && [[ " $calculating " == *" $folder "* ]] &&
      [[ " $services " != *" $header "* ]]; then
      echo "${file#"$src"/}:$number: $folder calculates and may not include $header" >&2
      status=1
      continue
    fi
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *)
        echo "${file#"$src"/}:$number: $folder may not include $target/" >&2
        status=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$folder_path" || true)
done
[ "$status" -eq 0 ] && echo "layers: every include follows the layer order"
exit "$status"
