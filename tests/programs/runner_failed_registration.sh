#!/usr/bin/env bash
# When the session bus refuses the program its application id, registering
# fails: the program warns "Failed to register" with the bus's reason and
# ends at once with status 1, before any window is made.
set -euo pipefail
export RUNNER_BUS_CONFIG="$(cd "$(dirname "$0")" && pwd)/runner_bus_refuses_name.conf"
source "$(dirname "$0")/runner_lib.bash"
runner_enter_sessions "$@"
bin=${1:?bin directory}

bundle=$(runner_stage_bundle "$bin" bundle)
status=0
timeout 10 "$bundle/zavilo" zavilo://chat/abc 2>"$RUNNER_WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "terminó con $status (esperado 1, a tiempo): $(cat "$RUNNER_WORK/err")"
grep -q "Failed to register: .*com.zavilo.zavilo" "$RUNNER_WORK/err" ||
  fail "no dijo por qué no pudo registrarse: $(cat "$RUNNER_WORK/err")"
! grep -q "No se pudo cargar" "$RUNNER_WORK/err" || fail "llegó a cargar la aplicación"
echo "ok: sin su nombre en el bus, estado 1 y el motivo en stderr"
