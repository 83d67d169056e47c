#!/usr/bin/env bash
# The real program under a person's mouse and keyboard: boards switched from
# the board's title with the mouse and with Ctrl+K, search, arrows and
# Enter; then a task asked of another team from a message's menu, seen
# arriving on that team's board.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tableros_y_equipos_journey.py" "$1" 1280x800
