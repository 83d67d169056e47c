#!/usr/bin/env bash
# Without the application library the program says why on stderr and ends
# at once with status 1, before any window shows.
set -euo pipefail
source "$(dirname "$0")/runner_lib.bash"
runner_enter_sessions "$@"
bin=${1:?bin directory}

bundle=$(runner_stage_bundle "$bin" bundle)
rm "$bundle/lib/libzavilo_app.so"

status=0
timeout 10 "$bundle/zavilo" 2>"$RUNNER_WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "terminó con $status (esperado 1, a tiempo)"
grep -q "No se pudo cargar la aplicación $bundle/lib/libzavilo_app.so" "$RUNNER_WORK/err" ||
  fail "no explicó el fallo: $(cat "$RUNNER_WORK/err")"
echo "ok: sin la aplicación, estado 1 y el motivo en stderr"
