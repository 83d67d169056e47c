#!/usr/bin/env bash
# The real program driven through the accessibility tree: Ana's personal
# board by state on the desktop, a task dragged to another state and put
# back with "Deshacer", and a personal task made with the phone's "+".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/mi_tablero_por_estado_journey.py" "$1" 1280x800
