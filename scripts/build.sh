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
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja "${options[@]}" "$@"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
