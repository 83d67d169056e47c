#!/usr/bin/env bash
# The real program under Xvfb, driven through the accessibility tree: a new
# user activates the invitation "BIENVENIDA" and reaches the workspace, then a
# restart lands straight in it. The fake server must listen on the port the
# program is built for (8787), so the run gets a network namespace of its own
# where that port is always free.
set -euo pipefail
bin=$(cd "${1:?bin directory}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${ZAVILO_JOURNEY_INSIDE:-}" ]; then
  export ZAVILO_JOURNEY_INSIDE=1
  exec unshare -rn bash -c 'ip link set lo up && exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$0" "$1"' "$0" "$bin"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
export GTK_A11Y=atspi
/usr/bin/python3 "$here/shell_journey.py" "$bin" "$work" || { cat "$work/zavilo.log" >&2; exit 1; }
