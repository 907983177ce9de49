#!/usr/bin/env bash
# The one-shot program must start at the floor of a process start: it may not load the HTTP
# library of the request link (nor its TLS and compression libraries) or Qt. Exits 1 if it does.
set -euo pipefail
needed="$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
status=0
for library in libcpp-httplib libssl libcrypto libz libbrotli libQt; do
  if grep -q "^$library" <<<"$needed"; then
    echo "$1 loads $library" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "one-shot: loads only $(tr '\n' ' ' <<<"$needed")"
exit "$status"
