#!/usr/bin/env bash
# The real program driven through the accessibility tree: Ana opens her
# group's board from the chat header and drags a task to another column.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/tablero_journey.py" "$1" 1400x900
