#!/usr/bin/env bash
# The real program at a phone's width, driven through the accessibility
# tree: Ana opens her group's board, swipes the pages to another state with
# the mouse and carries a task, held down, to the next state's page.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tablero_movil_journey.py" "$1" 1400x1000
