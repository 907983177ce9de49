#!/usr/bin/env bash
# The programs as installed, in a scratch root: by the install rules (destdir: DESTDIR with the
# prefix /usr), or by the Debian package (package: cpack -G DEB, its dependencies and lintian,
# then dpkg -x). In the root: the files in place, a user's first start (HOME an empty folder:
# the answer, and the database folder made under that HOME from the shipped one), his own
# database kept, a HOME where no folder can be made, torvane finding its installed helper, and
# the desktop entry, AppStream metadata, icons and manual page checked by their validators.
# Usage: tests/deploy/installed.sh destdir|package BUILD_DIR
# Exits 77 (skipped) when a tool is missing, unless TORVANE_DEPLOY_REQUIRED=1.
set -euo pipefail
mode="$1"
build="$(cd "$2" && pwd)"

skip() {
  echo "installed ($mode): skipped: $*" >&2
  [ "${TORVANE_DEPLOY_REQUIRED:-0}" = "1" ] && exit 1
  exit 77
}
fail() {
  echo "installed ($mode): $*" >&2
  exit 1
}
tools=(desktop-file-validate appstreamcli curl)
[ "$mode" = package ] && tools+=(cpack dpkg-deb dpkg-shlibdeps lintian)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || skip "no $tool"
done

scratch="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
root_dir="$scratch/root"

case "$mode" in
  destdir)
    DESTDIR="$root_dir" cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
      fail "cmake --install failed: $(cat "$scratch/install.log")"
    ;;
  package)
    (cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
      fail "cpack failed: $(cat "$scratch/cpack.log")"
    deb="$(ls "$scratch"/package/torvane_*.deb)"
    depends="$(dpkg-deb -f "$deb" Depends)"
    echo "Depends: $depends"
    for library in libc6 libstdc++6 libsodium23 libqt6widgets6; do
      grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
    done
    lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" || true
    lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
    dpkg -x "$deb" "$root_dir"
    ;;
  *) fail "mode $mode is none of destdir and package" ;;
esac
usr="$root_dir/usr"
shipped="$usr/share/torvane"

for file in bin/torvane bin/torvane-headless bin/torvane-desktop share/torvane/TORVANE.INI \
  share/torvane/TORVANE.TXT share/torvane/torvane.ht_ share/torvane/web/torvane.css \
  share/applications/org.torvane.torvane.desktop share/metainfo/org.torvane.torvane.metainfo.xml \
  share/icons/hicolor/scalable/apps/torvane.svg share/man/man1/torvane.1.gz \
  share/man/man1/torvane-headless.1.gz lib/systemd/system/torvane-headless.service \
  lib/systemd/system/torvane-headless@.service share/doc/torvane/nginx-torvane.conf \
  share/doc/torvane/copyright; do
  [ -e "$usr/$file" ] || fail "/usr/$file is not installed"
done

# Runs the installed torvane with only the environment given.
run() { env -i PATH=/usr/bin:/bin "$@" >"$scratch/out" 2>"$scratch/err"; }
expected=$'M1: 249.677\tMW(CuSO4.5H2O)'

