#!/usr/bin/env bash
# Runs one widget test on an X display of its own: no other test's window
# can take its keyboard focus, its pointer or its clipboard, however many run
# at once. CTest starts every widget test through this (the programs'
# CROSSCOMPILING_EMULATOR); listing a program's tests needs no display.
#
# The display server ends with the test: stopped here, or killed with this
# script should it be killed first. (Not -terminate, which ends a server as
# soon as any client leaves: another display server starting alongside looks
# at the displays already running by connecting to them; -noreset keeps such
# a look from resetting the display while the test connects.) Its output
# goes to a file of its own: nothing it leaves behind may hold the test's
# output open, which CTest waits for.
set -euo pipefail
for argument in "$@"; do
  [ "$argument" != "--gtest_list_tests" ] || exec "$@"
done

work=$(mktemp -d)
mkfifo "$work/display"
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
# A display server that does not end within two seconds of being asked is
# killed: waiting on it for ever held a passed test until its time ran out.
stop_display() {
  kill "$xvfb" 2>/dev/null || true
  for _ in $(seq 20); do
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_display EXIT
number=""
read -r number <"$work/display" || true
if [ -z "$number" ]; then
  echo "No se pudo abrir una pantalla propia para la prueba:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
