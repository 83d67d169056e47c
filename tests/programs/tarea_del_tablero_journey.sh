#!/usr/bin/env bash
# The real program driven through the accessibility tree: Ana opens a task's
# page from its card on her group's board by state, and opens a task of the
# trail under a support message on the board that holds it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tarea_del_tablero_journey.py" "$1" 1400x900