# A user's first start: his folder made from the shipped database, for him alone.
ann="$scratch/ann"
mkdir "$ann"
run HOME="$ann" "$usr/bin/torvane" 'MW(CuSO4.5H2O)' || fail "exit status $? ($(cat "$scratch/err"))"
[ "$(cat "$scratch/out")" = "$expected" ] || fail "the first start answered: $(cat "$scratch/out")"
[ ! -s "$scratch/err" ] || fail "the first start said: $(cat "$scratch/err")"
folder="$ann/.local/share/torvane"
cmp -s "$folder/TORVANE.INI" "$shipped/TORVANE.INI" || fail "no copy of the database in $folder"
cmp -s "$folder/web/torvane.css" "$shipped/web/torvane.css" || fail "no copy of web/ in $folder"
[ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is open to others: $(stat -c %a "$folder")"
run HOME="$ann" "$usr/bin/torvane" --help
grep -qx "In use: $folder" "$scratch/out" || fail "--help does not name $folder"

# His own database is his: used and never overwritten.
sed -i 's/^Default Significant Digits=.*/Default Significant Digits=3/' "$folder/TORVANE.INI"
cp "$folder/TORVANE.INI" "$scratch/ann.ini"
run HOME="$ann" "$usr/bin/torvane" 'MW(CuSO4.5H2O)'
[ "$(cat "$scratch/out")" = $'M1: 250\tMW(CuSO4.5H2O)' ] ||
  fail "his own database was not used: $(cat "$scratch/out")"
cmp -s "$folder/TORVANE.INI" "$scratch/ann.ini" || fail "his database was changed"

run HOME="$ann" XDG_DATA_HOME="$scratch/data" "$usr/bin/torvane" 'MW(CuSO4.5H2O)'
[ -f "$scratch/data/torvane/TORVANE.INI" ] || fail "XDG_DATA_HOME was not used"

# No folder can be made: said in one line, and calculated from the shipped database.
touch "$scratch/plain-file"
run HOME="$scratch/plain-file" "$usr/bin/torvane" 'MW(CuSO4.5H2O)' ||
  fail "without a folder: exit status $?"
[ "$(cat "$scratch/out")" = "$expected" ] || fail "without a folder: $(cat "$scratch/out")"
said="Cannot make the folder $scratch/plain-file/.local/share/torvane (Not a directory):"
said="$said calculating from the shipped database in $shipped, where nothing can be saved"
[ "$(cat "$scratch/err")" = "$said" ] || fail "without a folder it said: $(cat "$scratch/err")"

# torvane finds its installed helper: the web version, headless, on any free port.
env -i PATH=/usr/bin:/bin HOME="$ann" TORVANE_HEADLESS=1 TORVANE_LINK_PORT=0 "$usr/bin/torvane" \
  DDE </dev/null >/dev/null 2>"$scratch/server.log" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port="$(sed -n 's|.*serving the request link at http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' \
    "$scratch/server.log")"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "the headless server did not start: $(cat "$scratch/server.log")"
[ "$(readlink "/proc/$server_pid/exe")" = "$usr/bin/torvane-headless" ] ||
  fail "torvane became $(readlink "/proc/$server_pid/exe")"
grep -q "(files in $folder)" "$scratch/server.log" || fail "the server uses another folder"
# The whole answer first: grep -q would stop reading it, and curl would fail on the closed pipe.
answer="$(curl -fsS "http://127.0.0.1:$port/calc?CALC=MW(H2O)")" ||
  fail "the installed server does not answer"
grep -q "18.0" <<<"$answer" || fail "the installed server does not calculate"
kill -TERM "$server_pid"
wait "$server_pid" || fail "the server ended with status $? on SIGTERM"
server_pid=""

# The desktop entry, its icons and the AppStream metadata, as their validators see them.
desktop="$usr/share/applications/org.torvane.torvane.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$usr/bin/$exec_name" ] || fail "the desktop entry starts $exec_name, which is not installed"
grep -qx "Icon=torvane" "$desktop" || fail "the desktop entry names another icon"
for size in 16 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/torvane.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # Width and height, big-endian, at bytes 16 to 23 of the PNG header.
  read -r -a header <<<"$(od -An -tu1 -j16 -N8 "$png")"
  width=$(((header[2] << 8) + header[3]))
  height=$(((header[6] << 8) + header[7]))
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.torvane.torvane.metainfo.xml" \
  >"$scratch/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$scratch/appstream.log")"

# The manual page, as man renders it, without warnings.
if command -v man >/dev/null; then
  man --warnings -l "$usr/share/man/man1/torvane.1.gz" >"$scratch/man.txt" 2>"$scratch/man.err"
  [ ! -s "$scratch/man.err" ] || fail "man warns: $(cat "$scratch/man.err")"
  for section in NAME SYNOPSIS MODES "ENTRY LINES" FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" "$scratch/man.txt" || fail "the manual page has no $section"
  done
fi
echo "installed ($mode): passed"
