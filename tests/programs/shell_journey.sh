#!/usr/bin/env bash
# The real program under Xvfb, driven through the accessibility tree: a new
# user activates the invitation "BIENVENIDA" and reaches the workspace, then a
# restart lands straight in it. The fake server must listen on the port the
# program is built for (8787), so the run gets a network namespace of its own
# where that port is always free. The display never resets: by default Xvfb
# resets when its last client leaves (the accessibility bus launcher does so
# early), and a program connecting during the reset is refused the display.
# ZAVILO_XVFB_LOG names a file for the display server's own messages.
set -euo pipefail
bin=$(cd "${1:?bin directory}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ZAVILO_JOURNEY_INSIDE:-}" ]; then
  export ZAVILO_JOURNEY_INSIDE=1
  exec unshare -rn bash -c 'ip link set lo up && exec xvfb-run -a -e "${ZAVILO_XVFB_LOG:-/dev/null}" -s "-screen 0 1280x800x24 -noreset" dbus-run-session -- "$0" "$1"' "$0" "$bin"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
export GTK_A11Y=atspi
/usr/bin/python3 "$here/shell_journey.py" "$bin" "$work" || { cat "$work/zavilo.log" >&2; exit 1; }
