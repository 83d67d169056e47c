#!/usr/bin/env bash
# The window takes its icon from the first of three files beside the program
# that exists; a file that does not load leaves the default icon, and the
# window opens in every case.
set -euo pipefail
source "$(dirname "$0")/runner_lib.bash"
runner_enter_sessions "$@"
bin=${1:?bin directory}

# A 16x16 PNG.
png_base64='iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAAGUlEQVR42mM4o6T0nxLMMGrAqAGjBgwXAwBuQg8fgLSPYQAAAABJRU5ErkJggg=='
logo=data/assets/logo/zavilo_logo.png
source_icon=../linux/runner/zavilo_icon.png
bundle_icon=zavilo_icon.png

# name | valid icon files | broken icon files | whether the window has an icon
cases=(
  "logo|$logo||yes"
  "source_icon|$source_icon||yes"
  "bundle_icon|$bundle_icon||yes"
  "first_existing_wins_even_when_broken|$bundle_icon|$logo|no"
  "no_icon|||no"
)

for case in "${cases[@]}"; do
  IFS='|' read -r name valid broken expected <<<"$case"
  bundle=$(runner_stage_bundle "$bin" "$name/bundle")
  for file in $valid; do
    mkdir -p "$(dirname "$bundle/$file")"
    base64 -d <<<"$png_base64" >"$bundle/$file"
  done
  for file in $broken; do
    mkdir -p "$(dirname "$bundle/$file")"
    echo "no es una imagen" >"$bundle/$file"
  done

  runner_start "$bundle/zavilo"
  pid=$RUNNER_LAST_PID
  window=$(runner_wait_for_window "$pid")
  if xprop -id "$window" _NET_WM_ICON | grep -q "not found"; then has_icon=no; else has_icon=yes; fi
  runner_stop "$pid"
  [ "$has_icon" = "$expected" ] || fail "$name: icono $has_icon, esperado $expected"
  echo "ok: $name"
done
