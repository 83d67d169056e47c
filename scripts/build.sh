#!/usr/bin/env bash
# Configures (once) and builds the project into build/, or with
# ZAVILO_SANITIZE=1 into build-sanitized/ with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
options=()
if [ "${ZAVILO_SANITIZE:-0}" = 1 ]; then
  build_dir=${ZAVILO_BUILD_DIR:-build-sanitized}
  options+=(-DZAVILO_SANITIZE=ON)
else
  build_dir=${ZAVILO_BUILD_DIR:-build}
fi
# The build talks to the local fake server (the API base URL's default), so
# its map tiles come from there too: a location shows a map offline.
options+=(-DZAVILO_TILE_BASE_URL="${ZAVILO_TILE_BASE_URL:-http://127.0.0.1:8787/tiles}")
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja "${options[@]}" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
