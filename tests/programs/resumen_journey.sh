#!/usr/bin/env bash
# The real program driven through the accessibility tree: Ana's personal
# board from the rail and from the phone's bottom bar, a task opened as
# inside its group and its chat reached from there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/journey_lib.bash"
journey_run "$here/resumen_journey.py" "$1" 1280x800
