# Sessions of an end-to-end journey; sourced by tests/programs/*_journey.sh
# (named .bash so it is not run as a test itself).
#
# `journey_run SCRIPT BIN [WIDTHxHEIGHT]` runs the Python journey SCRIPT on
# the real program in BIN as a person meets it: a virtual display with a
# window manager (openbox: windows move, maximise and get their menu as on a
# desktop), a private session bus with the accessibility bus, a private home,
# and a network namespace of its own, where the fake server's port 8787 (the
# port the program is built for) is always free. The display never resets:
# by default Xvfb resets when its last client leaves, and a program connecting
# during the reset is refused the display. Its number is reserved first
# (`reservar_pantalla`): xvfb-run's -a gave two journeys starting together
# the same display, and with it the same accessibility bus. ZAVILO_XVFB_LOG
# names a file for the display server's own messages; ZAVILO_SCREENSHOTS a
# folder for shots.

# Prints a display number no other journey holds, from 200 up (far above the
# widget tests' own displays, which start from 0): a folder made for it in
# /tmp says it is taken, as long as the journey that made it lives.
reservar_pantalla() {
  local n
  for n in $(seq 200 999); do
    local marca="/tmp/.zavilo-pantalla-$n"
    if mkdir "$marca" 2>/dev/null; then
      echo $$ >"$marca/pid"
      if [ ! -e "/tmp/.X$n-lock" ]; then
        echo "$n"
        return
      fi
      rm -rf "$marca"
    elif [ -f "$marca/pid" ] && ! kill -0 "$(cat "$marca/pid")" 2>/dev/null; then
      rm -rf "$marca"  # left by a journey that was killed
    fi
  done
  echo "journey: no hay pantallas libres" >&2
  return 1
}

journey_run() {
  local script=$1 bin screen=${3:-1400x900}
  bin=$(cd "${2:?bin directory}" && pwd)
  if [ -z "${ZAVILO_JOURNEY_INSIDE:-}" ]; then
    export ZAVILO_JOURNEY_INSIDE=1
    local numero status=0
    numero=$(reservar_pantalla)
    unshare -rn bash -c 'ip link set lo up && exec xvfb-run -n "$3" -e "${ZAVILO_XVFB_LOG:-/dev/null}" -s "-screen 0 ${2}x24 -noreset" dbus-run-session -- "$0" "$1"' \
      "$0" "$bin" "$screen" "$numero" || status=$?
    rm -rf "/tmp/.zavilo-pantalla-$numero"
    return "$status"
  fi
  local work
  work=$(mktemp -d)
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_CACHE_HOME="$work/home/.cache"
  mkdir -p "$HOME"
  export GTK_A11Y=atspi
  openbox --sm-disable >/dev/null 2>&1 &
  local wm=$!
  # The window manager owns the screen once it names itself on the root.
  local i
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  local status=0
  /usr/bin/python3 "$script" "$bin" "$work" || status=$?
  [ "$status" -eq 0 ] || cat "$work/zavilo.log" >&2
  kill "$wm" 2>/dev/null || true
  rm -rf "$work"
  return "$status"
}
