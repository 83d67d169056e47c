#!/usr/bin/env bash
# The real program driven through the accessibility tree: on an account
# without columns by state, Ana drags a task between the columns of her
# desktop "Mi tablero", makes an own column, renames and recolours it, and at
# a phone's width switches to the board view and swipes its pages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/mi_tablero_journey.py" "$1" 1920x1080
