#!/usr/bin/env bash
# The real program driven through the accessibility tree: Ana opens her
# group's board by state, drags a task to a column of another state, makes
# a column, renames it and moves a column by dragging its header.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tablero_por_estado_journey.py" "$1" 1920x1080
