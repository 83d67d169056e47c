#!/usr/bin/env bash
# A second start of `zavilo` hands its arguments to the running instance,
# ends at once with status 0, and no second window appears. Run from a
# bundle without any icon file, which must not matter.
set -euo pipefail
source "$(dirname "$0")/runner_lib.bash"
runner_enter_sessions "$@"
bin=${1:?bin directory}

bundle=$(runner_stage_bundle "$bin" bundle)
for icon in data/assets/logo/zavilo_logo.png ../linux/runner/zavilo_icon.png zavilo_icon.png; do
  [ ! -e "$bundle/$icon" ] || fail "el paquete de prueba no debería tener $icon"
done

runner_start "$bundle/zavilo"
first=$RUNNER_LAST_PID
runner_wait_for_window "$first" >/dev/null

status=0
timeout 10 "$bundle/zavilo" zavilo://chat/abc || status=$?
[ "$status" -eq 0 ] || fail "el segundo arranque terminó con $status (esperado 0, a tiempo)"

count=$(runner_windows "$first" | grep -c . || true)
[ "$count" -eq 1 ] || fail "hay $count ventanas tras el segundo arranque (esperada 1)"
grep -q "argumentos recibidos de otro arranque: 1" "$RUNNER_WORK/$first.err" ||
  fail "la instancia principal no recibió los argumentos: $(cat "$RUNNER_WORK/$first.err")"

runner_stop "$first"
echo "ok: una sola ventana, el segundo arranque pasó sus argumentos"
