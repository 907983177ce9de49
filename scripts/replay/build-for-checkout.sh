#!/usr/bin/env bash
# Builds torvane_session_replay (this folder's SessionReplay.cpp) against another checkout of the
# code, for example a worktree of an older commit, and puts it into that build's folder, so that
# scripts/compare_builds.py --mode window can compare the two. Adds the source and its CMake lines
# to the checkout where it lacks them (commit nothing there), builds only the tool, in
# CHECKOUT/build-replay, as test.sh builds (RelWithDebInfo).
# Usage: scripts/replay/build-for-checkout.sh CHECKOUT OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
checkout="$(cd "$1" && pwd)"
out="$(cd "$2" && pwd)"

mkdir -p "$checkout/scripts/replay"
cp "$here/SessionReplay.cpp" "$checkout/scripts/replay/SessionReplay.cpp"
if ! grep -q 'torvane_session_replay' "$checkout/CMakeLists.txt"; then
  cat >>"$checkout/CMakeLists.txt" <<'EOF'
# The window's replay for scripts/compare_builds.py (added by scripts/replay/build-for-checkout.sh).
add_executable(torvane_session_replay scripts/replay/SessionReplay.cpp)
target_include_directories(torvane_session_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(torvane_session_replay PRIVATE torvane_app)
EOF
fi
cmake -S "$checkout" -B "$checkout/build-replay" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_BUILD_BENCH=OFF -DTORVANE_BUILD_DESKTOP=OFF >/dev/null
cmake --build "$checkout/build-replay" --target torvane_session_replay --parallel "$(nproc)"
cp "$checkout/build-replay/torvane_session_replay" "$out/torvane_session_replay"
echo "built $out/torvane_session_replay from $checkout"
