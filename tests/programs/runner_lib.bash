# Helpers for the scripted tests of the runner program `zavilo`; sourced by
# tests/programs/runner_*.sh (named .bash so it is not run as a test itself).
#
# Each test runs the program from a private bundle (a copy of the program and
# a "lib" directory of links to its libraries), on its own session bus, so
# tests can run side by side on one display and the bundle holds exactly the
# files a case puts in.

# Re-runs the calling script on a display (when there is none) and on a
# session bus of its own (configured by the file $RUNNER_BUS_CONFIG when the
# script names one), then makes the work directory that is removed, with
# every program still running, when the script ends. Call first, with the
# script's arguments.
runner_enter_sessions() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a "$0" "$@"
  fi
  if [ -z "${ZAVILO_TEST_OWN_BUS:-}" ]; then
    ZAVILO_TEST_OWN_BUS=1 exec dbus-run-session ${RUNNER_BUS_CONFIG:+--config-file="$RUNNER_BUS_CONFIG"} -- "$0" "$@"
  fi
  # The accessibility bus would only add noise and start-up time.
  export NO_AT_BRIDGE=1
  RUNNER_WORK=$(mktemp -d)
  RUNNER_PIDS=()
  trap runner_cleanup EXIT
}

runner_cleanup() {
  local pid
  for pid in "${RUNNER_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  RUNNER_PIDS=()
  rm -rf "$RUNNER_WORK"
}

fail() {
  echo "FALLO: $*" >&2
  exit 1
}

# Copies the program from the build's bin directory ($1) into a fresh bundle
# directory ($2, inside the work directory), with a "lib" directory of links
# to the built libraries: a case may remove one, and a sanitized build's
# libraries are hundreds of megabytes that several cases would copy at once.
runner_stage_bundle() {
  local bin=$1 bundle=$RUNNER_WORK/$2
  mkdir -p "$bundle"
  cp "$bin/zavilo" "$bundle/"
  cp -rs "$(cd "$bin/lib" && pwd)" "$bundle/lib"
  echo "$bundle"
}

# Starts the program in the background with the remaining arguments; its
# stderr goes to $RUNNER_WORK/<pid>.err. Sets RUNNER_LAST_PID.
runner_start() {
  local program=$1
  shift
  # The child opens its log under its own pid and then becomes the program,
  # so the log never has to be renamed: a rename from here could come before
  # the child had even opened the file.
  (exec "$program" "$@" 2>"$RUNNER_WORK/$BASHPID.err") &
  RUNNER_LAST_PID=$!
  RUNNER_PIDS+=("$RUNNER_LAST_PID")
}

# Ends a program started by runner_start.
runner_stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The shown windows titled "Zavilo" of the given processes, one id a line.
runner_windows() {
  local pid
  for pid in "$@"; do
    runner_search_windows "$pid"
  done
}

# One clean search for the windows of process $1. xdotool walks every window
# of the display, and Xlib ends it at the first X error, with no output: a
# window of another program (a test beside this one on the same display)
# that closes during the walk is enough. Such a walk is made again; only a
# walk without X errors answers.
runner_search_windows() {
  local pid=$1 tries found
  for ((tries = 0; tries < 100; tries++)); do
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Zavilo$' 2>"$RUNNER_WORK/xdotool.err" || true)
    if ! grep -q "X Error" "$RUNNER_WORK/xdotool.err"; then
      [ -z "$found" ] || echo "$found"
      return 0
    fi
  done
  fail "xdotool no pudo recorrer las ventanas sin errores de X: $(cat "$RUNNER_WORK/xdotool.err")"
}

# Waits at most 20 s until process $1 shows exactly one window; prints its id.
runner_wait_for_window() {
  local pid=$1 tries windows
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || fail "zavilo ($pid) terminó antes de mostrar su ventana: $(cat "$RUNNER_WORK/$pid.err")"
    windows=$(runner_windows "$pid")
    if [ "$(echo -n "$windows" | grep -c .)" -eq 1 ]; then
      echo "$windows"
      return 0
    fi
    sleep 0.2
  done
  fail "zavilo ($pid) no mostró exactamente una ventana en 20 s (ventanas: ${windows:-ninguna})"
}
